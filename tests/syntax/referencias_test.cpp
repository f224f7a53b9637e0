// Column series, quoted multiples and lists of variable references.
#include <string>
#include <vector>

#include "comun/prueba.h"
#include "proyecto_prueba.h"
#include "syntax/referencias.h"

namespace orva {
namespace referencias_prueba {

using prueba::ConSesion;
using Columnas = std::vector<int16_t>;

// Shared by the tables of both readers and of ResuelveNombres. The latter leaves esperado empty,
// since its result is a rewritten text held in a parallel array.
struct Caso {
    std::string texto;
    Columnas esperado;   // without element 0
    std::string mensaje;
};

// Runs a reader of columns over a table of cases; the result is always replaced.
template <size_t N>
void Comprueba(Sesion& s, void (*lector)(Sesion&, const std::string&, Columnas&), const Caso (&casos)[N]) {
    for (const auto& c : casos) {
        s.MensajeError.clear();
        // The two 99s stand for an earlier result: a reader that appended to them would fail on
        // element 0 or on the tail compared below.
        Columnas r{99, 99};
        lector(s, c.texto, r);
        // Must be fatal: r[0] and r.begin() + 1 need at least one element. It leaves only this
        // helper, so the calling test goes on after it.
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r[0], 0) << c.texto;
        EXPECT_EQ(Columnas(r.begin() + 1, r.end()), c.esperado) << c.texto;
        // Columns and message are checked together because an error keeps what was read before it:
        // "5 1/10/-1" gives column 5 and the step error.
        EXPECT_EQ(s.MensajeError, c.mensaje) << c.texto;
    }
}

class SeriePrueba : public ConSesion {
protected:
    void SetUp() override {
        prueba::Estructura(s, 100);
        auto& l = s.Proyecto.Estructura.LongitudColumna;
        // Columns 1, 3 and 4 start fields of 2, 1 and 6 columns, so a series without a step jumps
        // from field to field: "1/9" visits 1, 1+2=3 and 3+1=4, and stops because 4+6=10 is past
        // 9.
        l[1] = 2;
        l[3] = 1;
        l[4] = 6;
    }
};

TEST_F(SeriePrueba, ColumnasYSeries) {
    const std::string fuera = " está fuera de rango. Debe estar entre 1 y 100";
    // With a step the field widths are ignored, so "1/10/3" gives 1, 4, 7, 10, and a negative step
    // may run downwards. A step that points away from the end is an error. Halves round to the
    // even number: 2.5 gives 2 and 3.5 gives 4.
    const Caso casos[] = {
        {"5 7", {5, 7}, ""},
        {"7  5 5", {7, 5, 5}, ""},
        {"1/10/3", {1, 4, 7, 10}, ""},
        {"10/1/-3", {10, 7, 4, 1}, ""},
        {"3/3/-1", {3}, ""},
        {"1/9", {1, 3, 4}, ""},
        {"3/4", {3, 4}, ""},
        {"2.5 3.5", {2, 4}, ""},
        {"5 1/10/-1", {5}, "Error en el paso de la serie: 1/10/-1"},
        {"9/1", {}, "La primera columna tiene que ser menor o igual que la segunda: 9/1"},
        {"0", {}, "0" + fuera},
        {"101", {}, "101" + fuera},
        {"5/101", {}, "101" + fuera},
        {"x", {}, "x no es una variable"},
        {"", {}, " no es una variable"},
        {"1/2/3/4", {}, "1/2/3/4 no es una variable"},
        {"1/x", {}, "Error en segunda columna de la serie: 1/x"},
        {"1//3", {}, "Error en segunda columna de la serie: 1//3"},
        {"1/5/x", {}, "Error en el paso de la serie: 1/5/x"},
        {"1/5/101", {}, "Error en el paso de la serie: 1/5/101"},
    };
    Comprueba(s, ExpandeSeriesColumnas, casos);
    // The errors are left in MensajeError only; showing them is up to the caller.
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(SeriePrueba, AnchoMenorQueUnoNoCuelga) {
    // The walk advances by the width of each column, so a 0 here would keep it on column 12 for
    // ever. Column 12 is still listed before the series stops with its error.
    s.Proyecto.Estructura.LongitudColumna[12] = 0;
    Columnas r;
    ExpandeSeriesColumnas(s, "10/20", r);
    EXPECT_EQ(r, (Columnas{0, 10, 11, 12}));
    EXPECT_EQ(s.MensajeError, "La columna 12 tiene longitud 0: la serie 10/20 no puede recorrerse");
}

class ReferenciaPrueba : public ConSesion {
protected:
    void SetUp() override {
        prueba::Estructura(s, 100);
        // Column 20 is a multiple whose mentions are columns 21 to 24, while column 30 has no list
        // and counts as simple. With 100 columns the temporaries follow from 101: TOT is 101 and
        // MARCAS takes 102 to 104.
        prueba::DefineVariable(s, 20, "P5", 1, "21/24");
        prueba::DefineVariable(s, 30, "EDAD", 2);
        prueba::DeclaraTemporarias(s, {{"TOT", 1}, {"MARCAS", 3}});
    }
};

TEST_F(ReferenciaPrueba, ResuelveNombres) {
    const Caso casos[] = {
        {"FRE \"P5,X", {}, ""},
        {"FRE \"p5,X", {}, ""},
        {"FRE \"20,X", {}, ""},
        {"FRE \"EDAD,X", {}, "La columna 30 [ EDAD ] no es múltiple"},
        {"FRE \"ZZ,X", {}, "ZZ no es una columna"},
        {"FRE \"101", {}, "101 no es una columna"},
        {"FRE \"99999999999999999999", {}, "99999999999999999999 no es una columna"},
        {"FRE P5", {}, ""},
    };
    // Matched to casos by index, so both arrays must keep the same order and length. A refused
    // name stays in the text with its quote, an unquoted P5 is not touched, and each result ends
    // in a blank.
    const std::string esperado[] = {"FRE 21/24,X ", "FRE 21/24,X ", "FRE 21/24,X ", "FRE \"EDAD,X ",
                                    "FRE \"ZZ,X ",  "FRE \"101 ",   "FRE \"99999999999999999999 ", "FRE P5 "};
    for (size_t i = 0; i < std::size(casos); ++i) {
        s.MensajeError.clear();
        std::string t = casos[i].texto;
        ResuelveNombres(s, t);
        EXPECT_EQ(t, esperado[i]);
        EXPECT_EQ(s.MensajeError, casos[i].mensaje) << casos[i].texto;
    }
    // Every quoted multiple is replaced, the search starting again each time.
    std::string t = "\"P5 \"20";
    ResuelveNombres(s, t);
    EXPECT_EQ(t, "21/24 21/24 ");
    // A list that holds a double quote is read again where it is put.
    s.Proyecto.Estructura.ListaMenciones[30] = "(\"P5)";
    // "EDAD ends at the exclamation mark and becomes ("P5), whose own quoted name then becomes
    // 21/24 inside the parentheses. The list given to column 30 is what makes it acceptable here,
    // as it was refused without one above.
    t = "\"EDAD!\"20";
    ResuelveNombres(s, t);
    EXPECT_EQ(t, "(21/24)!21/24 ");
}

TEST_F(ReferenciaPrueba, LeeColumnaMencion) {
    const std::string numerico = ": El número de mención (";
    // A name stands for all its mentions, quoted or not, but a number does so only when quoted: 20
    // is the column itself and "20 its list. A mention number counts from 1 within the list, so
    // p5-2 is column 22. Special variables give negative codes, which cannot clash with real
    // columns.
    const Caso casos[] = {
        {"P5", {21, 22, 23, 24}, ""},
        {"\"P5", {21, 22, 23, 24}, ""},
        {"\"20", {21, 22, 23, 24}, ""},
        {"20", {20}, ""},
        {"p5-2", {22}, ""},
        {"P5-5", {}, "P5: Tiene hasta 4 menciones"},
        {"P5-0", {}, "P5" + numerico + "0) debe ser mayor que 0"},
        {"P5-02", {}, "P5" + numerico + "02) debe ser entero"},
        {"P5-2.0", {}, "P5" + numerico + "2.0) debe ser entero"},
        {"P5-x", {}, "P5" + numerico + "x) debe ser numérico"},
        {"EDAD", {30}, ""},
        {"\"EDAD", {}, "\"EDAD: No debe tener comillas porque es simple"},
        {"EDAD-1", {}, "EDAD: No debe tener número de mención porque es simple"},
        {"@N @rnd", {-9998, -9996}, ""},
        {"\"@W", {}, "\"@W:  No debe tener comillas porque es una variable especial simple"},
        {"@R-1", {}, "@R: No debe tener número de mención porque es una variable especial simple"},
        {"TOT", {101}, ""},
        {"\"TOT", {}, "\"TOT: No debe tener comillas porque es simple"},
        {"MARCAS \"marcas-3", {102, 103, 104, 104}, ""},
        {"MARCAS-4", {}, "MARCAS: Tiene hasta 3 menciones"},
        {"  EDAD    5   1/10/3 ", {30, 5, 1, 4, 7, 10}, ""},
        {"EDAD P5-1 ZZ", {30, 21}, "ZZ no es una variable"},
        {"", {}, ""},
    };
    // Unlike ExpandeSeriesColumnas, this reader takes an empty text as an empty list, without an
    // error.
    Comprueba(s, LeeColumnaMencion, casos);
}

} // namespace referencias_prueba
} // namespace orva
