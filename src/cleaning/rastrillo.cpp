#include "cleaning/rastrillo.h"

#include <cmath>

namespace orva {

namespace {

// The nearest 4-byte real to 0.001, in percentage points.
constexpr float kTolerancia = 0.001f;

// The weighted total of every cell (cell 0 collects the cases in no cell), in case order.
void SumaCeldas(const GruposPonderacion& p, const std::vector<float>& pesos, std::vector<double>& suma) {
    std::fill(suma.begin(), suma.end(), 0.0);
    const size_t G = static_cast<size_t>(p.G);
    std::vector<const float*> factor(G, nullptr);
    for (size_t k = 0; k < G; ++k)
        if (!p.FactorGrupo[k].empty()) factor[k] = p.FactorGrupo[k].data();
    const uint16_t* celda = p.CeldaDeCaso.data();
    const int32_t* base = p.Base.data();
    double* s = suma.data();
    for (size_t c = 0; c < static_cast<size_t>(p.Casos); ++c, celda += G) {
        const double w = pesos[c];
        for (size_t k = 0; k < G; ++k) s[base[k] + celda[k]] += factor[k] ? factor[k][c] * w : w;
    }
}

// Each cell's total becomes its percentage of the grouping (kept as totals when the grouping weighs nothing).
void Porcentajes(const GruposPonderacion& p, std::vector<double>& suma) {
    for (int32_t k = 0; k < p.G; ++k) {
        double* s = suma.data() + p.Base[static_cast<size_t>(k)];
        const int32_t n = p.Celdas[static_cast<size_t>(k)];
        double total = 0;
        for (int32_t j = 1; j <= n; ++j) total += s[j];
        if (total > 0)
            for (int32_t j = 1; j <= n; ++j) s[j] = s[j] * 100.0 / total;
    }
}

// True when every cell is within the tolerance; `diferencia` is the last difference compared.
bool Convergio(const GruposPonderacion& p, const std::vector<double>& suma, float& diferencia) {
    for (int32_t k = 0; k < p.G; ++k) {
        const int32_t b = p.Base[static_cast<size_t>(k)];
        for (int32_t j = 1; j <= p.Celdas[static_cast<size_t>(k)]; ++j) {
            const double d = std::fabs(suma[static_cast<size_t>(b + j)] - p.MetaCelda[static_cast<size_t>(b + j)]);
            diferencia = static_cast<float>(d);
            if (!(d < kTolerancia)) return false;
        }
    }
    return true;
}

} // namespace

void GruposPonderacion::AgregaGrupo(const std::vector<float>& metas) {
    const int32_t n = static_cast<int32_t>(metas.size()) - 1;
    Celdas.push_back(n);
    MetaCelda.insert(MetaCelda.end(), metas.begin(), metas.end());
    MetaCelda[static_cast<size_t>(Base.back())] = 0;
    Base.push_back(Base.back() + n + 1);
    FactorGrupo.emplace_back();
}

void GruposPonderacion::PreparaCasos(int32_t casos, int32_t grupos) {
    Casos = casos;
    G = grupos;
    CeldaDeCaso.assign(static_cast<size_t>(casos) * static_cast<size_t>(grupos), 0);
}

ResultadoRastrillo Rastrilla(const GruposPonderacion& p, std::vector<float>& pesos, const CedeRastrillo& cede,
                             const EstadoRastrillo& estado) {
    ResultadoRastrillo r;
    const int64_t limite = 100LL * p.G;
    std::vector<double> suma(static_cast<size_t>(p.Base.back()), 0.0);
    std::vector<double> ajuste;
    int32_t g = -1;
    for (;;) {
        if (cede && cede()) {
            r.Fin = FinRastrillo::Detenido;
            return r;
        }
        if (++r.Iteraciones > limite) {
            r.Fin = FinRastrillo::Limite;
            return r;
        }
        if (estado) estado(r.Iteraciones, r.Diferencia);
        g = g + 1 < p.G ? g + 1 : 0;

        SumaCeldas(p, pesos, suma);
        Porcentajes(p, suma);
        if (Convergio(p, suma, r.Diferencia)) {
            r.Fin = FinRastrillo::Convergio;
            return r;
        }

        // Group g's cells reach their targets; cases in none of its cells keep their weight.
        const int32_t b = p.Base[static_cast<size_t>(g)];
        const int32_t n = p.Celdas[static_cast<size_t>(g)];
        const float* meta = p.MetaCelda.data() + b;
        const double* s = suma.data() + b;
        // One factor per cell; cell 0 (the cases in none) keeps its weight.
        ajuste.assign(static_cast<size_t>(n) + 1, 1.0);
        for (int32_t j = 1; j <= n; ++j) {
            if (!(s[j] > 0)) {
                r.Fin = FinRastrillo::SinPeso;
                r.Grupo = g;
                r.Celda = j;
                return r;
            }
            ajuste[static_cast<size_t>(j)] = meta[j] / s[j];
        }
        const size_t G = static_cast<size_t>(p.G);
        const uint16_t* celda = p.CeldaDeCaso.data() + g;
        const double* f = ajuste.data();
        for (size_t c = 0; c < static_cast<size_t>(p.Casos); ++c, celda += G)
            pesos[c] = static_cast<float>(f[*celda] * pesos[c]);
    }
}

} // namespace orva
