// A new project from a project sheet of 200,000 cases and 10 variables (codes,
// a multiple variable, a number with decimals, a text): the workbook read, the
// sheet converted and checked, the project written. The counter "pico_MB" is
// the peak resident memory of the import alone (the workbook is made first and
// the peak is reset before the timed runs). Repeats in one process find its
// memory warm: the first import in a fresh process is timed on its own, in a
// process that starts anew (this program run again with a flag), so that its
// peak is its own and not one inherited from the benchmarks before it.
// Goal: that first import in 2 s or less and 150 MB or less.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

void BM_ProyectoDeHoja200000(benchmark::State& state) {
    const fs::path libro = LibroGrande();
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) return state.SkipWithError("sin carpetas");
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    ReiniciaPico();
    for (auto _ : state) {
        ui.archivosElegidos = {libro};
        ui.respuestas = {Respuesta::Si, Respuesta::Si};  // the cases of the last run may go
        ui.mensajes.clear();
        MnuProyectoExcel(s);
        if (s.Proyecto.NumCasos != kCasos)
            return state.SkipWithError(("no se importó: " + (ui.mensajes.empty() ? "" : ui.mensajes.back().texto)).c_str());
    }
    state.counters["pico_MB"] = PicoMB();
}
BENCHMARK(BM_ProyectoDeHoja200000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LeeLibro200000(benchmark::State& state) {
    const fs::path libro = LibroGrande();
    ReiniciaPico();
    for (auto _ : state) {
        Libro l;
        if (!AbreLibro(libro, l).empty()) return state.SkipWithError("no se pudo leer");
        benchmark::DoNotOptimize(l.NumHojas());
    }
    state.counters["pico_MB"] = PicoMB();
}
BENCHMARK(BM_LeeLibro200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first import of a process, as the user meets it: each run starts this
// program anew (fork and exec, so that nothing of this process's memory is
// counted) with the flag below; that process opens the workbook, builds the
// project and writes the peak resident memory it reached on its standard
// output. The time is the whole child, start included; "pico_MB" its peak.
constexpr std::string_view kBanderaHijo = "--primera-importacion";

int PrimeraImportacion(const char* libro) {
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) return 2;
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    ui.archivosElegidos = {fs::path(libro)};
    MnuProyectoExcel(s);
    if (s.Proyecto.NumCasos != kCasos) return 1;
    const std::string mb = std::to_string(PicoMB());
    return write(STDOUT_FILENO, mb.data(), mb.size()) == static_cast<ssize_t>(mb.size()) ? 0 : 3;
}

void BM_PrimeraImportacionEnProcesoNuevo(benchmark::State& state) {
    const fs::path libro = LibroGrande();
    const std::string bandera(kBanderaHijo);
    char* argumentos[] = {const_cast<char*>("bench_hoja_importacion"), const_cast<char*>(bandera.c_str()),
                          const_cast<char*>(libro.c_str()), nullptr};
    double pico = 0;
    for (auto _ : state) {
        int tubo[2];
        if (pipe(tubo) != 0) return state.SkipWithError("sin tubo");
        const auto inicio = std::chrono::steady_clock::now();
        const pid_t hijo = fork();
        if (hijo == 0) {
            close(tubo[0]);
            if (dup2(tubo[1], STDOUT_FILENO) < 0) _exit(4);
            close(tubo[1]);
            execv("/proc/self/exe", argumentos);
            _exit(5);
        }
        close(tubo[1]);
        std::string salida;
        char b[64];
        for (ssize_t n; hijo > 0 && (n = read(tubo[0], b, sizeof b)) > 0;) salida.append(b, static_cast<size_t>(n));
        close(tubo[0]);
        int estado = 0;
        if (hijo < 0 || waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || salida.empty())
            return state.SkipWithError("la importación no terminó bien");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        pico = std::max(pico, std::stod(salida));
    }
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_PrimeraImportacionEnProcesoNuevo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == kBanderaHijo) return PrimeraImportacion(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
