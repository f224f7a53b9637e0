// The list parser in its three modes, its bounds and its refusals.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "comun/prueba.h"
#include "platform/texto.h"
#include "records/valores.h"
#include "proyecto_prueba.h"
#include "syntax/listas.h"

namespace orva {
namespace listas_prueba {

using prueba::ConSesion;

class ListaPrueba : public ConSesion {
protected:
    void SetUp() override { prueba::ProyectoListas(s); }

    // The values read (without the count), after checking the count.
    std::vector<double> Lee(int modo, const std::string& texto) {
        std::vector<double> r;
        LeeLista(s, modo, texto, r);
        EXPECT_GE(r.size(), 1u);
        size_t n = static_cast<size_t>(r[0]);
        EXPECT_EQ(r.size(), n + 1) << texto;
        return std::vector<double>(r.begin() + 1, r.end());
    }
};

struct Caso {
    int modo;
    std::string texto;
    std::vector<double> esperado;
};

TEST_F(ListaPrueba, ValoresEnCadaModo) {
    const double R = MarcaRango;
    std::vector<double> xz;
    for (int v = 11; v <= 36; ++v) xz.push_back(v);
    const Caso casos[] = {
        {1, "", {}},
        {1, "   ", {}},
        {1, "1 2 3", {1, 2, 3}},
        {1, "1  2   3", {1, 2, 3}},
        {1, "1=2", {1, 2}},
        {1, "3*4", {3, ValorCualquiera, 4}},
        {1, "5|6", {5, 0, 6}},
        {1, "5/9", {5, 8, 9}},
        {1, "5/9/1", {5, 6, 7, 8, 9}},
        {1, "9/5", {9, 8, 7, 6, 5}},
        {1, "P1 P10", {17, 12}},
        {1, "p10,p1", {0}},           // "," is a delimiter but not a separator: one token
        {1, "P1-2", {0}},
        {1, "P5 NSE", {20, 5}},
        {1, "@RND @ROT @R @N @W", {-9996, -9999, -9999, -9998, -9997}},
        {1, "TOT MARCAS", {101, 102, 103, 104}},
        {1, "XYZ", {0}},
        {1, "X", {0}},                 // code letters are not read in column lists
        {2, "X/Z", {R, 11, 36}},
        {2, "x", {11}},
        {2, "0 10 A", {0, 10, 13}},
        {2, "XY", {1112}},
        {2, "\x89", {37}},
        {2, "- * ? .", {ValorVacio, ValorCualquiera, ValorNoNumerico, ValorPuntos}},
        {2, "5/2", {R, 5, 2}},
        {2, "P1", {281}},              // names are not read in code lists: P is code 28
        {2, "1.5 0.1", {1.5, static_cast<float>(0.1)}},
        {3, "X/Z", xz},
        {3, "1/10/2", {1, 3, 5, 7, 9}},
        {3, "10/1/-3", {10, 7, 4, 1}},
        {3, "1/2/0.5", {1, 1.5, 2}},
        {3, "5/2/0", {}},
        {3, "3/1", {3, 2, 1}},
        {3, "#", {0}},
        // A step a 4-byte real holds only as an infinity: the series is its first
        // value, never a value that is no number.
        // (In modes 2 and 3 the "e" is a code letter.)
        {1, "1/10/1e300 2", {1, 2}},
        {1, "5/1/-1e300", {5}},
        {1, "1e300/0/-1e300", {std::numeric_limits<float>::infinity()}},
    };
    for (const auto& c : casos) {
        s.MensajeError = "previo";
        EXPECT_EQ(Lee(c.modo, c.texto), c.esperado) << "modo " << c.modo << ": " << c.texto;
        EXPECT_EQ(s.MensajeError, "previo") << c.texto;
    }
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(ListaPrueba, TreintaYDosMilValores) {
    EXPECT_EQ(Lee(3, "1/32000").size(), 32000u);
    EXPECT_TRUE(ui.mensajes.empty());
}

struct Error {
    int modo;
    std::string texto;
    std::string mensaje;
};

TEST_F(ListaPrueba, ErroresDejanLaListaVacia) {
    std::string unos;
    for (int i = 0; i < 31998; ++i) unos += "1 ";
    s.Proyecto.Estructura.LongitudColumna[50] = 0;
    const Error errores[] = {
        {3, "1/10/-1", "Error en paso de lista 1/10/-1"},
        {1, "10/1/2", "Error en paso de lista 10/1/2"},
        {3, "0/32000", "La lista 0/32000 tiene mas de 32000 valores"},
        {3, "1/1/0", "La lista 1/1/0 tiene mas de 32000 valores"},
        // A list of 64 KB is quoted by its start.
        {2, unos + "1/2", "La lista " + CitaDeInstruccion(unos + "1/2") + " tiene mas de 32000 valores"},
        {1, "48/52", "La columna 50 tiene longitud 0: la serie 48/52 no puede recorrerse"},
    };
    for (const auto& e : errores) {
        s.MensajeError.clear();
        ui.mensajes.clear();
        std::vector<double> r;
        LeeLista(s, e.modo, e.texto, r);
        EXPECT_EQ(r[0], 0) << e.texto.substr(0, 40);
        EXPECT_EQ(s.MensajeError, e.mensaje);
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.mensajes[0].texto, e.mensaje);
        EXPECT_EQ(ui.mensajes[0].botones, Botones::Aceptar);
    }
}

// "@" delimits a name, yet @N, @W, @R, @ROT and @RND stay the special variables
// beside variables and temporaries named with their letters (in every column list:
// the tables' axes, PONDERA, conditions, exports).
TEST_F(ListaPrueba, EspecialesJuntoAVariablesConSusLetras) {
    prueba::DefineVariable(s, 30, "n", 1);
    prueba::DefineVariable(s, 31, "W", 1);
    prueba::DefineVariable(s, 32, "r", 1);
    prueba::DefineVariable(s, 33, "Rot", 1);
    prueba::DeclaraTemporarias(s, {{"RND", 1}});
    EXPECT_EQ(Lee(1, "@N @w @R @ROT @rnd"), (std::vector<double>{-9998, -9997, -9999, -9999, -9996}));
    EXPECT_EQ(Lee(1, "n w r rot rnd"), (std::vector<double>{30, 31, 32, 33, 101}));
}

// Each value is told as the word that gave it was written (case and all): a
// number, a name, a word that names nothing, a mark, a range or a series for
// every value it gives; a blank mark between two words stands for the range
// the user wrote with blanks. A name with a blank joins words, so no word is paired.
TEST_F(ListaPrueba, ValoresComoSeEscribieron) {
    prueba::DefineVariable(s, 34, "mi var", 1);
    const struct {
        int modo;
        std::string texto;
        std::vector<std::string> escritos;
    } casos[] = {
        {1, "99999999999 1e300 1E400 -1e400", {"99999999999", "1e300", "1E400", "-1e400"}},
        {1, "P1 5 @N xyz 5T 1,2", {"P1", "5", "@N", "xyz", "5T", "1,2"}},
        {1, "5/9 9/7", {"5/9", "5/9", "5/9", "9/7", "9/7", "9/7"}},
        {1, "3*4 1=2 5|6", {"3", "*", "4", "1", "2", "5", "|", "6"}},
        {1, "- ? . 11 - 29 -", {"-", "?", ".", "11", "11 - 29", "29", "-"}},
        {1, "1/10/1e300 MARCAS", {"1/10/1e300", "MARCAS", "MARCAS", "MARCAS"}},
        {2, "1e3 X/Z 5/2", {"1e3", "X/Z", "X/Z", "X/Z", "5/2", "5/2", "5/2"}},
        {3, "1/10/4 x", {"1/10/4", "1/10/4", "1/10/4", "x"}},
        {1, "1e300 mi var", {"", ""}},
    };
    for (const auto& c : casos) {
        std::vector<double> valores;
        std::vector<std::string> escritos;
        LeeLista(s, c.modo, c.texto, valores, escritos);
        ASSERT_EQ(escritos.size(), valores.size()) << c.texto;
        EXPECT_EQ(std::vector<std::string>(escritos.begin() + 1, escritos.end()), c.escritos) << c.texto;
        EXPECT_EQ(escritos[0], "") << c.texto;
        // The values are those the list reads without the texts.
        EXPECT_EQ(std::vector<double>(valores.begin() + 1, valores.end()), Lee(c.modo, c.texto)) << c.texto;
    }
}

// The one test of a refused column: a whole 16-bit number that is a data
// column, a temporary or a special variable, by what the caller allows.
TEST_F(ListaPrueba, ColumnaDeLista) {
    const long n = s.Proyecto.NumColumnas;
    const auto D = VariablesLista::Datos, T = VariablesLista::ConTemporarias, E = VariablesLista::ConEspeciales;
    const struct {
        double valor;
        VariablesLista cuales;
        std::optional<int16_t> columna;
    } casos[] = {
        {1, D, 1}, {2.5, D, 2}, {3.5, D, 4}, {static_cast<double>(n), D, static_cast<int16_t>(n)},
        {0, E, std::nullopt}, {0.4, E, std::nullopt}, {-3, E, std::nullopt},
        {static_cast<double>(n + 1), D, std::nullopt}, {static_cast<double>(n + 1), T, static_cast<int16_t>(n + 1)},
        {static_cast<double>(n + 5), E, std::nullopt},
        {-9999, T, std::nullopt}, {-9999, E, -9999}, {-9996, E, -9996}, {-9995, E, std::nullopt},
        {ValorVacio, E, std::nullopt}, {ValorCualquiera, E, std::nullopt}, {40000, E, std::nullopt},
        {1e11, E, std::nullopt}, {std::numeric_limits<double>::infinity(), E, std::nullopt},
        {-std::numeric_limits<double>::infinity(), E, std::nullopt}, {std::nan(""), E, std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(ColumnaDeLista(s, c.valor, c.cuales), c.columna) << c.valor;
}

TEST_F(ListaPrueba, NombreSoloComoPalabraEntera) {
    std::string t = "P1 XP1 P1X P1.2 (P1)";
    ReemplazaNombre(t, "P1", "7", s.Ventana.DelimitadoresNombre);
    EXPECT_EQ(t, "7 XP1 P1X P1.2 (7)");
}

} // namespace listas_prueba
} // namespace orva
