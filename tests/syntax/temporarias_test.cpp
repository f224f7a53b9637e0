/*
 * Checks how DEC lines become temporary variables, which are numbered as extra columns after the
 * project's last one. Each test passes a list of syntax lines to DeclaraTemporarias and reads the
 * names, titles, starts and values it leaves in the session. The first follows accepted
 * declarations through to reading and writing a value by column number; the second covers the
 * names that stop the declaration.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "records/codificacion.h"
#include "records/estructura.h"
#include "syntax/temporarias.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class DeclaracionTemporarias : public ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.NumColumnas = 20;
        s.Proyecto.NumCasos = 3;
        EstructuraVacia(s);
        s.Proyecto.Estructura.ColumnasConNombre = {0, 4, 9};
        s.Proyecto.Estructura.NombreColumna[4] = "Edad";
        // The trailing blank matters: "DEC sexo(2)" must still clash with this name, so the
        // comparison ignores both case and padding.
        s.Proyecto.Estructura.NombreColumna[9] = "SEXO ";
    }
    // A reference to the live state, so it shows the result of the latest declaration.
    const orva::Temporarias& t() const { return s.Sintaxis.Temp; }
};

} // namespace

TEST_F(DeclaracionTemporarias, DeclaraLasDeCadaDec) {
    // Six positions result: EDAD2 takes 1, MARCAS 2 to 4, X 5 and edad2 6. X(0) and the unclosed
    // X(3 declare nothing, and the blank in "X (3)" makes it a single variable with that title.
    // Repeating a temporary's name is accepted.
    DeclaraTemporarias(s, {"", "", "DEC EDAD2", "dec MARCAS(3) Marcas conocidas", "DECIR algo", "DEC X(0)",
                           "DEC X(3", "DEC X (3)", "DEC edad2"});
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(t().NumTemporarias, 6);
    EXPECT_EQ(t().TitulosTemporarias, (std::vector<std::string>{"", "EDAD2", "MARCAS(3) Marcas conocidas",
                                                                "titulo (0)", "titulo (0)", "X (3)", "edad2"}));
    EXPECT_EQ(t().NombresTemporarias, (std::vector<std::string>{"", "EDAD2", "MARCAS", "X", "edad2", ""}));
    // The extra last start, 7, closes the final variable, so a size is the next start minus its
    // own: MARCAS has 5-2=3.
    EXPECT_EQ(t().InicioTemporaria, (std::vector<int16_t>{0, 1, 2, 5, 6, 7}));
    ASSERT_EQ(t().ValoresTemporarias.size(), 7u);
    for (size_t k = 1; k <= 6; ++k)
        for (int caso = 1; caso <= 3; ++caso) EXPECT_EQ(t().ValoresTemporarias[k][caso], ValorVacio);

    // Addressed as the columns after the last one.
    s.Proyecto.CasoActual = 2;
    EXPECT_EQ(ValorColumna(s, 21), ValorVacio);
    // With 20 columns, 22 is temporary 2, the first position of MARCAS.
    GrabaValorColumna(s, 22, 7, 0);
    EXPECT_EQ(ValorColumna(s, 22), 7);

    // A new declaration starts from nothing.
    DeclaraTemporarias(s, {"DEC Y"});
    EXPECT_EQ(t().NumTemporarias, 1);
    EXPECT_EQ(t().NombresTemporarias, (std::vector<std::string>{"", "Y", ""}));
    EXPECT_EQ(t().ValoresTemporarias.size(), 2u);
}

TEST_F(DeclaracionTemporarias, NombresNoPermitidos) {
    // Z(40000) is refused because the starts are int16_t, which ends at 32767.
    struct Caso { const char* comando; std::string mensaje; } casos[] = {
        {"DEC 123", "[123] EL NOMBRE DE UNA VARIABLE NO PUEDE SER UN NÚMERO"},
        {"DEC P-1", "[-] Caracter no permitido en\nDEC P-1"},
        {"DEC A&B(2) titulo", "[&] Caracter no permitido en\nDEC A&B(2) titulo"},
        {"DEC EDAD", "EDAD : nombre usado para la columna 4"},
        {"DEC sexo(2)", "sexo : nombre usado para la columna 9"},
        {"DEC Z(40000)", "[Z] Demasiadas variables temporarias en\nDEC Z(40000)"}};
    for (auto& c : casos) {
        // The refused line sits between two valid ones, to show that PRIMERA survives and ULTIMA
        // is not reached.
        DeclaraTemporarias(s, {"DEC PRIMERA", c.comando, "DEC ULTIMA"});
        EXPECT_EQ(s.MensajeError, c.mensaje) << c.comando;
        // What was declared before stays; nothing after.
        EXPECT_EQ(t().NumTemporarias, 1) << c.comando;
        EXPECT_EQ(t().NombresTemporarias, (std::vector<std::string>{"", "PRIMERA", ""})) << c.comando;
    }
}
