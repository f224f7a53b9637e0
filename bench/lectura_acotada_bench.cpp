// Workbooks whose few bytes would ask the readers for gigabytes, read by each
// reader that takes data from a workbook: the shared reader, the new project
// from a sheet, the insert from a workbook, the tablet update and the
// dictionary. The workbooks: 1,000 rows (and 10,000) of an id, a value and one
// cell in column XFD, made by openpyxl; a sheet that inflates to 800 MB of
// blanks (820 KB on disk); an .xls with one value at IV65536, made by xlwt.
// Each is read or refused; "pico_MB" is the peak resident memory of one
// reading in a process of its own, "rehusado" 1 when the reader refused the
// workbook.
#include <benchmark/benchmark.h>

#include <string_view>

#include "pico_memoria.h"

#include "dataeditor/insercion_excel.h"
#include "imports/actualiza_tablets.h"
#include "imports/proyecto_excel.h"
#include "libro/libro_archivos.h"
#include "mainwindow/diccionario.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

using namespace orva;

namespace {

constexpr const char* kGuion = R"(import sys, os, zipfile, openpyxl, xlwt
d = sys.argv[1]
def xfd(n, nombre):
    wb = openpyxl.Workbook(); ws = wb.active
    for f, fila in enumerate([['id', 'valor'], [], [], []], 1):
        for c, v in enumerate(fila, 1): ws.cell(row=f, column=c, value=v)
    ws.cell(row=1, column=16384, value='z')
    for f in range(5, n + 1):
        ws.cell(row=f, column=1, value=f); ws.cell(row=f, column=2, value=f * 3); ws.cell(row=f, column=16384, value=1)
    wb.save(os.path.join(d, nombre))
xfd(1000, 'xfd1000.xlsx'); xfd(10000, 'xfd10000.xlsx')
wb = xlwt.Workbook(); ws = wb.add_sheet('Hoja'); ws.write(0, 0, 'a'); ws.write(65535, 255, 7); wb.save(os.path.join(d, 'iv65536.xls'))
wb = openpyxl.Workbook(); ws = wb.active; ws.append(['id', 'valor']); ws.append([]); ws.append([]); ws.append([]); ws.append([1, 2])
base = os.path.join(d, 'base.xlsx'); wb.save(base)
with zipfile.ZipFile(base) as zin, zipfile.ZipFile(os.path.join(d, 'blancos.xlsx'), 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as zout:
    for it in zin.infolist():
        datos = zin.read(it.filename)
        if it.filename != 'xl/worksheets/sheet1.xml':
            zout.writestr(it, datos); continue
        s = datos.decode(); i = s.index('<sheetData>') + len('<sheetData>')
        with zout.open(it.filename, 'w', force_zip64=True) as w:
            w.write(s[:i].encode())
            for _ in range(800): w.write(b' ' * (1 << 20))
            w.write(s[i:].encode())
)";

fs::path Libros() {
    static const fs::path carpeta = [] {
        const fs::path c = CarpetaTemporal() / "bench_lectura_acotada";
        std::error_code ec;
        if (fs::exists(c / "blancos.xlsx", ec)) return c;
        fs::create_directories(c, ec);
        const fs::path guion = c / "libros.py";
        GrabaArchivoSeguro(guion, kGuion);
        const ResultadoPrograma r = EjecutaPrograma({"/usr/bin/python3", {guion.native(), c.native()}, {}, {}}, true);
        if (r.codigo != 0) fs::remove_all(c, ec);
        return c;
    }();
    return carpeta;
}

// Each reader: "" when it read the workbook, else what it said.
using Lector = std::string (*)(const fs::path& libro);

std::string Compartido(const fs::path& libro) {
    Libro l;
    return AbreLibro(libro, l);
}

std::string ProyectoDeHoja(const fs::path& libro) {
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) return "sin carpetas";
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    ui.archivosElegidos = {libro};
    ui.respuestas = {Respuesta::Si, Respuesta::Si};
    MnuProyectoExcel(s);
    return s.Proyecto.NumCasos > 0 ? "" : ui.mensajes.empty() ? "sin casos" : ui.mensajes.back().texto;
}

std::string Insercion(const fs::path& libro) {
    DialogoInsercion d;
    d.Texto_archivo = TextoDeRuta(libro);
    if (std::string e = LeeHojasLibro(d.Texto_archivo, d.Lista_hojas); !e.empty()) return e;
    MatrizHoja m;
    return ConvierteHoja(d, 0, true, m, nullptr);
}

std::string Tablets(const fs::path& libro) {
    InteraccionGuion ui;
    Sesion s(ui);
    const fs::path carpeta = CarpetaTemporal() / "bench_lectura_acotada_tablets";
    std::error_code ec;
    fs::remove_all(carpeta, ec);
    fs::create_directories(carpeta, ec);
    fs::create_symlink(libro, carpeta / ("a" + libro.extension().native()), ec);
    std::vector<HojaExportada> hojas;
    return LeeHojasExportadas(carpeta, hojas, s);
}

std::string Diccionario(const fs::path& libro) {
    InteraccionGuion ui;
    Sesion s(ui);
    return CargaDiccionario(s, libro) ? "" : ui.mensajes.empty() ? "rehusado" : ui.mensajes.back().texto;
}

// The readers by name, for a child that runs one in a process of its own.
struct LectorNombrado {
    std::string_view nombre;
    Lector lector;
};
constexpr LectorNombrado kLectores[] = {{"Compartido", Compartido}, {"ProyectoDeHoja", ProyectoDeHoja},
                                        {"Insercion", Insercion},   {"Tablets", Tablets},
                                        {"Diccionario", Diccionario}};

Lector LectorDe(std::string_view nombre) {
    for (const LectorNombrado& l : kLectores)
        if (l.nombre == nombre) return l.lector;
    return nullptr;
}

// The reading timed here; its peak measured again in a process of its own
// (bench/pico_memoria.h), so that it is not one that a reading before it left.
void BM_Lectura(benchmark::State& state, const char* lector, const char* nombre) {
    const fs::path libro = Libros() / nombre;
    std::error_code ec;
    if (!fs::exists(libro, ec)) return state.SkipWithError("no se pudieron hacer los libros (python3-openpyxl, python3-xlwt)");
    std::string dicho;
    for (auto _ : state) dicho = LectorDe(lector)(libro);
    const MedidaProceso m = MideEnProcesoPropio({lector, libro.native()});
    if (!m.bien) return state.SkipWithError(("la medida de memoria no terminó bien: " + m.como).c_str());
    state.counters["pico_MB"] = m.picoMB;
    state.counters["rehusado"] = dicho.empty() ? 0 : 1;
    state.SetLabel(dicho.substr(0, 100));
}

#define LECTURAS(lector)                                                                        \
    BENCHMARK_CAPTURE(BM_Lectura, lector##_xfd1000, #lector, "xfd1000.xlsx")->Unit(benchmark::kMillisecond);   \
    BENCHMARK_CAPTURE(BM_Lectura, lector##_xfd10000, #lector, "xfd10000.xlsx")->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Lectura, lector##_blancos, #lector, "blancos.xlsx")->Unit(benchmark::kMillisecond);   \
    BENCHMARK_CAPTURE(BM_Lectura, lector##_iv65536, #lector, "iv65536.xls")->Unit(benchmark::kMillisecond)

LECTURAS(Compartido);
LECTURAS(ProyectoDeHoja);
LECTURAS(Insercion);
LECTURAS(Tablets);
LECTURAS(Diccionario);

} // namespace

int main(int argc, char** argv) {
    // A child: one reading, then its peak.
    if (argc == 4 && std::string_view(argv[1]) == kBanderaMedida) {
        const Lector lector = LectorDe(argv[2]);
        if (!lector) return 2;
        lector(fs::path(argv[3]));
        return InformaPico(true);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
