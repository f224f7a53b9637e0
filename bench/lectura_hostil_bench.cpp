// Hostile workbooks, small on disk, taken by every user of a workbook (the
// plain read, PROYECTO > Excel, the tablet update, the dictionary, the Excel
// insert by identifier and of new columns, the history append): each must be
// read or refused with a true message naming the file in at most 2 s of
// processor time and 200 MB, none ending the program. The workbooks are made
// once by tests/fixtures/libros/hostiles.py. Each use runs in a child process
// of its own, under an address space of 3 GB and a minute of processor time so
// that a use without bounds cannot take the machine down: "cpu_s" is the
// child's processor time, "pico_MB" its peak resident memory (reset once the
// child starts), "rehusado" 1 for a refusal, "termino" 1 when the child ended
// without an answer (the label says how).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "comun/hijo.h"
#include "comun/usuarios_libro.h"
#include "pico_memoria.h"

#include "libro/libro_archivos.h"
#include "platform/archivos.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"

using namespace orva;
using namespace orva::prueba;
using orva::prueba::Usuario;

namespace {

struct Forma {
    const char* nombre;
    const char* archivo;
    long tamano;
    bool soloHistorial = false;  // a history workbook: only the append takes it
};

// The hostile shapes at the sizes they were found at.
constexpr Forma kFormas[] = {
    {"compartida", "compartida.xlsx", 300000},   // one 32,767-character shared string in 300,000 cells
    {"vacias", "vacias.xlsx", 125},              // 125 MB of empty shared strings
    {"estilos", "estilos.xlsx", 10000004},       // 10 million empty cells with a number format
    {"sobrescrita", "sobrescrita.xlsx", 30000},  // one cell written 30,000 times
    {"xls", "xls20.xls", 20},                    // 20 .xls sheets at the bound
    {"xls_marca", "xls_marca10.xls", 10},        // 10 .xls texts of 32,000 characters that begin as the mark of long ones
    {"miente", "miente.xlsx", 2048},             // a part declared 1,000 bytes that inflates to 2 GiB
    {"historial", "historial.xlsx", 1024, true},     // a history workbook whose sheet inflates to 1 GiB
    {"relaciones", "relaciones.xlsx", 50000, true},  // a history workbook of 50,000 relationships
    {"partes", "partes.xlsx", 50000, true},          // a history workbook of 50,000 parts
    {"hojas", "hojas.xlsx", 20000},              // 20,000 sheets
    {"texto_largo", "texto_largo.xlsx", 100},    // a text of 100 MB in one cell
    {"anidados", "anidados.xlsx", 2000000},      // 2 million nested elements in a row
    {"blancos_fila", "blancos_fila.xlsx", 800},  // 800 MB of blanks inside row 1
    {"combinadas", "combinadas.xlsx", 200000},   // 200,000 merges
    {"vinculos", "vinculos.xlsx", 200000},       // 200,000 links
    {"columnas", "columnas.xlsx", 200000},       // 200,000 widths over every column
    // One budget for the whole use of a workbook:
    {"compartida_dos", "compartida_dos30000.xlsx", 30000},    // one 32,767-character shared string in 30,000 cells, two a row
    {"compartida_dos", "compartida_dos300000.xlsx", 300000},  // ... in 300,000 cells
    {"compartida_xls", "compartida_xls.xls", 20000},          // one 32,767-character text in 20,000 .xls cells
    {"formato", "formato.xlsx", 1 << 20},                     // a 1 MB number format named by 20,000 cell formats
    {"bloques_combinadas", "bloques_combinadas.xlsx", 40},    // 40 merge blocks of 800,000 empty elements
    {"atributos", "atributos.xlsx", 240},                     // 240 cells of 500 KB of attributes each
    {"en_linea", "en_linea30000.xlsx", 30000},                // 30,000 distinct inline strings of 32,000 characters
    {"en_linea", "en_linea10000.xlsx", 10000},                // ... 10,000 of them
    {"distintas", "distintas.xlsx", 3900},                    // 3,900 distinct 32,767-character shared strings
    {"vinculos_largos", "vinculos_largos.xlsx", 240},         // 240 links of 500 KB
    {"cadenas_cortas", "cadenas_cortas.xlsx", 128},           // shared strings of 2 characters filling 128 MB
    {"ricas", "ricas.xlsx", 100000},                          // 100,000 shared strings of runs nested 60 deep
    {"misma_entrada", "misma_entrada.xlsx", 200},             // 200 names of one local entry of a 100 MB sheet
    {"celdas_vacias_mb", "celdas_vacias.xlsx", 3000},         // one sheet of 3,000 MiB of <c s="1"/>
    {"entradas", "entradas.xlsx", 1000000},                   // a package of 1,000,000 entries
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

// What the child did: "" read, else its message. The list of sheets alone for
// the workbook of 20,000 sheets read plainly, as before.
std::string Lee(const Forma& f, Usuario u, const fs::path& libro, const fs::path& trabajo) {
    if (u == Usuario::Lectura && std::string(f.nombre) == "hojas") {
        Libro l;
        return AbreLibro(libro, l, LecturaLibro(LecturaLibro::kNinguna));
    }
    return Usa(u, libro, trabajo);
}

struct Uso {
    const Forma* forma;
    Usuario usuario;
};

void BM_Hostil(benchmark::State& state, Uso uso) {
    const Forma* f = uso.forma;
    const fs::path libro = Libros() / f->archivo;
    std::error_code ec;
    if (!fs::exists(libro, ec)) return state.SkipWithError("no se pudo hacer el libro (python3, python3-xlwt)");
    const fs::path trabajo = Libros() / ("uso_" + std::string(f->archivo) + "_" + std::to_string(static_cast<int>(uso.usuario)));
    for (auto _ : state) {
        fs::remove_all(trabajo, ec);
        fs::create_directories(trabajo, ec);
        const SalidaHijo r = EnHijo(
            [&] {
                rlimit as{size_t{3} << 30, size_t{3} << 30}, cpu{60, 60};
                setrlimit(RLIMIT_AS, &as);
                setrlimit(RLIMIT_CPU, &cpu);
                // The user's folders (the work folder, the temporary one) are the child's own.
                setenv("TMPDIR", trabajo.c_str(), 1);
                setenv("HOME", trabajo.c_str(), 1);
                ReiniciaPico();
            },
            [&] {
                timespec a{}, b{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
                const std::string dicho = Lee(*f, uso.usuario, libro, trabajo);
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
                const double cpu_s = static_cast<double>(b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9;
                return std::to_string(cpu_s) + " " + std::to_string(PicoMB()) + " " + dicho;
            });
        fs::remove_all(trabajo, ec);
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
        state.SetLabel(Cp1252AUtf8(dicho.substr(0, 200)));
    }
}

const bool kRegistradas = [] {
    for (const Forma& f : kFormas)
        for (Usuario u : kUsuarios) {
            if (f.soloHistorial && u != Usuario::Historial) continue;
            const std::string nombre = std::string("BM_Hostil/") + f.archivo + "/" + Nombre(u);
            benchmark::RegisterBenchmark(nombre.c_str(), BM_Hostil, Uso{&f, u})
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
