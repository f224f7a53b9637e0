// F1 in the Tablas box through the core's whole route (the navigation list,
// its preprocessor and edition run, then the line loaded and the table
// counted and shown), as the box calls it, over a copy of the fixture project
// ENCUE: the texts of the six kinds that wrote hundreds of thousands of
// statements of other kinds, and thousands of random boxes under 1 KB
// (generador_f1.h). Each text is measured alone: processor time of the
// process (user and system) and its peak resident memory, lowered to what it
// held before the text (ReiniciaPico). A text past 0.3 s or 100 MB is counted
// in "pasadas" and named on the standard error.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "builder/lineas_tabla.h"
#include "generador_f1.h"
#include "pico_memoria.h"
#include "platform/interaccion_guion.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "sesion/procesos.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

namespace {

using namespace orva;
namespace fs = std::filesystem;

double Cpu() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// A copy of ENCUE in a folder of the run, opened as the user opens it.
struct Proyecto {
    fs::path carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
    bool abierto = false;
    Proyecto() {
        std::string plantilla = (fs::temp_directory_path() / "orva-f1-XXXXXX").string();
        carpeta = ::mkdtemp(plantilla.data());
        ::setenv("TMPDIR", carpeta.c_str(), 1);
        const fs::path p = carpeta / "proyectos" / "ENCUE";
        fs::create_directories(p.parent_path());
        fs::copy(fs::path(ORVA_FIXTURES) / "proyectos" / "ENCUE", p, fs::copy_options::recursive);
        if (!IniciaCarpetasSesion(s)) return;
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
        s.Proyecto.CarpetaProyecto = p;
        s.Proyecto.CodigoProyecto = "ENCUE";
        AbreProyecto(s, 0);
        abierto = s.MensajeError.empty();
    }
    ~Proyecto() {
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
    // F1 over a box, as the Tablas box hands it over (CR LF lines).
    void F1(const bench::CajaF1& c) {
        CajaSintaxis& caja = s.Ventana.Cajas[1];
        caja.Text = Reemplaza(c.caja, "\n", "\r\n");
        size_t caret = 0;
        for (int i = 1; i < c.linea; ++i) caret = caja.Text.find("\r\n", caret) + 2;
        caja.SelStart = c.linea > 0 ? static_cast<long>(caret) : 0;
        caja.SelLength = c.linea > 0 ? 0 : static_cast<long>(caja.Text.size());
        ui.mensajes.clear();
        s.MensajeError.clear();
        s.Ventana.ProcesoActual = ProcesoTablas;
        Text1_DblClick(s);
    }
};

Proyecto& ElProyecto() {
    static Proyecto p;
    return p;
}

struct Medida {
    double cpu = 0, picoMB = 0;
};

Medida Mide(Proyecto& p, const bench::CajaF1& c) {
    // What earlier texts left to the allocator goes back first: the peak is this text's.
    malloc_trim(0);
    ReiniciaPico();
    const double antes = Cpu();
    p.F1(c);
    return {Cpu() - antes, PicoMB()};
}

bool Pasada(const Medida& m) { return m.cpu > 0.3 || m.picoMB > 100; }

void BM_F1Familias(benchmark::State& estado) {
    const bench::CajaF1 c = bench::CajasDeLasFamilias()[static_cast<size_t>(estado.range(0))];
    estado.SetLabel(c.nombre);
    Proyecto& p = ElProyecto();
    if (!p.abierto) return estado.SkipWithError("no se abrió ENCUE");
    Medida peor;
    for (auto _ : estado) {
        const Medida m = Mide(p, c);
        peor = {std::max(peor.cpu, m.cpu), std::max(peor.picoMB, m.picoMB)};
    }
    estado.counters["cpu_max_ms"] = peor.cpu * 1000;
    estado.counters["pico_MB"] = peor.picoMB;
    estado.counters["filas"] = static_cast<double>(p.s.Tablas.Navegacion.size());
    if (!p.ui.mensajes.empty()) estado.SetLabel(c.nombre + ": " + p.ui.mensajes.back().texto.substr(0, 60));
}
BENCHMARK(BM_F1Familias)->DenseRange(0, 16)->Iterations(3)->Unit(benchmark::kMillisecond);

// range(0) boxes from the seed range(1): the slowest and the largest of them,
// and how many passed the bounds.
void BM_F1Generadas(benchmark::State& estado) {
    Proyecto& p = ElProyecto();
    if (!p.abierto) return estado.SkipWithError("no se abrió ENCUE");
    const auto n = static_cast<int>(estado.range(0));
    Medida peor;
    int pasadas = 0;
    for (auto _ : estado) {
        bench::GeneradorF1 generador(static_cast<unsigned>(estado.range(1)));
        for (int i = 0; i < n; ++i) {
            const bench::CajaF1 c = generador.Siguiente();
            const Medida m = Mide(p, c);
            if (Pasada(m)) {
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
BENCHMARK(BM_F1Generadas)->Args({2000, 1})->Args({2000, 2})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
