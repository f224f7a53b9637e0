// The choice by cost between the table of field combinations and evaluating
// every case, seen in the evaluations it makes over a million cases whose
// combinations come in a shuffled order, as many times each.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cleaning/celdas_ponderacion.h"

namespace orva {
namespace {

struct Caso {
    size_t combinaciones;
    size_t lecturas;
    bool tabla;   // each combination evaluated once; else (nearly) every case
};

TEST(CeldasVistas, LaTablaSeGuardaDondeAhorraYSeDejaDondeNo) {
    constexpr size_t kCasos = 1'000'000;
    // Up to 65,536 combinations the table stays within 2 MB, where a look-up
    // costs less than evaluating even two fields; 125,000 or more need a table
    // past it, which only dear cells pay, and a million cases of a million
    // combinations hardly ever meet one twice.
    const std::vector<Caso> casos{{2, 2, true},          {65'536, 2, true},   {65'536, 4, true},
                                  {125'000, 2, false},   {250'000, 2, false}, {250'000, 8, false},
                                  {kCasos, 2, false},    {kCasos, 20, false}};
    for (const Caso& c : casos) {
        std::vector<uint64_t> claves(kCasos);
        for (size_t i = 0; i < kCasos; ++i) claves[i] = i % c.combinaciones;
        std::shuffle(claves.begin(), claves.end(), std::mt19937(2024));
        CeldasVistas vistas(kCasos, c.lecturas, TablaCeldas::PorCosto);
        size_t evaluadas = 0, erradas = 0;
        for (const uint64_t clave : claves) {
            const auto celda = static_cast<int32_t>(clave % 7);
            const int32_t dada = vistas.Activa() ? vistas.Celda(clave, [&] {
                ++evaluadas;
                return celda;
            })
                                                 : (++evaluadas, celda);
            erradas += dada != celda;
        }
        EXPECT_EQ(erradas, 0u) << c.combinaciones << " " << c.lecturas;
        if (c.tabla) EXPECT_EQ(evaluadas, c.combinaciones) << c.combinaciones << " " << c.lecturas;
        else EXPECT_GT(evaluadas, kCasos * 9 / 10) << c.combinaciones << " " << c.lecturas;
    }
}

} // namespace
} // namespace orva
