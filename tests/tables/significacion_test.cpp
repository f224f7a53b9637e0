#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "tables/ejes_prueba.h"
#include "tables/tabla_estadisticas.h"
#include "tables/tabla_texto.h"

using namespace orva;

namespace {

// Counted tables written by hand. The banner holds TOTAL and a variable SEXO
// with Hombre and Mujer; the stub TOTAL, P1 and its categories. The general
// options are the defaults of the tables syntax (BASETEST 30).
class Significacion : public prueba::ConSesion {
protected:
    void SetUp() override {
        Eje(s.Constructor.EjeX, {"TOTAL", "SEXO", "Hombre", "Mujer"}, {"+", "T", "", ""});
        Eje(s.Constructor.EjeY, {"TOTAL", "P1", "A", "B"}, {"+", "T", "", ""});
        // 60 % against 40 % on bases of 100 and 100: z = 0.2 / sqrt(0.25 * 0.02) = 2.828.
        Cuenta({{200, 0, 100, 100}, {0, 0, 0, 0}, {100, 0, 60, 40}, {100, 0, 40, 60}});
    }
    static void Eje(DatosEje& e, std::vector<std::string> n, std::vector<std::string> f) {
        prueba::EjeDeEtiquetas(e, n, f);
    }
    void Cuenta(const std::vector<std::vector<double>>& n) { prueba::LlenaCasilleros(s.Tablas.Cuadro.Casilleros, n); }
    // A statistic cell of the Y element y with n cases of mean m and variance v.
    void Medias(int32_t x, int32_t y, double n, double m, double v) {
        Acumuladores& c = s.Tablas.Cuadro.Casilleros;
        c(0, x, y) = 3;
        c(1, x, y) = c(2, x, y) = c(3, x, y) = n;
        c(6, x, y) = n * m;
        c(7, x, y) = n * (v + m * m);
    }
    const std::string& T(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(1, r, c); }
    const std::string& M(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(0, r, c); }
    void Construye(const std::string& propiedades) {
        s.Tablas.PropiedadesTabla = propiedades;
        ConstruyeTabla(s);
    }
};

} // namespace

TEST_F(Significacion, SeleccionDelTest) {
    struct Caso {
        const char* test;
        int16_t modo;
        int32_t niveles;
        bool direccional;
    } casos[] = {
        {"1 ", 1, 909599, false},   {"1909599", 1, 909599, false}, {"1809095", 1, 809095, false},
        {"2", 2, 9599, false},      {"29599 ", 2, 9599, false},    {"2d", 2, 9599, true},
        {"D 29095", 2, 9095, true}, {"28090", 2, 8090, false},     {"3", 0, 0, false},
        {"0", 0, 0, false},         {"", 0, 0, false},
    };
    for (const Caso& c : casos) {
        PruebasSignificacion p = SeleccionaTest(c.test);
        EXPECT_EQ(p.Modo, c.modo) << c.test;
        EXPECT_EQ(p.Niveles, c.niveles) << c.test;
        EXPECT_EQ(p.Direccional, c.direccional) << c.test;
    }
    EXPECT_DOUBLE_EQ(SeleccionaTest("2D").Criticos.z99, 2.326347874);
    EXPECT_DOUBLE_EQ(SeleccionaTest("2").Criticos.z99, 2.575829304);
}

TEST_F(Significacion, TestZDeProporcionesYDeMedias) {
    s.Tablas.Cuadro.BaseMinimaTest = 30;
    EXPECT_NEAR(TestZ(s, 3, 4, 3), 2.8284, 1e-4);
    EXPECT_NEAR(TestZ(s, 4, 3, 3), -2.8284, 1e-4);
    EXPECT_NEAR(TestZ(s, 3, -1, 3), 2.8284, 1e-4);   // the rest of the total is Mujer
    EXPECT_EQ(TestZ(s, 3, 3, 3), -1);                // equal proportions: not testable
    s.Tablas.Cuadro.BaseMinimaTest = 101;
    EXPECT_EQ(TestZ(s, 3, 4, 3), -1);

    // Means 10 and 9, variances 4, 50 cases each: z = 1 / sqrt(4/50 + 4/50) = 2.5.
    s.Tablas.Cuadro.BaseMinimaTest = 30;
    Medias(3, 3, 50, 10, 4);
    Medias(4, 3, 50, 9, 4);
    Medias(1, 3, 100, 9.5, 4.25);   // the two together
    EXPECT_NEAR(TestZ(s, 3, 4, 3), 2.5, 1e-5);
    EXPECT_NEAR(TestZ(s, 3, -1, 3), 2.5, 1e-4);
    Medias(4, 3, 50, 10, 9);
    EXPECT_EQ(TestZ(s, 3, 4, 3), 0);   // equal means, whatever the variances
    // No spread in either group: as significant as it gets, towards the larger mean.
    Medias(3, 3, 50, 10, 0);
    Medias(4, 3, 50, 9, 0);
    EXPECT_EQ(TestZ(s, 3, 4, 3), 999);
    EXPECT_EQ(TestZ(s, 4, 3, 3), -999);
    Medias(4, 3, 20, 9, 4);
    EXPECT_EQ(TestZ(s, 3, 4, 3), -1);   // 20 cases, below the minimum base
}

TEST_F(Significacion, EntreColumnasLetrasMarcasYNota) {
    Construye(",AVH 2,DECP 0,TEST 2");
    EXPECT_EQ(s.Tablas.Cuadro.ModoTest, 2);
    EXPECT_EQ(T(2, 3), "(a)\nHombre");
    EXPECT_EQ(T(2, 4), "(b)\nMujer");
    EXPECT_EQ(T(2, 2), "TOTAL");
    EXPECT_EQ(T(5, 3), "60.\nB");   // Hombre exceeds Mujer at 99 %
    EXPECT_EQ(M(5, 3), "*T1*DF");
    EXPECT_EQ(T(5, 4), "40.\n");    // an empty line of letters
    EXPECT_EQ(M(5, 4), "*T1");
    EXPECT_EQ(T(6, 4), "60.\nA");
    EXPECT_EQ(T(3, 3), "100\n100.");   // the base row gets no letters
    EXPECT_EQ(T(7, 0), "TD");
    EXPECT_EQ(T(7, 1), "Test entre columnas  ABC=99 abc=95\nBase Minima =30");
    EXPECT_EQ(T(7, 2), T(7, 1));
    EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 8);

    Construye(",AVH 2,DECP 0,TEST 2,NOTAS 0");
    EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 7);
}

TEST_F(Significacion, NivelesYDireccional) {
    // 59 % against 41 %: z = 2.546, between the two-sided 95 % and 99 % values
    // and above the directional 99 % value.
    Cuenta({{200, 0, 100, 100}, {0, 0, 0, 0}, {100, 0, 59, 41}, {100, 0, 41, 59}});
    struct Caso {
        const char* opciones;
        const char* celda;
    } casos[] = {
        {",TEST 2", "59.\nb"},  {",TEST 2D", "59.\nB"}, {",TEST 29095", "59.\nB"},
        {",TEST 1", "59. b"},   {",TEST 1809095", "59. a"}, {",TEST 3", "59."},
        {",TEST 2,BASETEST 100", "59.\nb"}, {",TEST 2,BASETEST 101", "59.\n"},
    };
    for (const Caso& c : casos) {
        Construye(std::string(",AVH 2,DECP 0") + c.opciones);
        EXPECT_EQ(T(5, 3), c.celda) << c.opciones;
    }
    Construye(",AVH 2,DECP 0,TEST 2D");
    EXPECT_EQ(T(7, 1), "Test entre columnas (Direccional)   ABC=99 abc=95\nBase Minima =30");
    // 55 % against 45 %: z = 1.414, only the 80 % level of 28090 (lower case).
    Cuenta({{200, 0, 100, 100}, {0, 0, 0, 0}, {100, 0, 55, 45}, {100, 0, 45, 55}});
    Construye(",AVH 2,DECP 0,TEST 28090");
    EXPECT_EQ(T(5, 3), "55.\nb");
    EXPECT_EQ(M(5, 3), "*T1");   // lower case is not highlighted
}

TEST_F(Significacion, ContraElRestoDeLaMuestra) {
    Construye(",AVH 12,DECP 0,TEST 1");
    EXPECT_EQ(s.Tablas.Cuadro.ModoTest, 1);
    EXPECT_EQ(T(5, 3), "60\n60. a");
    EXPECT_EQ(T(5, 4), "40\n40. a");
    EXPECT_EQ(M(5, 4), "*T1*DF");
    EXPECT_EQ(T(5, 2), "100\n50.");   // the total column is never tested
    EXPECT_EQ(T(2, 3), "Hombre");     // no letters in the headers
    EXPECT_EQ(T(7, 1), "Test vs complemento  a=99 b=95 c=90\nBase Minima =30");
    // Without column percentages there is no mark, but the cell is still highlighted.
    Construye(",AVH 1,TEST 1");
    EXPECT_EQ(T(5, 3), "60");
    EXPECT_EQ(M(5, 3), "*T1*DF");
    // A mark on the mean of a statistic cell.
    Medias(3, 3, 50, 10, 4);
    Medias(4, 3, 50, 9, 4);
    Medias(1, 3, 100, 9.5, 4.25);
    Construye(",AVH 2,DECP 0,BMD 2,DECM 1,TEST 1");
    EXPECT_EQ(T(5, 3), "10.0 b");   // z 2.5: 95 %
    EXPECT_EQ(M(5, 3), "*T3*DF");
}

TEST_F(Significacion, LimiteDeVeintiseisLetrasYGruposDeUnaColumna) {
    // TOTAL, a title with one column, then a title with 27 columns.
    std::vector<std::string> n{"TOTAL", "ZONA", "Norte", "MARCA"}, f{"+", "T", "", "T"};
    std::vector<double> base{2700, 100, 0};
    for (int i = 1; i <= 27; ++i) {
        n.push_back("M" + std::to_string(i));
        f.push_back("");
        base.push_back(100);
    }
    base.insert(base.begin() + 1, 0);   // the ZONA title
    Eje(s.Constructor.EjeX, n, f);
    std::vector<double> fila(base.size());
    // Every column holds 50 %, but the 26th and the 27th hold 90 %.
    for (size_t j = 0; j < base.size(); ++j) fila[j] = base[j] / 2;
    fila[base.size() - 2] = fila[base.size() - 1] = 90;
    Cuenta({base, std::vector<double>(base.size()), fila, fila});
    Construye(",AVH 2,DECP 0,TEST 2");
    EXPECT_EQ(T(2, 3), " \nNorte");   // a group of one column before a title loses its letter
    EXPECT_EQ(T(2, 4), "(a)\nM1");
    EXPECT_EQ(T(2, 29), "(z)\nM26");
    EXPECT_EQ(T(2, 30), " \nM27");
    // M26 exceeds every other lettered column; M27, without a letter, neither tests nor is named.
    EXPECT_EQ(T(5, 29), "90.\nABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(T(5, 30), "90.\n");
    EXPECT_EQ(T(5, 4), "50.\n");

    // The last group keeps a single letter.
    Eje(s.Constructor.EjeX, {"TOTAL", "SEXO", "Hombre"}, {"+", "T", ""});
    Cuenta({{100, 0, 100}, {0, 0, 0}, {50, 0, 50}, {50, 0, 50}});
    Construye(",AVH 2,DECP 0,TEST 2");
    EXPECT_EQ(T(2, 3), "(a)\nHombre");
}

TEST_F(Significacion, FilaDeValoresZ) {
    // Categories 1 and 2 (Y elements 3 and 4): 60 % and 40 % of 100 cases:
    // z = 10 * 0.2 / sqrt(0.24 + 0.24 + 0.48) = 2.041.
    Cuenta({{100, 0, 50, 50}, {0, 0, 0, 0}, {60, 0, 25, 35}, {40, 0, 25, 15}});
    s.Constructor.EjeY.Peje = " ,TESTC 1 2";
    Construye(",AVH 2,DECP 0,NOTAS 0");
    ASSERT_EQ(s.Tablas.Cuadro.FilasCuadro, 8);
    EXPECT_EQ(T(7, 0), "M");
    EXPECT_EQ(T(7, 1), "Valor de Z para %[A] vs %[B]");
    EXPECT_EQ(T(7, 2), " 2.041");
    EXPECT_EQ(T(7, 3), " .");   // the same weighted count in both: z = 0
    EXPECT_EQ(T(7, 4), " 3.086");
    Cuenta({{1000, 0, 50, 950}, {0, 0, 0, 0}, {900, 0, 25, 875}, {100, 0, 25, 75}});
    Construye(",AVH 2,DECP 0");
    EXPECT_EQ(T(7, 2), " >10");
    // One number, or a category beyond the axis: no row.
    for (const char* testc : {" ,TESTC 5", " ,TESTC 1 3"}) {
        s.Constructor.EjeY.Peje = testc;
        Construye(",AVH 2,DECP 0");
        EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 7) << testc;
    }
    // Only the Y axis text is read.
    s.Constructor.EjeY.Peje = "";
    Construye(",AVH 2,DECP 0,TESTC 1 2");
    EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 7);
}
