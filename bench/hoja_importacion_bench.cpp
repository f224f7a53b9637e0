// A new project from a project sheet of 200,000 cases and 10 variables (codes,
// a multiple variable, a number with decimals, a text): the workbook read, the
// sheet converted and checked, the project written. Repeats in one process
// find its memory warm; the first import of a process is timed on its own,
// each run in a process that starts anew, by that process's processor time (a
// loaded machine stretches the wall clock, not the work). Every "pico_MB" is
// the peak resident memory of the benchmark's runs in a process of their own
// (bench/pico_memoria.h), never one inherited from the benchmarks before it.
// Goal: that first import in 2 s or less and 150 MB or less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "pico_memoria.h"

#include "imports/proyecto_excel.h"
#include "libro/libro_archivos.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

using namespace orva;

namespace {

constexpr int kCasos = 200'000;

fs::path LibroGrande() {
    const fs::path ruta = CarpetaTemporal() / "bench_hoja_200000.xlsx";
    std::error_code ec;
    if (fs::exists(ruta, ec)) return ruta;
    Libro l;
    Hoja& h = l.AgregaHoja("Datos");
    const char* nombres[] = {"id", "sexo", "edad", "p1", "p2", "p3", "p4", "marcas", "gasto", "nombre"};
    const char* titulos[] = {"Identificador", "Sexo", "Edad", "Pregunta 1", "Pregunta 2",
                             "Pregunta 3", "Pregunta 4", "Marcas", "Gasto", "Nombre"};
    for (int c = 0; c < 10; ++c) {
        h.PonTexto(1, c + 1, nombres[c]);
        h.PonTexto(2, c + 1, titulos[c]);
    }
    h.PonTexto(3, 2, "1 Hombre;2 Mujer");
    h.PonTexto(3, 4, "1 Sí;2 No;9 No sabe");
    h.PonTexto(4, 10, "A");
    std::mt19937 azar(7);
    const char* marcas[] = {"1", "1,3", "2,4,5", "3", "1 2"};
    const char* personas[] = {"Ana", "José Pérez", "Luisa", "Martín Gómez", "Sol"};
    for (int r = 0; r < kCasos; ++r) {
        const int f = r + 5;
        h.PonNumero(f, 1, r + 1);
        h.PonNumero(f, 2, 1 + azar() % 2);
        h.PonNumero(f, 3, 18 + azar() % 70);
        for (int c = 4; c <= 7; ++c) h.PonNumero(f, c, 1 + azar() % 9);
        h.PonTexto(f, 8, marcas[azar() % 5]);
        h.PonNumero(f, 9, (azar() % 100000) / 100.0);
        h.PonTexto(f, 10, personas[azar() % 5]);
    }
    GrabaLibro(l, ruta);
    return ruta;
}

// One import of the workbook into a new project, as the user makes it; false when it did not import.
bool Importa(Sesion& s, InteraccionGuion& ui, const fs::path& libro) {
    ui.archivosElegidos = {libro};
    ui.respuestas = {Respuesta::Si, Respuesta::Si};  // the cases of the last run may go
    ui.mensajes.clear();
    MnuProyectoExcel(s);
    return s.Proyecto.NumCasos == kCasos;
}

// The stretches that a benchmark measures in a process of its own (the child's
// arguments: the stretch, how many times, the workbook).
constexpr std::string_view kImporta = "importa", kLee = "lee";

int CorreEnProcesoPropio(std::string_view tramo, int veces, const fs::path& libro) {
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) return 2;
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    bool bien = true;
    for (int i = 0; i < veces && bien; ++i) {
        if (tramo == kImporta) {
            bien = Importa(s, ui, libro);
        } else {
            Libro l;
            bien = AbreLibro(libro, l).empty();
        }
    }
    return InformaPico(bien);
}

// "pico_MB": the peak of the benchmark's runs made again in a process of their
// own, so that it is theirs and not one left by the benchmarks before them.
void PicoPropio(benchmark::State& state, std::string_view tramo, const fs::path& libro) {
    const MedidaProceso m =
        MideEnProcesoPropio({std::string(tramo), std::to_string(state.iterations()), libro.native()});
    if (!m.bien) return state.SkipWithError(("la medida de memoria no terminó bien: " + m.como).c_str());
    state.counters["pico_MB"] = m.picoMB;
}

// Repeated imports in one process: the time of each with the process warm.
void BM_ProyectoDeHoja200000(benchmark::State& state) {
    const fs::path libro = LibroGrande();
    {
        InteraccionGuion ui;
        Sesion s(ui);
        if (!IniciaCarpetasSesion(s)) return state.SkipWithError("sin carpetas");
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
        for (auto _ : state) {
            if (!Importa(s, ui, libro))
                return state.SkipWithError(("no se importó: " + (ui.mensajes.empty() ? "" : ui.mensajes.back().texto)).c_str());
        }
    }
    // Once this session has left the project: the child opens it as another window would.
    PicoPropio(state, kImporta, libro);
}
BENCHMARK(BM_ProyectoDeHoja200000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

void BM_LeeLibro200000(benchmark::State& state) {
    const fs::path libro = LibroGrande();
    for (auto _ : state) {
        Libro l;
        if (!AbreLibro(libro, l).empty()) return state.SkipWithError("no se pudo leer");
        benchmark::DoNotOptimize(l.NumHojas());
    }
    PicoPropio(state, kLee, libro);
}
BENCHMARK(BM_LeeLibro200000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// The first import of a process, as the user meets it: each run is one import
// in a process of its own, start included; its time is the processor time
// of that process, "pico_MB" its peak.
void BM_PrimeraImportacionEnProcesoNuevo(benchmark::State& state) {
    const fs::path libro = LibroGrande();
    double pico = 0;
    for (auto _ : state) {
        const MedidaProceso m = MideEnProcesoPropio({std::string(kImporta), "1", libro.native()});
        if (!m.bien) return state.SkipWithError(("la importación no terminó bien: " + m.como).c_str());
        state.SetIterationTime(m.cpuS);
        pico = std::max(pico, m.picoMB);
    }
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_PrimeraImportacionEnProcesoNuevo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string_view(argv[1]) == kBanderaMedida)
        return CorreEnProcesoPropio(argv[2], std::atoi(argv[3]), fs::path(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
