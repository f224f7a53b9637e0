// What the F1 benchmarks (the core's and the window's) share: one box
// measured alone, and the benchmarks over the texts of the six kinds and over
// the random boxes of generador_f1.h, each given how F1 is pressed.
#pragma once

#include <malloc.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "generador_f1.h"
#include "pico_memoria.h"

namespace orva::bench {

struct MedidaF1 {
    double cpu = 0, picoMB = 0;   // seconds of processor time, MB of peak
};

// F1 (`f1`) over one box: the processor time of the process (user and
// system, its threads too) and its peak. What earlier boxes left to the
// allocator goes back first, and the peak is lowered to what the process then
// holds: the peak is this box's.
inline MedidaF1 MideF1(const std::function<void()>& f1) {
    auto cpu = [] {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    malloc_trim(0);
    ReiniciaPico();
    const double antes = cpu();
    f1();
    return {cpu() - antes, PicoMB()};
}

// The bounds every box under 1 KB is held to.
inline bool PasaLosLimites(const MedidaF1& m) { return m.cpu > 0.3 || m.picoMB > 100; }

// The box range(0) of the six kinds, measured with `mide` at each iteration.
inline void MideFamilia(benchmark::State& estado, const std::function<MedidaF1(const CajaF1&)>& mide) {
    const CajaF1 c = CajasDeLasFamilias()[static_cast<size_t>(estado.range(0))];
    estado.SetLabel(c.nombre);
    MedidaF1 peor;
    for (auto _ : estado) {
        const MedidaF1 m = mide(c);
        peor = {std::max(peor.cpu, m.cpu), std::max(peor.picoMB, m.picoMB)};
    }
    estado.counters["cpu_max_ms"] = peor.cpu * 1000;
    estado.counters["pico_MB"] = peor.picoMB;
}

// range(0) random boxes from the seed range(1), each measured with `mide`:
// the slowest and the largest, and how many passed the bounds (each named on
// the standard error).
inline void MideGeneradas(benchmark::State& estado, const std::function<MedidaF1(const CajaF1&)>& mide) {
    const auto n = static_cast<int>(estado.range(0));
    MedidaF1 peor;
    int pasadas = 0;
    for (auto _ : estado) {
        GeneradorF1 generador(static_cast<unsigned>(estado.range(1)));
        for (int i = 0; i < n; ++i) {
            const CajaF1 c = generador.Siguiente();
            const MedidaF1 m = mide(c);
            if (PasaLosLimites(m)) {
                ++pasadas;
                std::fprintf(stderr, "pasada: %.3f s, %.1f MB, F1 en la linea %d de\n%s\n", m.cpu, m.picoMB, c.linea,
                             c.caja.c_str());
            }
            peor = {std::max(peor.cpu, m.cpu), std::max(peor.picoMB, m.picoMB)};
        }
    }
    estado.counters["textos"] = n;
    estado.counters["cpu_max_ms"] = peor.cpu * 1000;
    estado.counters["pico_max_MB"] = peor.picoMB;
    estado.counters["pasadas"] = pasadas;
}

} // namespace orva::bench
