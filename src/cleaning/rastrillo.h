// Raking (iterative proportional fitting): the working weights of the cases are
// rescaled one grouping at a time until the weighted share of every cell of
// every grouping is within 0.001 percentage points of its target.
//
// Weights, factors and targets are 4-byte reals; every sum is accumulated in
// double precision, in case order: 4-byte sums over hundreds of thousands of
// cases drift by more than the tolerance.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orva {

// The groupings read from the weighting syntax, in the order of their statements.
struct GruposPonderacion {
    int32_t Casos = 0;
    int32_t G = 0;
    // Cells of grouping k (0-based): n(k).
    std::vector<int32_t> Celdas;
    // Place of grouping k's cell 0 in the flat per-cell tables; Base[G] is their size.
    std::vector<int32_t> Base{0};
    // Target percentage of each cell (cell 0 of each grouping unused).
    std::vector<float> MetaCelda;
    // The cell of each grouping that holds each case, 0 for none: [case * G + k], cases from 0.
    std::vector<uint16_t> CeldaDeCaso;
    // W factor of grouping k per case (cases from 0); empty when every factor is 1.
    std::vector<std::vector<float>> FactorGrupo;

    // Adds a grouping of `celdas` cells with its targets (index 1..celdas), no case in any cell yet.
    void AgregaGrupo(const std::vector<float>& metas);
    // Makes room for the cells of every case, once the number of groupings is known.
    void PreparaCasos(int32_t casos, int32_t grupos);
    uint16_t& Celda(int32_t caso, int32_t grupo) {
        return CeldaDeCaso[static_cast<size_t>(caso) * static_cast<size_t>(G) + static_cast<size_t>(grupo)];
    }
};

enum class FinRastrillo {
    Convergio,        // every cell within the tolerance
    Limite,           // 100 rounds over the groupings without converging
    Detenido,         // the user asked to stop
    SinPeso,          // a cell to adjust has a weighted share of 0 or below
};

struct ResultadoRastrillo {
    FinRastrillo Fin = FinRastrillo::Convergio;
    int64_t Iteraciones = 0;
    float Diferencia = 0;   // the last difference compared
    int32_t Grupo = 0;      // SinPeso: the grouping (0-based) and its cell
    int32_t Celda = 0;
};

// Called at the start of every iteration; true stops the raking.
using CedeRastrillo = std::function<bool()>;
// Called with the iteration number and the last difference, for the status bar.
using EstadoRastrillo = std::function<void(int64_t iteracion, float diferencia)>;

// Rakes `pesos` (one per case, from case 0; 1 for every case to start from).
// Convergence is tested before each adjustment; the limit is 100 iterations per grouping.
ResultadoRastrillo Rastrilla(const GruposPonderacion& grupos, std::vector<float>& pesos,
                             const CedeRastrillo& cede, const EstadoRastrillo& estado);

} // namespace orva
