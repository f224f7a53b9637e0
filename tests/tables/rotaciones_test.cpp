// Rotations and floating: the tables, the universe size, column redirection,
// the masks of stacked and floated repetitions and the refusals.
#include "tables/rotaciones.h"

#include "records/codificacion.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "records/valores.h"
#include "proyecto_ejes.h"

namespace orva::prueba {
namespace {

using Rotaciones = ConEjes;

TEST_F(Rotaciones, RotarApilaLasRepeticiones) {
    DatosEje eje = Compila("XN 3,ROTAR Marca A (3 4) Marca B (5 6) Marcas");
    ASSERT_EQ(s.MensajeError, "");
    const EstadoTablas& t = s.Tablas;
    // Five cases times two repetitions give ten positions. The jump of 5 separates a case's
    // repetitions: case 3 sits at 3 and at 8.
    EXPECT_EQ(t.Universo.LargoUniverso, 10);
    EXPECT_EQ(t.Universo.SaltoRotacion, 5);
    // Row r lists the columns of repetition r by slot; row 0 and slot 0 hold zeros.
    EXPECT_EQ(t.TablaRotaciones, (std::vector<std::vector<int16_t>>{{0, 0, 0}, {0, 3, 4}, {0, 5, 6}}));
    EXPECT_EQ(t.EtiquetasRotacion, (std::vector<std::string>{" Marcas", "Marca A", "Marca B"}));
    // The index gives the slot of a first-repetition column. Column 5 belongs to the second
    // repetition, so it has none and stays 0.
    EXPECT_EQ(t.IndiceRotado[3], 1);
    EXPECT_EQ(t.IndiceRotado[4], 2);
    EXPECT_EQ(t.IndiceRotado[5], 0);
    // Aware of A (col 3): 1 2 1 _ 1; of B (col 5): 2 1 1 2 _.
    EXPECT_EQ(Mascaras(eje), (std::vector<std::string>{"1111111111", "0000000000", "1010101100", "0100010010"}));

    // Column 4 of case 3 in rotation 2 is read from column 6; the rotation variable names them.
    s.Proyecto.CasoActual = 3;
    LeeRegistroActual(s);
    s.Tablas.RotacionActual = 2;
    // Column 4 has slot 2, and slot 2 of repetition 2 is column 6. The record is read once;
    // changing RotacionActual is enough to redirect the reads.
    EXPECT_EQ(ValorColumna(s, 4), 5);
    s.Tablas.RotacionActual = 1;
    EXPECT_EQ(ValorColumna(s, 4), 2);
    std::vector<std::string> etiquetas;
    EtiquetasColumna(s, 1, VariableRotacion, etiquetas);
    EXPECT_EQ(etiquetas, (std::vector<std::string>{" Marcas", "Marca A", "Marca B"}));
}

TEST_F(Rotaciones, FlotarGuardaUnaPosicionPorCaso) {
    DatosEje eje = Compila("XN 3,FLOTAR (3 4)(5 6)");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 5);
    // With a jump of 0 both repetitions fall on the case's single position, so their answers are
    // joined: case 2 has code 2 in column 3 and code 1 in column 5, and enters both elements.
    EXPECT_EQ(s.Tablas.Universo.SaltoRotacion, 0);
    EXPECT_EQ(s.Tablas.TablaRotaciones.size(), 3u);
    // A case belongs to an element when either repetition does.
    EXPECT_EQ(Mascaras(eje), (std::vector<std::string>{"11111", "00000", "11101", "11010"}));
    // ROTAR wins over FLOTAR.
    Compila("XN 3,FLOTAR (3 4)(5 6),ROTAR (3)(5)(7)");
    // Three repetitions of five cases; floating would have left 5.
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 15);
}

TEST_F(Rotaciones, RotacionesDeLargoDistintoConCR) {
    DatosEje eje = Compila("XN 3,ROTAR (3 4)(5 6)(7),CR");
    ASSERT_EQ(s.MensajeError, "");
    // CR accepts the short third repetition and fills its second slot with -2.
    EXPECT_EQ(s.Tablas.TablaRotaciones[3], (std::vector<int16_t>{0, 7, -2}));
    // The missing slot reads as empty.
    s.Proyecto.CasoActual = 1;
    LeeRegistroActual(s);
    s.Tablas.RotacionActual = 3;
    EXPECT_EQ(ValorColumna(s, 4), ValorVacio);
    EXPECT_EQ(ValorColumna(s, 3), 1);
    s.Tablas.RotacionActual = 1;
    // Five positions per repetition, from columns 3, 5 and 7: 10101, 01100, 10111.
    EXPECT_EQ(eje.Meje[3], "101010110010111");
}

TEST_F(Rotaciones, RotacionesRechazadas) {
    Compila("XN 3");
    // Taken from a valid compilation, to show below that a refusal leaves the stored rotation
    // alone.
    const std::string compilada = s.Tablas.RotacionEjeCompilada;
    struct Caso {
        const char* comando;
        const char* mensaje;
    } casos[] = {
        {"XN 3,ROTAR (3 4)(5)", "LA ROTACION 2 (5) TIENE 1 COLUMNAS\nLA ROTACION 1 TIENE 2 COLUMNAS"},
        {"XN 3,ROTAR (3)(5 6),CR", "LA ROTACIÓN 2 DEBE SER LA PRIMERA,\nTIENE 2 COLUMNAS"},
        {"XN 3,ROTAR (3 4)(5 99)", " 99 columa fuera de rango en 5 99"},
        // Past a 4-byte real, past a double (read as 0): told as written.
        {"XN 3,ROTAR (3 4)(5 99999999999)", " 99999999999 columa fuera de rango en 5 99999999999"},
        {"XN 3,ROTAR (3 4)(1e400 5)", " 1e400 columa fuera de rango en 1e400 5"},
        {"XN 3,ROTAR (3 4)(5 6", "FALTA CERRAR UN PARÉNTESIS EN LA ROTACION\n(3 4)(5 6"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        DatosEje eje;
        // A label that a refused command must leave in place.
        eje.Neje = {"", "antes"};
        GeneraEje(s, c.comando, eje, TiposPrueba);
        EXPECT_EQ(s.MensajeError, c.mensaje);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        EXPECT_EQ(eje.Neje, (std::vector<TextoCompartido>{"", "antes"}));
        EXPECT_EQ(eje.Peje, "");
        EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 5);
        EXPECT_EQ(s.Tablas.RotacionEjeCompilada, compilada);
    }
}

TEST_F(Rotaciones, UnEjeSinRotacionVuelveAUnaRotacion) {
    Compila("XN 3,ROTAR (3)(5)");
    DatosEje eje = Compila("XN 3");
    // An axis without rotation still has one repetition, row 1, whose zeros redirect nothing.
    EXPECT_EQ(s.Tablas.TablaRotaciones, (std::vector<std::vector<int16_t>>{{0, 0}, {0, 0}}));
    EXPECT_EQ(s.Tablas.IndiceRotado[3], 0);
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 5);
    EXPECT_EQ(s.Tablas.RotacionActual, 1);
    EXPECT_EQ(eje.Meje[3], "10101");
}

} // namespace
} // namespace orva::prueba
