// Raking four groupings of 10, 8, 6 and 10 cells over 1,000,000 cases to
// convergence, from cells already assigned (the reading of the syntax is not
// timed here); the counters report the iterations and whether it converged.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "cleaning/rastrillo.h"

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

} // namespace
