// Preparation of the edition program: the statement forms, the clauses, the
// errors that end the run, and the REP prompt.
#include <gmock/gmock.h>

#include "platform/texto.h"
#include "records/valores.h"
#include "proyecto_edicion.h"

namespace orva::prueba {
namespace {

using ::testing::ElementsAreArray;

// The list of instruction n, without its count.
std::vector<float> Elementos(const std::vector<std::vector<float>>& tabla, int n) {
    const auto& l = tabla[static_cast<size_t>(n)];
    return std::vector<float>(l.begin() + 1, l.begin() + 1 + static_cast<long>(l[0]));
}

class Programa : public ConProyectoEdicion {
protected:
    // No cases, so that only the preparation is seen.
    void SetUp() override { Crea(30, {}, {{"P1", 1, 1, ""}, {"EDAD", 11, 2, ""}}); }
    const ProgramaEdicion& p() const { return s.Sintaxis.Edicion; }
};

struct CasoPreparacion {
    std::string sentencia;
    std::string comando;
    std::vector<float> destino, origen, v, e;
    float factor, sumando;
    int condicion;
};

TEST_F(Programa, StatementsBecomeInstructions) {
    const CasoPreparacion casos[] = {
        {"10,VAL 5", "VAL", {10}, {5}, {}, {}, 1, 0, 0},
        {"10,COL 11 = 1", "COL", {10}, {11}, {1}, {}, 1, 0, 0},
        {"10,COL 11 = 1,V 2", "COL", {10}, {11}, {2}, {}, 1, 0, 0},
        {"12,POR 2,MAS 3", "COL", {12}, {12}, {}, {}, 2, 0, 0},
        {"12,COL 12,POR 2,MAS 3", "COL", {12}, {12}, {}, {}, 2, 3, 0},
        {"12,MAS 5", "COL", {12}, {12}, {}, {}, 1, 5, 0},
        {"12,REC 1=2 3=4", "COL", {12}, {12}, {}, {1, 2, 3, 4}, 1, 0, 0},
        {"12,COL 13,EF 2 1", "COL", {12}, {13}, {}, {}, 2, 1, 0},
        {"5,SUM 6,COL 7", "SUM", {5}, {6}, {}, {}, 1, 0, 0},
        {"P1=1 > 20,VAL 3", "VAL", {20}, {3}, {}, {}, 1, 0, 1},
        {"EDAD 1/4,AGR 5/7,X 1/3", "AGR", {11, 1, 2, 3, 4}, {5, 6, 7}, {1, 2, 3}, {}, 1, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        Corre(c.sentencia);
        ASSERT_EQ(s.MensajeError, "");
        ASSERT_EQ(p().NumInstrucciones, 1);
        EXPECT_EQ(p().ComandoInstruccion[1], c.comando);
        EXPECT_THAT(Elementos(p().DestinoInstruccion, 1), ElementsAreArray(c.destino));
        EXPECT_THAT(Elementos(p().OrigenInstruccion, 1), ElementsAreArray(c.origen));
        EXPECT_THAT(Elementos(p().ValoresV, 1), ElementsAreArray(c.v));
        EXPECT_THAT(Elementos(p().ValoresE, 1), ElementsAreArray(c.e));
        EXPECT_EQ(p().FactorInstruccion[1], c.factor);
        EXPECT_EQ(p().SumandoInstruccion[1], c.sumando);
        EXPECT_EQ(p().CondicionInstruccion[1], c.condicion);
    }
}

TEST_F(Programa, FilterLinesConditionsAndOtherValues) {
    Corre("F (P1=1)\r\nP1=2 > 10,AGR,V 1\r\n10,COL 11,E 1 2 * 9,D 2\r\nF\r\nTEXTO SUELTO");
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(p().NumInstrucciones, 4);
    EXPECT_EQ(p().NumCondicionesContadas, 2);
    EXPECT_EQ(p().ComandoInstruccion[1], "FIL");
    EXPECT_EQ(p().CondicionInstruccion[1], 1);
    EXPECT_EQ(p().CondicionInstruccion[2], 2);
    EXPECT_EQ(p().ComandoInstruccion[4], "FIL");
    EXPECT_EQ(p().CondicionInstruccion[4], 0);
    EXPECT_EQ(p().TextoInstruccion[4], "");
    const std::vector<std::string> lineas = Divide(p().LineasCondicion, "\n");
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(Recorta(lineas[1]), "P1=1");   // parentheses of an F line removed
    EXPECT_EQ(Recorta(lineas[2]), "P1=2");
    EXPECT_EQ(p().HayOtrosE[3], 1);
    EXPECT_EQ(p().ValorOtrosE[3], 9);
    EXPECT_EQ(p().DecimalesInstruccion[3], 2);
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, 0);
    EXPECT_EQ(s.Sintaxis.FiltroInvalido, -1);
}

TEST_F(Programa, TemporariesAsDestinationsAndTitles) {
    Corre("DEC MARCAS(3) Marcas conocidas\r\nDEC X\r\nMARCAS,AGR,V 1\r\nX,AGR,V 1,T Nuevo");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_THAT(Elementos(p().DestinoInstruccion, 1), ElementsAreArray({31.f, 32.f, 33.f}));
    EXPECT_EQ(s.Sintaxis.Temp.TitulosTemporarias[4].rfind("XNuevo", 0), 0u);
    EXPECT_EQ(s.Tablas.IndiceRotado.size(), 35u);
}

// The message, then a line feed and the statement (compared without outer blanks).
void EsperaMensaje(const std::string& mensaje, const std::string& cabeza, const std::string& sentencia) {
    size_t lf = mensaje.find('\n');
    ASSERT_NE(lf, std::string::npos) << mensaje;
    EXPECT_EQ(mensaje.substr(0, lf), cabeza);
    EXPECT_EQ(Recorta(mensaje.substr(lf + 1)), sentencia);
}

TEST_F(Programa, PreparationErrorsEndTheRun) {
    struct Caso { std::string edicion, cabeza, sentencia; };
    const Caso casos[] = {
        {",AGR 5", "VARIABLE DE DESTINO NO DEFINIDA EN", ",AGR 5"},
        {"99,AGR 5", "VARIABLE DE DESTINO NO DECLARADA EN", "99,AGR 5"},
        {"DEC T\r\nT,BAJ 1", "La variable de destino no puede ser temporaria", "T,BAJ 1"},
        {"DEC T\r\n1,BAJ T", "La variable de origen no puede ser temporaria", "1,BAJ T"},
        // Column numbers beyond 16 bits would turn into other columns; a source
        // that is no variable would be refused at every case as the number it
        // reads as. Each is named as written.
        {"12,COL 121e38,POR 2", "121e38 COLUMNA FUERA DE RANGO EN: ", "12,COL 121e38,POR 2"},
        {"12,COL 3*4", "* COLUMNA FUERA DE RANGO EN: ", "12,COL 3*4"},
        {"12,BAJ 1e40", "1e40 COLUMNA FUERA DE RANGO EN: ", "12,BAJ 1e40"},
        {"12,COC 1,XPL 99999", "99999 COLUMNA FUERA DE RANGO EN: ", "12,COC 1,XPL 99999"},
        {"12,COL SEXOO", "SEXOO COLUMNA FUERA DE RANGO EN: ", "12,COL SEXOO"},
        {"12,SUM 11 -", "- COLUMNA FUERA DE RANGO EN: ", "12,SUM 11 -"},
        {"12,MED 10/40", "10/40 COLUMNA FUERA DE RANGO EN: ", "12,MED 10/40"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edicion);
        Corre(c.edicion);
        EsperaMensaje(s.MensajeError, c.cabeza, c.sentencia);
        EXPECT_EQ(p().TextoPreparado, "");
    }
    // "ERROR 'D'" comes after the statement, with the number of values read.
    Corre("10,COL 11,D");
    EXPECT_EQ(s.MensajeError.substr(s.MensajeError.find('\n')), "\nERROR 'D'0");
    Corre("10,COL 11,D 1 2");
    EXPECT_EQ(s.MensajeError.substr(s.MensajeError.find('\n')), "\nERROR 'D'2");
    // More places than 16 bits hold are refused, not turned into another number.
    Corre("10,COL 11,D 132768");
    EXPECT_EQ(s.MensajeError.substr(s.MensajeError.find('\n')),
              "\nERROR 'D': 132768 no es un número de decimales válido");
    // A declaration error ends the run with the declaration's own message.
    Corre("DEC 123");
    EXPECT_EQ(s.MensajeError, "[123] EL NOMBRE DE UNA VARIABLE NO PUEDE SER UN NÚMERO");
    // A failed preparation is followed by a fresh one when the text is mended.
    Corre("10,COL 11");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_NE(p().TextoPreparado, "");
}

TEST_F(Programa, RepPromptInTheTableModes) {
    s.Ventana.ProcesoActual = 1;
    ui.respuestas = {Respuesta::Cancelar};
    Corre("DEC T(2)\r\nT,AGR,V 1,REP");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
    EXPECT_EQ(p().TextoPreparado, "");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].botones, Botones::AceptarCancelar);
    EXPECT_NE(ui.mensajes[0].texto.find("\nEn la versión 6.12, el subcomando REP es de uso restringido\n"
                                        "Si acepta, el comando REP podrá ser utilizado y el usuario "
                                        "estará obligado a trabajar con la versión 6.12.27 o superior"),
              std::string::npos);
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.5");

    // OK: the version is raised and written into the header; a second REP does not ask.
    Corre("DEC T(2)\r\nT,AGR,V 1,REP\r\nT,AGR,V 2,REP");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.27.1");
    std::string campo = "versión 6.12.27.1";
    campo.resize(30, ' ');
    EXPECT_EQ(Cabecera().substr(145, 30), campo);
    EXPECT_EQ(p().RepInstruccion[1], 1);

    // A project that already requires a later version is neither asked nor lowered.
    s.Proyecto.VersionProyecto = "6.12.48";
    Corre("DEC T(2)\r\nT,AGR,V 3,REP");
    EXPECT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.48");
    // Nor is a four-part version of 6.12.27 (only a bare "6.12.27" is asked).
    s.Proyecto.VersionProyecto = "6.12.27.0";
    Corre("DEC T(2)\r\nT,AGR,V 5,REP");
    EXPECT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.27.0");
    s.Proyecto.VersionProyecto = "6.12.27";
    ui.respuestas = {Respuesta::Aceptar};
    Corre("DEC T(2)\r\nT,AGR,V 6,REP");
    EXPECT_EQ(ui.mensajes.size(), 3u);
    EXPECT_EQ(s.Proyecto.VersionProyecto, "6.12.27.1");

    // The Edición mode never asks.
    s.Ventana.ProcesoActual = 4;
    s.Proyecto.VersionProyecto = "6.12.5";
    Corre("DEC T(2)\r\nT,AGR,V 4,REP");
    EXPECT_EQ(ui.mensajes.size(), 3u);
}

} // namespace
} // namespace orva::prueba
