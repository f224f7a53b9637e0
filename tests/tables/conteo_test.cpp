#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "platform/fallas.h"
#include "platform/hilos.h"
#include "tables/conteo.h"
#include "tables/ejes_prueba.h"
#include "tables/mascara_prueba.h"

using namespace orva;

namespace {

using prueba::Ausente;

// Six cases; element lists written by hand with their masks, so that every
// count below is known by construction.
class Conteo : public prueba::ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.NumCasos = 6;
        s.Tablas.Universo.Pesos.assign(7, 1.0f);
        Eje(s.Constructor.EjeX, {"111111", "110000", "001111"});
        Eje(s.Constructor.EjeY, {"111111", "000000", "101010", "010101"});
    }
    static void Eje(DatosEje& e, const std::vector<std::string>& mascaras) { prueba::EjeDeMascaras(e, mascaras); }
    // One numeric row with its owner and one value per position.
    static void Fila(DatosEje& e, float duenio, std::vector<float> valores) {
        e.Weje.Redimensiona(1, static_cast<int32_t>(valores.size()));
        e.Weje(1, 0) = duenio;
        for (size_t p = 0; p < valores.size(); ++p) e.Weje(1, static_cast<int32_t>(p + 1)) = valores[p];
    }
    double C(int k, int x, int y) { return s.Tablas.Cuadro.Casilleros(k, x, y); }
    void Filtro(std::vector<std::string> titulos, std::vector<std::string> mascaras) {
        s.Tablas.Filtros.TitulosFiltro = titulos;
        s.Tablas.Filtros.MascarasFiltro = mascaras;
    }
};

} // namespace

TEST_F(Conteo, SinPonderarCadaCeldaCuentaSusCasos) {
    CuentaTabla(s);
    ASSERT_EQ(s.MensajeError, "");
    struct Caso { int x, y; double n; } casos[] = {
        {1, 1, 6}, {1, 2, 0}, {1, 3, 3}, {1, 4, 3}, {2, 1, 2}, {2, 3, 1}, {2, 4, 1},
        {3, 1, 4}, {3, 3, 2}, {3, 4, 2}};
    for (const Caso& c : casos) {
        EXPECT_EQ(C(1, c.x, c.y), c.n) << c.x << "," << c.y;
        EXPECT_EQ(C(2, c.x, c.y), c.n) << c.x << "," << c.y;
        EXPECT_EQ(C(0, c.x, c.y), 1);
    }
    EXPECT_EQ(ui.paneles[3], "Preparado");
}

TEST_F(Conteo, PonderadoSumaLosPesos) {
    s.Tablas.Universo.Pesos = {0, 1, 2, 3, 4, 5, 6};
    CuentaTabla(s);
    EXPECT_EQ(C(1, 1, 1), 6);
    EXPECT_EQ(C(2, 1, 1), 21);
    EXPECT_EQ(C(2, 3, 3), 3 + 5);
    EXPECT_EQ(C(2, 3, 4), 4 + 6);
    EXPECT_EQ(C(2, 2, 4), 2);
}

TEST_F(Conteo, TotalSoloSeEstiraAlUniversoRotado) {
    Eje(s.Constructor.EjeX, {"111111"});
    // Three rotations: element 2 holds case 1 in every block, element 3 case 2 in block 3 only.
    Eje(s.Constructor.EjeY, {std::string(18, '1'), "100000100000100000", "000000000000010000"});
    CuentaTabla(s);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeX.Meje[1], std::string(18, '1'));
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 18);
    EXPECT_EQ(C(1, 1, 1), 18);
    EXPECT_EQ(C(1, 1, 2), 3);
    EXPECT_EQ(C(1, 1, 3), 1);
}

TEST_F(Conteo, UniversosIncompatibles) {
    struct Caso {
        size_t x, y;                     // mask lengths of the axes
        std::vector<std::string> filtros;
        const char* error;
        bool caja;
    } casos[] = {
        {12, 18, {""}, "Universos incompatibles 0", false},
        {12, 12, {std::string(18, '1')}, "Universos incompatibles 1", false},
        {6, 6, {std::string(7, '1'), std::string(18, '1')}, "Universos incompatibles 3", true},
        {6, 6, {std::string(7, '1')}, "", false},   // the longest mask sets the universe
        {6, 6, {std::string(6, '1'), std::string(18, '1')}, "", false},
        {12, 12, {std::string(6, '1')}, "", false},
    };
    for (const Caso& c : casos) {
        s.MensajeError.clear();
        ui.mensajes.clear();
        s.Tablas.Cuadro.Casilleros.Redimensiona(0, 0);
        Eje(s.Constructor.EjeX, {std::string(c.x, '1'), std::string(c.x, '0')});
        Eje(s.Constructor.EjeY, {std::string(c.y, '1'), std::string(c.y, '0')});
        Filtro(std::vector<std::string>(c.filtros.size(), "f"), c.filtros);
        CuentaTabla(s);
        EXPECT_EQ(s.MensajeError, c.error) << c.x << " " << c.y;
        EXPECT_EQ(ui.UltimoMensaje(), c.caja ? c.error : "") << c.x << " " << c.y;
        // A refused count leaves the previous accumulators alone.
        if (*c.error) {
            EXPECT_EQ(s.Tablas.Cuadro.Casilleros.nX, 0);
        }
    }
}

TEST_F(Conteo, FiltrosDeLaPila) {
    // Slot 0 keeps cases 1-4, slot 1 cases 2-6: together 2-4. An untitled slot is ignored.
    Filtro({"Uno", "Dos", ""}, {"111100", "011111", "000000"});
    CuentaTabla(s);
    EXPECT_EQ(C(1, 1, 1), 3);
    EXPECT_EQ(C(1, 3, 3), 1);   // case 3

    // A filter over three rotation blocks on unrotated axes: each case counts per block it passes.
    Filtro({"Rot"}, {"111111" "100000" "110000"});
    CuentaTabla(s);
    EXPECT_EQ(s.Tablas.Universo.LargoUniverso, 18);
    EXPECT_EQ(C(1, 1, 1), 6 + 1 + 2);
    EXPECT_EQ(C(1, 2, 4), 1 + 0 + 1);   // case 2 passes blocks 1 and 3

    // An untitled mask still widens the universe.
    Filtro({""}, {std::string(12, '0')});
    CuentaTabla(s);
    EXPECT_EQ(C(1, 1, 1), 12);

    // A titled slot without a mask filters nothing.
    Filtro({"Vacío"}, {""});
    CuentaTabla(s);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(C(1, 1, 1), 6);
}

TEST_F(Conteo, FilaDePesoDelEje) {
    Fila(s.Constructor.EjeX, -1, {2, 2, Ausente, 0.5f, 1, 1});
    Fila(s.Constructor.EjeY, 0, {});   // not a weight row: owner 0, no values
    s.Constructor.EjeY.Weje = {};
    CuentaTabla(s);
    EXPECT_EQ(C(1, 1, 1), 6);
    EXPECT_DOUBLE_EQ(C(2, 1, 1), 6.5);
    EXPECT_EQ(C(1, 3, 3), 2);          // cases 3 and 5
    EXPECT_DOUBLE_EQ(C(2, 3, 3), 1);   // the absent value weighs 0
    EXPECT_EQ(C(0, 1, 1), 1);          // a weight row serves no element

    // A weight row of the Y axis replaces that of the X axis.
    Fila(s.Constructor.EjeY, -1, {3, 3, 3, 3, 3, 3});
    CuentaTabla(s);
    EXPECT_DOUBLE_EQ(C(2, 1, 1), 18);
}

TEST_F(Conteo, FilasNumericas) {
    // Element 3 of X has the values; the plain Y axis makes kind 2 cells.
    Fila(s.Constructor.EjeX, 3, {0, 0, 7, Ausente, -2, 4});
    s.Tablas.Universo.Pesos = {0, 1, 1, 1, 1, 2, 1};
    CuentaTabla(s);
    EXPECT_EQ(C(0, 3, 1), 2);
    EXPECT_EQ(C(0, 2, 1), 1);
    EXPECT_EQ(C(1, 3, 1), 4);
    EXPECT_EQ(C(3, 3, 1), 1 + 2 + 1);            // cases 3, 5 (weight 2), 6
    EXPECT_EQ(C(4, 3, 1), 7 - 4 + 4);
    EXPECT_EQ(C(5, 3, 1), 49 + 8 + 16);
    EXPECT_EQ(C(9, 3, 1), -2);
    EXPECT_EQ(C(10, 3, 1), 7);
    EXPECT_EQ(C(6, 3, 1), 0);
    EXPECT_EQ(C(8, 3, 1), 0);
    EXPECT_EQ(C(9, 3, 3), -2);                   // cases 3 and 5
    EXPECT_EQ(C(10, 3, 3), 7);

    // Both axes numeric: kind 4, the cross sums, pairs with an absent value left out.
    Fila(s.Constructor.EjeY, 0, {1, 1, 2, 2, 3, Ausente});
    CuentaTabla(s);
    EXPECT_EQ(C(0, 3, 3), 4);
    EXPECT_EQ(C(0, 1, 3), 3);
    EXPECT_EQ(C(3, 3, 1), 1 + 2);                // cases 3 and 5
    EXPECT_EQ(C(6, 3, 1), 2 + 3 * 2);
    EXPECT_EQ(C(7, 3, 1), 4 + 9 * 2);
    EXPECT_EQ(C(8, 3, 1), 7 * 2 + (-2) * 3 * 2);
    EXPECT_EQ(C(3, 1, 3), 1 + 1 + 2);            // kind 3 on the total column: cases 1, 3, 5
    EXPECT_EQ(C(9, 1, 3), 1);
    EXPECT_EQ(C(10, 1, 3), 3);
}

TEST_F(Conteo, SinCasosYConError) {
    s.Proyecto.NumCasos = 0;
    Eje(s.Constructor.EjeX, {"", ""});
    Eje(s.Constructor.EjeY, {""});
    CuentaTabla(s);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(C(0, 2, 1), 1);
    EXPECT_EQ(C(1, 1, 1), 0);

    s.MensajeError = "Error";
    Eje(s.Constructor.EjeX, {"111111"});
    CuentaTabla(s);
    EXPECT_EQ(s.Tablas.Cuadro.Casilleros.nX, 2);
}

// A table of plain categories over several ranges of cases is counted in
// parallel: every thread count gives the same cells, weighted sums included (the
// float additions add up in one order whatever the threads), with one rotation
// and with two, and the counts are those of a plain loop over the cases.
TEST_F(Conteo, ElConteoEnParaleloNoDependeDeLosHilos) {
    constexpr size_t casos = 3 * 65536 + 1000;
    uint32_t azar = 7;
    auto siguiente = [&azar] { return (azar = azar * 1664525u + 1013904223u) >> 8; };
    for (size_t rotaciones : {1, 2}) {
        const size_t largo = casos * rotaciones;
        std::vector<std::string> x(4, std::string(largo, '0')), y(3, std::string(largo, '0'));
        x[0].assign(largo, '1');
        y[0].assign(largo, '1');
        std::vector<float> pesos(casos + 1, 0.0f);
        for (size_t c = 1; c <= casos; ++c) pesos[c] = static_cast<float>(siguiente() % 1000) / 7.0f;
        // Each position in one X category (or none) and one Y category.
        for (size_t p = 0; p < largo; ++p) {
            if (const uint32_t k = siguiente() % 4; k < 3) x[1 + k][p] = '1';
            y[1 + siguiente() % 2][p] = '1';
        }
        std::vector<Acumuladores> resultados;
        for (unsigned hilos : {1u, 2u, 3u, 8u}) {
            s.Proyecto.NumCasos = static_cast<float>(casos);
            s.Tablas.Universo.Pesos.assign(pesos.begin(), pesos.end());
            Eje(s.Constructor.EjeX, x);
            Eje(s.Constructor.EjeY, y);
            CuentaTabla(s, hilos);
            ASSERT_EQ(s.MensajeError, "");
            resultados.push_back(s.Tablas.Cuadro.Casilleros);
        }
        for (size_t r = 1; r < resultados.size(); ++r)
            EXPECT_EQ(resultados[r].Valores, resultados[0].Valores) << rotaciones << " rotaciones, prueba " << r;
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 3; ++j) {
                double n = 0;
                for (size_t p = 0; p < largo; ++p) n += x[i - 1][p] == '1' && y[j - 1][p] == '1';
                EXPECT_EQ(resultados[0].Celda(i, j)[1], n) << i << "," << j;
            }
        }
    }
}

namespace {

// Four ranges of cases, every position in the table's first cells, weights of
// their own: a count that takes threads when it may.
void CuatroRangos(Sesion& s) {
    constexpr size_t casos = 3 * 65536 + 1000;
    s.Proyecto.NumCasos = static_cast<float>(casos);
    s.Tablas.Universo.Pesos.assign(casos + 1, 0.0f);
    for (size_t c = 1; c <= casos; ++c) s.Tablas.Universo.Pesos[c] = static_cast<float>(c % 13) / 3.0f;
    std::string x(casos, '0'), y(casos, '0');
    for (size_t p = 0; p < casos; p += 3) x[p] = '1';
    for (size_t p = 0; p < casos; p += 2) y[p] = '1';
    prueba::EjeDeMascaras(s.Constructor.EjeX, {std::string(casos, '1'), x});
    prueba::EjeDeMascaras(s.Constructor.EjeY, {std::string(casos, '1'), y});
}

} // namespace

// As many threads as the processors the process may use (taskset, a container's
// cpuset), whatever the machine has: one processor counts alone, two count two
// ranges at a time (one of them in a thread of its own).
TEST_F(Conteo, LosHilosSiguenLosProcesadoresPermitidos) {
    CuatroRangos(s);
    struct Caso {
        unsigned procesadores;
        int hilos;
    } casos[] = {{1, 0}, {2, 2}};
    for (const Caso& c : casos) {
        prueba::MascaraReducida mascara(c.procesadores);
        if (mascara.Cuantos() < c.procesadores) continue;
        EXPECT_EQ(ProcesadoresDisponibles(), c.procesadores);
        PlanFallas plan;
        InyeccionFallas inyeccion(plan);
        CuentaTabla(s);
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_EQ(plan.hilosArrancados, c.hilos) << c.procesadores << " procesadores";
    }
}

// A thread that cannot be started (memory run out) leaves its ranges to the
// count itself: the same cells, and the program goes on.
TEST_F(Conteo, UnHiloQueNoArrancaDejaSuTrabajoAlConteo) {
    CuatroRangos(s);
    CuentaTabla(s, 1);
    const Acumuladores solo = s.Tablas.Cuadro.Casilleros;
    EXPECT_EQ(solo.Celda(2, 2)[1], static_cast<double>((3 * 65536 + 1000 + 5) / 6));
    for (int falla : {0, 1, 2}) {
        PlanFallas plan;
        plan.hilosHastaFalla = falla;
        InyeccionFallas inyeccion(plan);
        CuentaTabla(s, 4);
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_EQ(plan.hilosArrancados, falla);
        EXPECT_EQ(s.Tablas.Cuadro.Casilleros.Valores, solo.Valores) << "falla en el hilo " << falla + 1;
    }
}
