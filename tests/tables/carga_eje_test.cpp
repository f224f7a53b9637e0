// Loading element lists: the empty axis, the axis letter, the refusals of the
// loaders and axis types not available, and the whole-list copies.
#include "builder/carga_eje.h"

#include "proyecto_ejes.h"

namespace orva::prueba {
namespace {

using CargaEje_ = ConEjes;

// The empty list of every element-list reader: one all-cases total.
void EsTotal(const DatosEje& eje, const std::string& peje = "") {
    EXPECT_EQ(eje.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_EQ(eje.Feje, (std::vector<std::string>{"", "+"}));
    EXPECT_EQ(eje.Meje, (std::vector<std::string>{"", "11111"}));
    EXPECT_EQ(eje.Weje.Alto, 0);
    EXPECT_EQ(eje.Weje.Ancho, 0);
    EXPECT_EQ(eje.Aeje.Alto, 1);
    EXPECT_EQ(eje.Aeje.Ancho, 1);
    EXPECT_EQ(eje.Aeje.Datos, std::vector<int16_t>(4, 0));
    EXPECT_EQ(eje.Peje, peje);
}

TEST_F(CargaEje_, ElComandoVacioDaElTotalYVaciaElError) {
    s.MensajeError = "anterior";
    CargaEje(s, "", "F");
    EXPECT_EQ(s.MensajeError, "");
    EsTotal(s.Constructor.EjeF);
}

TEST_F(CargaEje_, EjesVaciosSinFiltroNiRotacion) {
    // An item list of one character glued to the type letter is empty too; the
    // empty axis ignores its F and ROTAR clauses.
    struct Caso {
        const char* comando;
        const char* peje;
    } casos[] = {
        {"XN", "N,"},
        {"XN1", "N1,"},
        {"yn  ", "n,"},
        {" YN", "YN,"},   // the first character is dropped, whatever it is
        {"XN,F Mujeres (1=2)", "N,F Mujeres (1=2),"},
        {"XN1,ROTAR (3)(5)", "N1,ROTAR (3)(5),"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        DatosEje eje;
        GeneraEje(s, c.comando, eje);
        EXPECT_EQ(s.MensajeError, "");
        EsTotal(eje, c.peje);
    }
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(CargaEje_, LetraDeEjeQueNoEsXNiY) {
    s.Constructor.EjeY.Neje = {"", "antes"};
    s.Constructor.EjeY.Peje = "antes";
    CargaEje(s, "T,X N 1,Y N 2", "Y");
    EXPECT_EQ(ui.UltimoMensaje(), "Esto no es una variable");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeY.Neje, (std::vector<TextoCompartido>{"", "antes"}));
    EXPECT_EQ(s.Constructor.EjeY.Peje, "antes");
}

TEST_F(CargaEje_, CadaTipoDeEjeLlegaASuGenerador) {
    // Letters are compared without regard to case; a blank type is an element list.
    for (const TipoEje& t : TiposEje()) EXPECT_NE(t.Generador, nullptr) << t.Nombre;
    struct Caso {
        const char* comando;
        const char* mensaje;
    } casos[] = {
        {"ym 2", "En un eje M es obligatorio especificar el subcomando E"},
        {"Xp 3 5", "FALTAN VALORES EN p 3 5,T Conocimiento"},
        {"XD 4,W 6", "No puede haber un comando W en un eje YD"},
        {"X A (1=1)] B (1=2)] C (1=1)", "ANIDACION INCORRECTA DE FILTROS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        ui.mensajes.clear();
        CargaEje(s, c.comando, "X");
        ASSERT_FALSE(ui.mensajes.empty());
        EXPECT_EQ(ui.mensajes.front().texto, c.mensaje);
    }
}

TEST_F(CargaEje_, UnaVariableAdicionalSinArchivoNoTocaLasListas) {
    CargaEje(s, "", "X");
    const EstadoConstructor antes = s.Constructor;
    for (const char* comando : {"y@var/no/existe/EJES_A.VAR"}) {
        SCOPED_TRACE(comando);
        CargaEje(s, comando, "X");
        EXPECT_EQ(s.MensajeError, "Ya no existe esa variable");
        EXPECT_EQ(ui.UltimoMensaje(), "Ya no existe esa variable");
        EXPECT_EQ(s.Constructor.EjeX, antes.EjeX);
        EXPECT_EQ(s.Constructor.EjeF, antes.EjeF);
        EXPECT_EQ(s.Constructor.EjeE, antes.EjeE);
    }
    // A blank in front makes it an ordinary axis command (here an empty one).
    CargaEje(s, " XS,Y N 1", "X");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeX.Peje, "XS,Y N 1,");
}

TEST_F(CargaEje_, UnaLetraDeDestinoDesconocidaNoCargaNada) {
    const EstadoConstructor antes = s.Constructor;
    CargaEje(s, "XN", "x");
    CargaEje(s, "XN", "Z");
    EXPECT_EQ(s.Constructor.EjeX, antes.EjeX);
    EXPECT_EQ(s.Constructor.EjeY, antes.EjeY);
    EXPECT_EQ(s.Constructor.EjeF, antes.EjeF);
    EXPECT_EQ(s.Constructor.EjeE, antes.EjeE);
    EXPECT_EQ(s.Constructor.EjeA, antes.EjeA);
}

TEST_F(CargaEje_, LasCopiasSonIndependientes) {
    CargaEje(s, "XN", "X");
    CopiarFX(s);
    s.Constructor.EjeF.Neje.push_back("nuevo");
    s.Constructor.EjeF.Meje[1][0] = '0';
    EXPECT_EQ(s.Constructor.EjeX.Elementos(), 1);
    EXPECT_EQ(s.Constructor.EjeX.Meje[1], "11111");
    CopiarAF(s);
    CopiarEA(s);
    CopiarYF(s);
    EXPECT_EQ(s.Constructor.EjeE, s.Constructor.EjeF);
    EXPECT_EQ(s.Constructor.EjeY, s.Constructor.EjeF);
}

} // namespace
} // namespace orva::prueba
