// Hostile workbooks, small on disk, read by the shared reader (or appended to,
// for a history workbook): each must be read or refused with a true message in
// at most 2 s of processor time and 200 MB, none ending the program. The
// workbooks are made once by tests/fixtures/libros/hostiles.py. Each reading
// runs in a child process of its own, under an address space of 3 GB and a
// minute of processor time so that a reader without bounds cannot take the
// machine down: "cpu_s" is the child's processor time, "pico_MB" its peak
// resident memory (reset once the child starts), "rehusado" 1 for a refusal,
// "termino" 1 when the child ended without an answer (the label says how).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ctime>
#include <string>

#include "comun/hijo.h"
#include "pico_memoria.h"

#include "libro/libro_archivos.h"
#include "platform/archivos.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"

using namespace orva;
using namespace orva::prueba;

namespace {

struct Forma {
    const char* nombre;
    const char* archivo;
    int tamano;
};

// The shapes of the issue: sizes as they were found.
constexpr Forma kFormas[] = {
    {"compartida", "compartida.xlsx", 300000},   // one 32,767-character shared string in 300,000 cells
    {"vacias", "vacias.xlsx", 125},              // 125 MB of empty shared strings
    {"estilos", "estilos.xlsx", 10000004},       // 10 million empty cells with a number format
    {"sobrescrita", "sobrescrita.xlsx", 30000},  // one cell written 30,000 times
    {"xls", "xls20.xls", 20},                    // 20 .xls sheets at the bound
    {"xls_marca", "xls_marca10.xls", 10},        // 10 .xls texts of 32,000 characters that begin as the mark of long ones
    {"miente", "miente.xlsx", 2048},             // a part declared 1,000 bytes that inflates to 2 GiB
    {"historial", "historial.xlsx", 1024},       // a history workbook whose sheet inflates to 1 GiB
    {"relaciones", "relaciones.xlsx", 50000},    // a history workbook of 50,000 relationships
    {"partes", "partes.xlsx", 50000},            // a history workbook of 50,000 parts
    {"hojas", "hojas.xlsx", 20000},              // 20,000 sheets
    {"texto_largo", "texto_largo.xlsx", 100},    // a text of 100 MB in one cell
    {"anidados", "anidados.xlsx", 2000000},      // 2 million nested elements in a row
    {"blancos_fila", "blancos_fila.xlsx", 800},  // 800 MB of blanks inside row 1
    {"combinadas", "combinadas.xlsx", 200000},   // 200,000 merges
    {"vinculos", "vinculos.xlsx", 200000},       // 200,000 links
    {"columnas", "columnas.xlsx", 200000},       // 200,000 widths over every column
};

fs::path Libros() {
    static const fs::path carpeta = [] {
        const fs::path c = CarpetaTemporal() / "bench_lectura_hostil";
        std::error_code ec;
        fs::create_directories(c, ec);
        for (const Forma& f : kFormas) {
            if (fs::exists(c / f.archivo, ec)) continue;
            const ResultadoPrograma r = EjecutaPrograma(
                {"/usr/bin/python3",
                 {ORVA_FIXTURES "/libros/hostiles.py", f.nombre, (c / f.archivo).native(), std::to_string(f.tamano)},
                 {},
                 {}},
                true);
            if (r.codigo != 0) fs::remove(c / f.archivo, ec);
        }
        return c;
    }();
    return carpeta;
}

// What the child did: "" read, else its message.
std::string Lee(const Forma& f, const fs::path& libro) {
    Libro l;
    const std::string nombre = f.nombre;
    if (nombre == "historial" || nombre == "relaciones" || nombre == "partes") {
        const fs::path copia = libro.parent_path() / ("copia_" + std::string(f.archivo));
        std::error_code ec;
        fs::copy_file(libro, copia, fs::copy_options::overwrite_existing, ec);
        Hoja h("Tabla");
        h.PonTexto(1, 1, "tabla");
        const std::string e = AnexaHojaALibro(copia, h);
        fs::remove(copia, ec);
        return e;
    }
    if (nombre == "hojas") {
        if (std::string e = AbreLibro(libro, l, LecturaLibro(LecturaLibro::kNinguna)); !e.empty()) return e;
    }
    return AbreLibro(libro, l);
}

void BM_Hostil(benchmark::State& state, const Forma* f) {
    const fs::path libro = Libros() / f->archivo;
    std::error_code ec;
    if (!fs::exists(libro, ec)) return state.SkipWithError("no se pudo hacer el libro (python3, python3-xlwt)");
    for (auto _ : state) {
        const SalidaHijo r = EnHijo(
            [] {
                rlimit as{size_t{3} << 30, size_t{3} << 30}, cpu{60, 60};
                setrlimit(RLIMIT_AS, &as);
                setrlimit(RLIMIT_CPU, &cpu);
                ReiniciaPico();
            },
            [&] {
                timespec a{}, b{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
                const std::string dicho = Lee(*f, libro);
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
                const double cpu_s = static_cast<double>(b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9;
                return std::to_string(cpu_s) + " " + std::to_string(PicoMB()) + " " + dicho;
            });
        if (!r.respondio) {
            state.counters["termino"] = 1;
            state.SetLabel("terminó: " + r.como);
            continue;
        }
        const std::string& salida = r.texto;
        const size_t e1 = salida.find(' '), e2 = salida.find(' ', e1 + 1);
        state.counters["cpu_s"] = std::stod(salida.substr(0, e1));
        state.counters["pico_MB"] = std::stod(salida.substr(e1 + 1, e2 - e1 - 1));
        const std::string dicho = salida.substr(e2 + 1);
        state.counters["rehusado"] = dicho.empty() ? 0 : 1;
        state.counters["termino"] = 0;
        state.SetLabel(Cp1252AUtf8(dicho.substr(0, 160)));
    }
}

const bool kRegistradas = [] {
    for (const Forma& f : kFormas)
        benchmark::RegisterBenchmark((std::string("BM_Hostil/") + f.nombre).c_str(), BM_Hostil, &f)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
