#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "tables/conteo.h"
#include "tables/ejes_prueba.h"
#include "tables/tabla_estadisticas.h"
#include "tables/tabla_texto.h"

using namespace orva;

namespace {

using prueba::Ausente;

// Eight cases counted for real (CuentaTabla) from hand-written element lists:
// X = TOTAL, Grupo 1 (cases 1-4), Grupo 2 (cases 5-8); Y = TOTAL and a numeric
// row "Edad" with the values 2 4 4 4 | 5 5 7 9. By hand:
//   TOTAL:   n 8, mean 5,   deviation 2,      min 2, max 9, sum 40, error 2/sqrt(8)
//   Grupo 1: n 4, mean 3.5, deviation 0.8660, min 2, max 4, sum 14
//   Grupo 2: n 4, mean 6.5, deviation 1.6583, min 5, max 9, sum 26
class Estadisticas : public prueba::ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.NumCasos = 8;
        s.Tablas.Universo.Pesos.assign(9, 1.0f);
        s.Tablas.OpcionesGenerales = "";
        prueba::EjeDeMascaras(s.Constructor.EjeX, {"11111111", "11110000", "00001111"});
        Etiquetas(s.Constructor.EjeX, {"TOTAL", "Grupo 1", "Grupo 2"});
        prueba::EjeDeMascaras(s.Constructor.EjeY, {"11111111", "11111111"});
        Etiquetas(s.Constructor.EjeY, {"TOTAL", "Edad @BMD"});
        Fila(s.Constructor.EjeY, 2, {2, 4, 4, 4, 5, 5, 7, 9});
    }
    static void Etiquetas(DatosEje& e, std::vector<std::string> n) {
        e.Neje = {""};
        e.Neje.insert(e.Neje.end(), n.begin(), n.end());
    }
    static void Fila(DatosEje& e, float duenio, std::vector<float> valores) {
        e.Weje.Redimensiona(1, static_cast<int32_t>(valores.size()));
        e.Weje(1, 0) = duenio;
        for (size_t p = 0; p < valores.size(); ++p) e.Weje(1, static_cast<int32_t>(p + 1)) = valores[p];
    }
    void Construye(const std::string& propiedades) {
        CuentaTabla(s);
        ASSERT_EQ(s.MensajeError, "");
        s.Tablas.PropiedadesTabla = propiedades;
        ConstruyeTabla(s);
    }
    const std::string& T(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(1, r, c); }
    const std::string& M(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(0, r, c); }
};

} // namespace

TEST_F(Estadisticas, CadaLineaDeBmdContraLoCalculadoAMano) {
    Construye(",AVH 1,BMD 12345678,DECM 2,IM -1");
    EXPECT_EQ(T(4, 1), "Edad Base\nMedia\nDesvio\nMínimo\nMáximo\nSumatoria\nTest vs. 0\nError");
    EXPECT_EQ(T(4, 2), "8\n5.00\n2.00\n2.00\n9.00\n40.00\n>99%\n0.71");
    EXPECT_EQ(T(4, 3), "4\n3.50\n0.87\n2.00\n4.00\n14.00\n>99%\n0.43");
    EXPECT_EQ(T(4, 4), "4\n6.50\n1.66\n5.00\n9.00\n26.00\n>99%\n0.83");
    EXPECT_EQ(M(4, 2), "*T3");
    // The rows of averages never count a numeric row.
    EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 5);
}

TEST_F(Estadisticas, PonderadaDivideEntreLosPesos) {
    // Weights 1 1 2 on the values 1 2 4 (Grupo 1 only): sum of weights 4, mean
    // 11/4, variance 37/4 - 2.75^2 = 1.6875; the error divides by the 3 cases.
    s.Proyecto.NumCasos = 3;
    s.Tablas.Universo.Pesos = {0, 1, 1, 2};
    prueba::EjeDeMascaras(s.Constructor.EjeX, {"111"});
    Etiquetas(s.Constructor.EjeX, {"TOTAL"});
    prueba::EjeDeMascaras(s.Constructor.EjeY, {"111", "111"});
    Etiquetas(s.Constructor.EjeY, {"TOTAL", "Edad"});
    Fila(s.Constructor.EjeY, 2, {1, 2, 4});
    Construye(",AVH 1,BMD 12368,DECM 2");
    EXPECT_EQ(T(4, 2), "4\n2.75\n1.30\n11.00\n0.75");
}

TEST_F(Estadisticas, SinValoresOSinVariacionDaNd) {
    // Grupo 1 has cases but no value; Grupo 2 holds 0 in every case.
    Fila(s.Constructor.EjeY, 2, {Ausente, Ausente, Ausente, Ausente, 0, 0, 0, 0});
    Construye(",AVH 1,BMD 12378,DECM 1");
    EXPECT_EQ(T(4, 3), "\nnd\nnd\nnd\nnd");   // the base 0 prints as nothing
    EXPECT_EQ(T(4, 4), "4\n0.0\n0.0\nnd\nnd");
    // A mean of 0 with spread: the test against 0 reaches no limit (an empty line).
    Fila(s.Constructor.EjeY, 2, {Ausente, Ausente, Ausente, Ausente, -1, 1, -1, 1});
    Construye(",AVH 1,BMD 27,DECM 1");
    EXPECT_EQ(T(4, 4), "0.0\n");
}

TEST_F(Estadisticas, TestContraCeroSegunSusTresLimites) {
    // Twelve values m - 1, m + 1 on the total: deviation 1, t = m * sqrt(12).
    s.Proyecto.NumCasos = 12;
    s.Tablas.Universo.Pesos.assign(13, 1.0f);
    prueba::EjeDeMascaras(s.Constructor.EjeX, {std::string(12, '1')});
    Etiquetas(s.Constructor.EjeX, {"TOTAL"});
    prueba::EjeDeMascaras(s.Constructor.EjeY, {std::string(12, '1'), std::string(12, '1')});
    Etiquetas(s.Constructor.EjeY, {"TOTAL", "Edad"});
    struct Caso {
        float m;
        const char* linea;
    } casos[] = {{0.4f, ""}, {0.5f, ">90%"}, {0.6f, ">95%"}, {0.75f, ">99%"}, {-0.75f, ">99%"}};
    for (const Caso& c : casos) {
        std::vector<float> v;
        for (int i = 0; i < 6; ++i) v.insert(v.end(), {c.m - 1, c.m + 1});
        Fila(s.Constructor.EjeY, 2, v);
        Construye(",AVH 1,BMD 7,DECM 1");
        EXPECT_EQ(T(4, 2), c.linea) << c.m;
    }
}

TEST(EstadisticasLimites, TestContraCeroCuentaTComoRealDeCuatroBytes) {
    // Four cases, mean 0.98, deviation 1: t = 0.98 * 2 = 1.96, which as a 4-byte
    // real is 1.96000004 and so passes the 95 % limit 1.96.
    Acumuladores c;
    c.Redimensiona(1, 2);
    c(1, 1, 1) = c(2, 1, 1) = 4;
    c(0, 1, 2) = 3;
    c(1, 1, 2) = c(2, 1, 2) = c(3, 1, 2) = 4;
    c(6, 1, 2) = 3.92;
    c(7, 1, 2) = 7.8416;
    EXPECT_EQ(LineasEstadistica(c, 1, 2, "7", "0.0", nullptr), ">95%\n");
}

TEST_F(Estadisticas, CorrelacionDeDosElementosNumericos) {
    // X numeric 1 2 3 4, Y numeric 1 3 2 4: covariance 1, variances 1.25: r = 0.8.
    s.Proyecto.NumCasos = 4;
    s.Tablas.Universo.Pesos.assign(5, 1.0f);
    prueba::EjeDeMascaras(s.Constructor.EjeX, {"1111", "1111"});
    Etiquetas(s.Constructor.EjeX, {"TOTAL", "Precio"});
    Fila(s.Constructor.EjeX, 2, {1, 2, 3, 4});
    prueba::EjeDeMascaras(s.Constructor.EjeY, {"1111", "1111"});
    Etiquetas(s.Constructor.EjeY, {"TOTAL", "Calidad"});
    Fila(s.Constructor.EjeY, 2, {1, 3, 2, 4});
    Construye(",AVH 1,BMD 123,DECM 2");
    EXPECT_EQ(T(4, 3), "4\n0.80");   // base, then the correlation alone
    EXPECT_EQ(M(4, 3), "*T4");
    EXPECT_EQ(T(3, 3), "4\n2.50\n1.12");   // the base row: kind 2, X's statistics
    // Values that do not vary have no correlation.
    Fila(s.Constructor.EjeY, 2, {2, 2, 2, 2});
    Construye(",AVH 1,BMD 2,DECM 2");
    EXPECT_EQ(T(4, 3), "nd");
}

// A multiple question: base 10 / 4 / 6; A 5 2 3, B 4 2 2, C 3 1 2 (12, 5 and 7
// mentions). Average mentions 1.2, 1.25, 1.17; average percentages 40, 41.67, 38.89.
class FilasPromedio : public prueba::ConSesion {
protected:
    void SetUp() override {
        s.Tablas.OpcionesGenerales = "";
        Eje(s.Constructor.EjeX, {"TOTAL", "SEXO", "Hombre", "Mujer"}, {"+", "T", "", ""});
        Eje(s.Constructor.EjeY, {"TOTAL", "P1", "A", "B", "C"}, {"+", "T", "", "", ""});
        Cuenta({{10, 0, 4, 6}, {0, 0, 0, 0}, {5, 0, 2, 3}, {4, 0, 2, 2}, {3, 0, 1, 2}});
    }
    static void Eje(DatosEje& e, std::vector<std::string> n, std::vector<std::string> f) {
        prueba::EjeDeEtiquetas(e, n, f);
    }
    void Cuenta(const std::vector<std::vector<double>>& n) { prueba::LlenaCasilleros(s.Tablas.Cuadro.Casilleros, n); }
    const std::string& T(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(1, r, c); }
    void Construye(const std::string& propiedades) {
        s.Tablas.PropiedadesTabla = propiedades;
        ConstruyeTabla(s);
    }
};

TEST_F(FilasPromedio, MencionesYPorcentajes) {
    Construye(",AVH 12,DECP 1,IM -1");
    const CuadroCalculado& q = s.Tablas.Cuadro;
    ASSERT_EQ(q.FilasCuadro, 10);
    EXPECT_EQ(T(8, 0), "M");
    EXPECT_EQ(T(8, 1), "Promedio de menciones no resaltadas");
    EXPECT_EQ(T(8, 2), "1.2");
    EXPECT_EQ(T(8, 3), "1.25");
    EXPECT_EQ(T(8, 4), "1.17");
    EXPECT_EQ(q.CeldasCuadro(0, 8, 2), "");   // texts without cell markers
    EXPECT_EQ(T(9, 0), "M");
    EXPECT_EQ(T(9, 1), "Promedio de porcentajes no resaltados");
    EXPECT_EQ(T(9, 2), "40.");
    EXPECT_EQ(T(9, 3), "41.67");
    EXPECT_EQ(T(9, 4), "38.89");
}

TEST_F(FilasPromedio, CuandoSeEscriben) {
    Construye(",AVH 1,IM -1");   // no column percentages: only the mentions
    EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 9);
    Construye(",AVH 12,IM -1,PM 0");
    EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 8);
    // Single answers covering the base: no rows; hiding a category with IM brings them back.
    Cuenta({{10, 0, 4, 6}, {0, 0, 0, 0}, {5, 0, 2, 3}, {4, 0, 2, 2}, {1, 0, 0, 1}});
    Construye(",AVH 12,IM -1");
    EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 8);
    Construye(",AVH 12,IM 10");
    EXPECT_EQ(s.Tablas.Cuadro.FilasCuadro, 9);
    EXPECT_EQ(T(7, 2), ".9");
    // A net is not a counted row.
    s.Constructor.EjeY.Neje[5] = "@NETO C";
    Construye(",AVH 1,IM -1");
    EXPECT_EQ(T(8, 2), ".9");
}

TEST_F(FilasPromedio, ColumnaSinBaseQuedaVacia) {
    Cuenta({{10, 0, 0, 10}, {0, 0, 0, 0}, {5, 0, 0, 5}, {4, 0, 0, 4}, {3, 0, 0, 3}});
    Construye(",AVH 12,IM -1");
    EXPECT_EQ(T(8, 2), "1.2");
    EXPECT_EQ(T(8, 3), "");
    EXPECT_EQ(T(9, 3), "");
    EXPECT_EQ(T(9, 4), "40.");
}
