// Axis filters: which pairs reach the elements, the title on the base, the
// cache of the last filter and the failures.
#include "tables/filtros_eje.h"

#include "proyecto_ejes.h"

namespace orva::prueba {
namespace {

using FiltrosEje = ConEjes;

TEST_F(FiltrosEje, FiltraYTitulaLaBase) {
    // Women are cases 2, 4 and 5; young ones (age 1) cases 1 and 4.
    struct Caso {
        const char* comando;
        std::vector<std::string> etiquetas;
        std::vector<std::string> mascaras;
        const char* titulo;
    } casos[] = {
        {"XN 3,F Mujeres (1=2)", {"Mujeres ", "Conocimiento", "Uno", "Dos"}, {"01011", "00000", "00001", "01000"}, "Mujeres "},
        {"XN 3,F Mujeres (1=2),R Casos (+)", {"Mujeres \nCasos", "Conocimiento", "Uno", "Dos"}, {"01011", "00000", "00001", "01000"},
         "Mujeres "},
        {"XN 3,F Mujeres (1=2) Jóvenes (2=1)", {"Mujeres \nJóvenes ", "Conocimiento", "Uno", "Dos"},
         {"00010", "00000", "00000", "00000"}, "Mujeres \nJóvenes "},
        {"XN 3,F (1=2)", {"TOTAL", "Conocimiento", "Uno", "Dos"}, {"01011", "00000", "00001", "01000"}, ""},
        {"XN 3", {"TOTAL", "Conocimiento", "Uno", "Dos"}, {"11111", "00000", "10101", "01000"}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        DatosEje eje = Compila(c.comando);
        EXPECT_EQ(s.MensajeError, "");
        EXPECT_EQ(Etiquetas(eje), c.etiquetas);
        EXPECT_EQ(Mascaras(eje), c.mascaras);
        EXPECT_EQ(s.Tablas.Universo.TituloFiltroEje, c.titulo);
    }
}

TEST_F(FiltrosEje, ElMismoFiltroNoSeCalculaDosVeces) {
    Compila("XN 3,F Mujeres (1=2)");
    // Marks a pair by hand: only a reused table keeps the mark.
    s.Tablas.Universo.CasoEnTabla(5, 1) = 0;
    EXPECT_EQ(Compila("YN 5,F Mujeres (1=2)").Meje[1], "01010");
    EXPECT_EQ(ui.paneles[3], "Calculando filtro...");
    ui.paneles[3].clear();
    // Another rotation computes it again, rotation by rotation.
    DatosEje rotado = Compila("XN 3,F Mujeres (1=2),ROTAR (3)(5)");
    EXPECT_EQ(ui.paneles[3], "Calculando filtro...");
    EXPECT_EQ(rotado.Meje[1], "0101101011");
    EXPECT_EQ(rotado.Meje[3], "0000101000");
    // The filter is read on the columns of each rotation: case 4 is aware of B only.
    EXPECT_EQ(Compila("XN 3,F Conocen (3=1),ROTAR (3)(5)").Meje[1], "1010101100");
    // An axis without a filter walks no case for it and keeps no table, in any rotation.
    ui.paneles[3].clear();
    EXPECT_EQ(Compila("XN 3,ROTAR (3)(5)").Meje[1], "1111111111");
    EXPECT_EQ(Compila("XN 3").Meje[1], "11111");
    EXPECT_EQ(ui.paneles[3], "");
    EXPECT_TRUE(s.Tablas.Universo.CasoEnTabla.Datos.empty());
}

TEST_F(FiltrosEje, UnFiltroQueNoCompilaNoQuedaGuardado) {
    DatosEje eje;
    eje.Neje = {"", "antes"};
    GeneraEje(s, "XN 3,F Malo (ZZ=1)", eje, TiposPrueba);
    EXPECT_EQ(ui.UltimoMensaje(), "Filtro F mal definido - Posible falta de condición");
    EXPECT_NE(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.Universo.FiltroEjeCompilado, "PROBLEMA");
    EXPECT_EQ(eje.Neje, (std::vector<TextoCompartido>{"", "antes"}));
    // A good filter afterwards is computed.
    EXPECT_EQ(Compila("XN 3,F Mujeres (1=2)").Meje[1], "01011");
    EXPECT_EQ(s.MensajeError, "");
}

TEST_F(FiltrosEje, SinCasosElFalloTambienSeInforma) {
    // With nothing to evaluate the failure is found after the pass; the same
    // text must fail again rather than be taken from the cache.
    Abre(0);
    for (int vez = 0; vez < 2; ++vez) {
        ui.mensajes.clear();
        Compila("XN 3,F Malo (ZZ=1)");
        EXPECT_EQ(ui.UltimoMensaje(), "Filtro F mal definido - Posible falta de condición");
        EXPECT_NE(s.MensajeError, "");
        EXPECT_EQ(s.Tablas.Universo.FiltroEjeCompilado, "PROBLEMA");
    }
}

TEST_F(FiltrosEje, LineaSinCondicion) {
    Compila("XN 3,F Mujeres 1=2)");
    EXPECT_EQ(ui.UltimoMensaje(), "Filtro F mal definido - Posible falta de condición");
    EXPECT_EQ(s.MensajeError, "Falta la condición entre paréntesis en el filtro Mujeres 1=2)");
}

} // namespace
} // namespace orva::prueba
