// The axis front end: default clauses and their precedence, EF, the base and
// title elements, the N and W rows and the finish of the labels.
#include "tables/eje.h"

#include "records/valores.h"
#include "proyecto_ejes.h"

namespace orva::prueba {
namespace {

using Eje = ConEjes;

TEST_F(Eje, ClausulasPorDefectoDeLaVariable) {
    // Column 2's PPD text brings a title, a base, an F filter and a rotation: the
    // last two are read before the defaults are appended, so they do not apply.
    DatosEje eje = Compila("XN 2");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(eje.Peje, "N 2,T Edad por defecto,R Personas (+),F Hombres (1=1),ROTAR (3)(5)");
    EXPECT_EQ(Etiquetas(eje), (std::vector<std::string>{"Personas", "Edad por defecto", "Uno", "Dos"}));
    EXPECT_EQ(eje.Meje[1], "11111");
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 5);

    // A clause on the line wins over the default.
    EXPECT_EQ(Compila("XN 2,T Propio").Neje[2], "Propio");
    // A column takes the defaults of its mother (column 5 is "=3").
    EXPECT_EQ(Compila("XN 5").Neje[2], "Conocimiento");
    // A "&P." parameter replaces the PPD text; the newest entry comes first.
    s.Tablas.ParametrosP = "\x01" "2 T Nuevo\x01" "2 T Viejo\x01" "3 T Otro";
    DatosEje p = Compila("XN 2");
    EXPECT_EQ(p.Peje, "N 2,T Nuevo");
    EXPECT_EQ(Etiquetas(p), (std::vector<std::string>{"TOTAL", "Nuevo", "Uno", "Dos"}));
    // Metric axes and element lists take no defaults.
    DatosEje m;
    GeneraEje(s, "XM 2", m, TiposPrueba);
    EXPECT_EQ(m.Peje, "M 2");
}

TEST_F(Eje, Escala) {
    struct Caso {
        const char* comando;
        float factor, desplazamiento;
    } casos[] = {{"XN 3", 1, 0}, {"XN 3,EF 2", 2, 0}, {"XN 3,EF 0.5 -3", 0.5f, -3}, {"XN,EF 4 4", 4, 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        Compila(c.comando);
        EXPECT_EQ(s.Tablas.FactorEF, c.factor);
        EXPECT_EQ(s.Tablas.DesplazamientoEF, c.desplazamiento);
    }
}

TEST_F(Eje, ElementosBaseYTitulo) {
    struct Caso {
        const char* clausulas;
        const char* etiqueta;
        const char* condicion;
        const char* mascara;
        const char* titulo;
    } casos[] = {
        {"", "TOTAL", "+", "11111", "Conocimiento"},
        {",R Hombres (1=1),T", "Hombres", "1=1", "10100", ""},
        {",R Base (1=1) resto,T  Marca A ", "Base", "1=1", "10100", "Marca A"},
        {",R Mujer", "Mujer", "Mujer", "00000", "Conocimiento"},   // the label serves as condition
        {",R Conocen (:)", "Conocen", "3", "11101", "Conocimiento"},   // ":" is the item list
        {",R,T ", "", "+", "11111", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clausulas);
        s.MensajeError.clear();
        DatosEje eje;
        GeneraEje(s, std::string("XN 3") + c.clausulas, eje, TiposPrueba);
        EXPECT_EQ(eje.Neje[1], c.etiqueta);
        EXPECT_EQ(eje.Feje[1], c.condicion);
        EXPECT_EQ(eje.Meje[1], c.mascara);
        EXPECT_EQ(eje.Neje[2], c.titulo);
        EXPECT_EQ(eje.Feje[2], "T");
        EXPECT_EQ(eje.Meje[2], "00000");
    }
}

TEST_F(Eje, BaseDeUnaListaDeElementos) {
    // An element list takes a blank R clause as the default total.
    for (const char* r : {"", ",R ", ",R  "}) {
        std::string etiqueta, condicion;
        CortaBase(TextoBase(std::string("L 1") + r, true), etiqueta, condicion);
        EXPECT_EQ(etiqueta, "TOTAL");
        EXPECT_EQ(condicion, "+");
    }
    EXPECT_EQ(TextoBase("L 1,R Casos", true), "Casos (Casos )");
}

TEST_F(Eje, FilasNumericasYDePeso) {
    const float vacio = static_cast<float>(ValorVacio);
    struct Caso {
        const char* clausulas;
        float duenio;
        std::vector<float> valores;
    } casos[] = {
        {",N 8", 0, {10, 20, 5, 40, vacio}},
        {",N 8(10 100 20 200 * 0)", 0, {100, 200, 0, 0, 0}},
        {",N 8 (10 100)", 0, {100, 20, 5, 40, vacio}},
        {",W GASTO", -1, {10, 20, 5, 40, vacio}},
        {",N 3,ROTAR (3)(5)", 0, {1, 2, 1, vacio, 1, 2, 1, 1, 2, vacio}},
        // Every case is stored, whatever the base or the filter.
        {",N 3,F Mujeres (1=2),R Hombres (1=1)", 0, {1, 2, 1, vacio, 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clausulas);
        DatosEje eje = Compila(std::string("XN 3") + c.clausulas);
        EXPECT_EQ(s.MensajeError, "");
        ASSERT_EQ(eje.Weje.Alto, 1);
        EXPECT_EQ(eje.Weje(1, 0), c.duenio);
        EXPECT_EQ(Fila(eje), c.valores);
    }
}

TEST_F(Eje, RechazosDeNYW) {
    struct Caso {
        const char* clausulas;
        const char* mensaje;
    } casos[] = {
        {",N 8,E 1 2", "LOS COMANDOS N Y E SON MUTUAMENTE INCOMPATIBLES"},
        {",N 8,W 8", "LOS COMANDOS N Y W SON MUTUAMENTE INCOMPATIBLES"},
        {",E 1 2,W 8", "LOS COMANDOS E Y W SON MUTUAMENTE INCOMPATIBLES"},
        {",N 0 (1 2)", "0  COLUMNA NO VALIDA"},
        {",W @R", "@R  COLUMNA NO VALIDA"},
        {",N 8 (1 2 3)", "1 2 3 DEBE TENER UN NUMERO PAR DE VALORES"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clausulas);
        DatosEje eje = Compila(std::string("XN 3,T \"Cita\",F Mujeres (1=2)") + c.clausulas);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        EXPECT_EQ(s.MensajeError, "");
        // The list keeps what the generator and the filter title made; the labels are not finished.
        EXPECT_EQ(Etiquetas(eje), (std::vector<std::string>{"Mujeres ", "\"Cita\"", "Uno", "Dos"}));
        EXPECT_EQ(eje.Weje.Alto, 0);
    }
}

TEST_F(Eje, AcabadoDeEtiquetas) {
    DatosEje eje = Compila("XN 3,T Dijo \"sí\" @A65,REN (Uno=Primero)(d o s=Segundo)(TOTAL=Todos)");
    EXPECT_EQ(Etiquetas(eje), (std::vector<std::string>{"Todos  ", "Dijo \"\"sí\"\" A", "Primero ", "Segundo "}));
}

TEST_F(Eje, TraduccionDeEtiquetas) {
    auto& d = s.Ventana.Diccionario;
    d[0] = {"", "UNO", "DOS", "MUJER", "EDAD [AÑOS]", "TOTAL"};
    d[1] = {"", "One", "Two", "Woman", "Age [years]", "Total"};
    DatosEje eje = Compila("XN 3,T Uno. Edad [años]\n[ 2 ] Mujer. [x] Dos,REN (Dos=[ - ] Dos)");
    EXPECT_EQ(Etiquetas(eje), (std::vector<std::string>{"Total", "One. Age [years]\n[ 2 ] Woman. [x] Dos", "One",
                                                        "[ - ] Two"}));
}

} // namespace
} // namespace orva::prueba
