// Letters that Windows-1252 lacks, read as their closest letter: 50,000 open
// answers of 30 Chinese letters (4.3 MB of text), written by openpyxl, made a
// new project through PROYECTO > Excel, once with answers drawn from a few
// hundred letters and once from 20,000 distinct ones; and the conversion alone
// over the same text. Each import is timed by the processor time of a process
// of its own (a loaded machine stretches the wall clock, not the work).
// Goal: each import in under 1 s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pico_memoria.h"

#include "imports/proyecto_excel.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "platform/programas.h"
#include "platform/texto.h"
#include "platform/texto_cercano.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

using namespace orva;

namespace {

constexpr int kCasos = 50'000;
constexpr int kLetras = 30;

// The answers' letters: from U+4E00 on, `distintas` of them in turn.
char32_t Letra(long i, int distintas) { return static_cast<char32_t>(0x4E00 + (i * 7919) % distintas); }

std::string Utf8(char32_t c) {
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// A project sheet of one text variable whose answers are Chinese, written by openpyxl once.
fs::path Libro(int distintas) {
    const fs::path ruta = CarpetaTemporal() / ("bench_letras_" + std::to_string(distintas) + ".xlsx");
    std::error_code ec;
    if (fs::exists(ruta, ec)) return ruta;
    const std::string script = R"PY(
import sys, openpyxl
casos, letras, distintas = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet('Datos')
ws.append(['texto'])
ws.append(['Respuesta abierta'])
ws.append([])
ws.append(['A'])
i = 0
for r in range(casos):
    t = []
    for k in range(letras):
        t.append(chr(0x4E00 + (i * 7919) % distintas))
        i += 1
    ws.append([''.join(t)])
wb.save(sys.argv[1])
)PY";
    const fs::path archivo = CarpetaTemporal() / "bench_letras.py";
    if (!GrabaArchivoSeguro(archivo, script).empty()) return {};
    const ResultadoPrograma r =
        EjecutaPrograma({"/usr/bin/python3",
                         {archivo.native(), ruta.native(), std::to_string(kCasos), std::to_string(kLetras),
                          std::to_string(distintas)},
                         {},
                         {}},
                        true);
    return r.codigo == 0 ? ruta : fs::path();
}

bool Importa(Sesion& s, InteraccionGuion& ui, const fs::path& libro) {
    ui.archivosElegidos = {libro};
    ui.respuestas = {Respuesta::Si, Respuesta::Si};
    ui.mensajes.clear();
    MnuProyectoExcel(s);
    return s.Proyecto.NumCasos == kCasos;
}

int CorreEnProcesoPropio(const fs::path& libro) {
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) return 2;
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    const bool bien = Importa(s, ui, libro);
    if (!bien) std::fprintf(stderr, "%s\n", Cp1252AUtf8(ui.UltimoMensaje()).c_str());
    return InformaPico(bien);
}

// One import a run, each in a process of its own: its processor time and peak.
void BM_ProyectoDeRespuestasChinas(benchmark::State& state) {
    const int distintas = static_cast<int>(state.range(0));
    const fs::path libro = Libro(distintas);
    if (libro.empty()) return state.SkipWithError("openpyxl no escribió el libro");
    double pico = 0;
    for (auto _ : state) {
        const MedidaProceso m = MideEnProcesoPropio({libro.native()});
        if (!m.bien) return state.SkipWithError(("la importación no terminó bien: " + m.como).c_str());
        state.SetIterationTime(m.cpuS);
        pico = std::max(pico, m.picoMB);
    }
    state.counters["pico_MB"] = pico;
}
BENCHMARK(BM_ProyectoDeRespuestasChinas)->Arg(500)->Arg(20'000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The conversion alone, over the same 4.3 MB of text.
void BM_ConvierteRespuestasChinas(benchmark::State& state) {
    const int distintas = static_cast<int>(state.range(0));
    std::string texto;
    for (long i = 0; i < static_cast<long>(kCasos) * kLetras; ++i) texto += Utf8(Letra(i, distintas));
    for (auto _ : state) {
        LetrasCambiadas cambiadas;
        benchmark::DoNotOptimize(Utf8ACp1252Cercano(texto, cambiadas));
        state.counters["distintas"] = static_cast<double>(cambiadas.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texto.size()));
}
BENCHMARK(BM_ConvierteRespuestasChinas)->Arg(500)->Arg(20'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == kBanderaMedida) return CorreEnProcesoPropio(fs::path(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
