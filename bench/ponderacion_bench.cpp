// Raking four groupings of 10, 8, 6 and 10 cells over 1,000,000 cases to
// convergence, from cells already assigned (the reading of the syntax is not
// timed here); the counters report the iterations and whether it converged.
// Then the whole weighting run (F1) over a project of the same cases: reading
// the group statements, raking, and committing every weight (the data file
// written aside and renamed in); the goal is one second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "cleaning/ponderacion.h"
#include "cleaning/rastrillo.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "project/estructura.h"
#include "sesion/sesion.h"

namespace {

using namespace orva;

constexpr int32_t Casos = 1'000'000;

// Categories drawn with uneven shares, the later groupings leaning on the first
// one, so that the groupings are not independent and the raking has work to do.
GruposPonderacion Genera() {
    const std::vector<int32_t> celdas{10, 8, 6, 10};
    GruposPonderacion g;
    for (int32_t n : celdas) {
        std::vector<float> metas(static_cast<size_t>(n) + 1, 0.0f);
        float total = 0;
        for (int32_t j = 1; j <= n; ++j) total += static_cast<float>(j % 3 + 1);
        for (int32_t j = 1; j <= n; ++j) metas[static_cast<size_t>(j)] = static_cast<float>(j % 3 + 1) * 100.0f / total;
        g.AgregaGrupo(metas);
    }
    g.PreparaCasos(Casos, static_cast<int32_t>(celdas.size()));
    std::mt19937 azar(2024);
    for (int32_t c = 0; c < Casos; ++c) {
        const auto primera = static_cast<int32_t>(azar() % 55);
        // 1 + 2 + ... + 10 = 55: cell j drawn with weight j.
        int32_t j = 1, acumulado = 1;
        while (acumulado <= primera) acumulado += ++j;
        g.Celda(c, 0) = static_cast<uint16_t>(j);
        for (size_t k = 1; k < celdas.size(); ++k) {
            const int32_t n = celdas[k];
            const auto sesgada = static_cast<int32_t>((azar() % 2 ? j : azar()) % static_cast<uint32_t>(n));
            // One case in ten falls in no cell of the last grouping (out of its scope).
            g.Celda(c, static_cast<int32_t>(k)) = k == 3 && azar() % 10 == 0 ? 0 : static_cast<uint16_t>(sesgada + 1);
        }
    }
    return g;
}

void BM_RastrillaCuatroVariables(benchmark::State& state) {
    const GruposPonderacion g = Genera();
    ResultadoRastrillo r;
    for (auto _ : state) {
        std::vector<float> pesos(static_cast<size_t>(Casos), 1.0f);
        r = Rastrilla(g, pesos, [] { return false; }, nullptr);
        benchmark::DoNotOptimize(pesos.data());
    }
    state.counters["iteraciones"] = static_cast<double>(r.Iteraciones);
    state.counters["convergio"] = r.Fin == FinRastrillo::Convergio ? 1 : 0;
    if (r.Fin != FinRastrillo::Convergio) state.SkipWithError("no convergió");
}
BENCHMARK(BM_RastrillaCuatroVariables)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same cases as a data file of 40 columns: the four groupings at columns 1 to 4 (code 10 as "0").
void BM_PonderarCompleto(benchmark::State& state) {
    const GruposPonderacion g = Genera();
    fs::path carpeta = ArchivoTemporalUnico(CarpetaTemporal(), "orva-bench-");
    fs::remove(carpeta);
    fs::create_directories(carpeta);
    const fs::path ruta = carpeta / "BENCHD.QDX";
    {
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        std::string r(44, ' ');
        for (int32_t c = 0; c < Casos; ++c) {
            for (int32_t k = 0; k < 4; ++k) {
                const uint16_t j = g.CeldaDeCaso[static_cast<size_t>(c) * 4 + static_cast<size_t>(k)];
                r[static_cast<size_t>(4 + k)] = j == 0 ? ' ' : static_cast<char>('0' + j % 10);
            }
            f.write(r.data(), static_cast<std::streamsize>(r.size()));
        }
    }
    // The header with the counts: the weights are committed with it.
    {
        std::string h(188, '\0');
        const float casos = Casos, columnas = 40;
        std::memcpy(h.data() + 129, &casos, 4);
        std::memcpy(h.data() + 133, &columnas, 4);
        std::ofstream f(carpeta / "BENCHT.QDX", std::ios::binary | std::ios::trunc);
        f.write(h.data(), static_cast<std::streamsize>(h.size()));
    }
    InteraccionGuion ui;
    Sesion s(ui);
    s.Proyecto.NumColumnas = 40;
    EstructuraVacia(s);
    if (!s.Proyecto.Cabecera.Abre(carpeta / "BENCHT.QDX", true).empty() || !s.Proyecto.Datos.Abre(ruta, true).empty()) {
        state.SkipWithError("no se pudo abrir el archivo de datos");
        return;
    }
    s.Proyecto.NumCasos = Casos;
    s.Ventana.ProcesoActual = 10;
    std::string sintaxis;
    for (int32_t k = 0; k < 4; ++k) {
        std::string celdas, metas;
        for (int32_t j = 1; j <= g.Celdas[static_cast<size_t>(k)]; ++j) {
            celdas += "(" + std::to_string(k + 1) + "=" + std::to_string(j) + ")";   // "0" reads as 10
            metas += " " + std::to_string(j % 3 + 1);
        }
        sintaxis += "Y " + celdas + ",E" + metas + "\r\n";
    }
    s.Ventana.Cajas[7].Text = sintaxis;
    for (auto _ : state) {
        ui.mensajes.clear();
        Ponderar(s);
    }
    if (!ui.mensajes.empty()) state.SkipWithError(ui.UltimoMensaje().c_str());
    // The stored weights read back: their sum and the worst margin, in percentage points.
    s.Proyecto.Datos.Cierra();
    {
        std::ifstream f(ruta, std::ios::binary);
        std::string r(44, ' ');
        double suma = 0;
        std::vector<double> celda(static_cast<size_t>(g.Base.back()), 0.0);
        for (int32_t c = 0; c < Casos && f.read(r.data(), 44); ++c) {
            float w;
            std::memcpy(&w, r.data(), 4);
            suma += w;
            for (size_t k = 0; k < 4; ++k)
                celda[static_cast<size_t>(g.Base[k]) + g.CeldaDeCaso[static_cast<size_t>(c) * 4 + k]] += w;
        }
        double peor = 0;
        for (size_t k = 0; k < 4; ++k) {
            double total = 0;
            for (int32_t j = 1; j <= g.Celdas[k]; ++j) total += celda[static_cast<size_t>(g.Base[k] + j)];
            for (int32_t j = 1; j <= g.Celdas[k]; ++j) {
                const size_t i = static_cast<size_t>(g.Base[k] + j);
                peor = std::max(peor, std::fabs(celda[i] * 100 / total - g.MetaCelda[i]));
            }
        }
        state.counters["suma_pesos"] = suma;
        state.counters["peor_margen"] = peor;
        if (std::fabs(suma - Casos) > 0.5 || peor >= 0.001) state.SkipWithError("los pesos no llegan a las metas");
    }
    s.Proyecto.Cabecera.Cierra();
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}
BENCHMARK(BM_PonderarCompleto)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
