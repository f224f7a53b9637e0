// Survey-shaped sheets at the sizes of real surveys (tests/fixtures/libros/
// encuesta.py, written by openpyxl: row 1 names, rows 2 to 4 blank, one case a
// row with its identifier first, answers 1 to 9 with 4% blanks and one column
// in ten of decimals), each taken by every user of a sheet as the user takes
// it: the plain read of the whole workbook, PROYECTO > Excel, the Excel insert
// by identifier (the sheet's headers name no column: the report) and of new
// columns (into a project of as many cases, matched by ID), the tablet update
// (into a project of a variable for each column, through its menu command with
// a stand-in exporter) and the dictionary (which takes no sheet of more than
// two columns). Beside them, the tablet update of 1,000,000 rows of one number
// into a project of 1,899 columns, and the plain read of an .xls of 1,000,000
// distinct texts over 16 sheets (xlwt).
//
// Each use runs in a process of its own (bench/pico_memoria.h): "cpu_s" is
// its processor time (its own child's, for an .xls, included), "pico_MB" its
// peak resident memory, "pico_hijo_MB" that of the child an .xls is read in,
// "celdas_s" the cells of the sheet for each second of processor time,
// "rehusado" 1 when the user refused the sheet (the label says why). Goals:
// every sheet within 200 MB through every user, at a million cells or more a
// second (20,000 x 300 in at most 6 s). The workbooks and projects are made
// once, in <TEMP>/bench_hojas_reales (making the largest takes minutes).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "pico_memoria.h"

#include "comun/usuarios_libro.h"

#include "dataeditor/insercion_excel.h"
#include "imports/actualiza_tablets.h"
#include "imports/importar_texto.h"
#include "imports/proyecto_excel.h"
#include "libro/libro_archivos.h"
#include "mainwindow/diccionario.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/compilador_estructura.h"
#include "project/proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

using namespace orva;

namespace {

struct Forma {
    const char* nombre;
    long filas;
    int columnas;       // the identifier's among them
    const char* forma;  // encuesta.py's
};

constexpr Forma kFormas[] = {
    {"encuesta10000x300", 10000, 300, "encuesta"},     {"encuesta20000x300", 20000, 300, "encuesta"},
    {"encuesta200000x20", 200000, 20, "encuesta"},     {"encuesta5000x1000", 5000, 1000, "encuesta"},
    {"abiertas50000x20", 50000, 18, "abiertas"},       {"pequenos250000x20", 250000, 20, "pequenos"},
};

fs::path Carpeta() {
    static const fs::path c = [] {
        const fs::path r = CarpetaTemporal() / "bench_hojas_reales";
        std::error_code ec;
        fs::create_directories(r, ec);
        return r;
    }();
    return c;
}

// The file at `ruta`, made by Python with `argumentos` when it is not there yet.
fs::path Hecho(const fs::path& ruta, const std::vector<std::string>& argumentos) {
    std::error_code ec;
    if (!fs::exists(ruta, ec) && EjecutaPrograma({"/usr/bin/python3", argumentos, {}, {}}, true).codigo != 0)
        fs::remove(ruta, ec);
    return ruta;
}

fs::path Libro(const Forma& f) {
    const fs::path ruta = Carpeta() / (std::string(f.nombre) + ".xlsx");
    std::error_code ec;
    if (!fs::exists(ruta, ec) && prueba::Encuesta(ruta, f.filas, f.columnas, f.forma).empty()) fs::remove(ruta, ec);
    return ruta;
}

// The tablet update's workbook: an identifier and one number in 1,000,000 rows.
fs::path LibroMillon() {
    const fs::path ruta = Carpeta() / "tabletas1000000.xlsx";
    return Hecho(ruta, {"-c",
                        "import sys, openpyxl\nwb = openpyxl.Workbook(write_only=True)\nws = wb.create_sheet('Hoja1')\n"
                        "ws.append(['ID', 'V'])\nfor f in range(1, 1000001): ws.append([f, f % 100])\nwb.save(sys.argv[1])\n",
                        ruta.native()});
}

// 1,000,000 distinct texts over 16 sheets of an .xls, each text in its own cell.
fs::path XlsTextos() {
    const fs::path ruta = Carpeta() / "textos1000000.xls";
    return Hecho(ruta, {"-c",
                        "import sys, xlwt\nwb = xlwt.Workbook()\nfor h in range(16):\n    ws = wb.add_sheet('H%d' % h)\n"
                        "    for k in range(62500): ws.write(k // 250, k % 250, 'texto %d-%d' % (h, k))\nwb.save(sys.argv[1])\n",
                        ruta.native()});
}

// A prepared project (made once, marked done by a file "listo" in it).
template <class Hace>
fs::path Preparado(const std::string& nombre, Hace&& hace) {
    const fs::path c = Carpeta() / nombre;
    std::error_code ec;
    if (fs::exists(c / "listo", ec)) return c;
    InteraccionGuion ui;
    Sesion s(ui);
    if (hace(s, c).empty()) std::ofstream(c / "listo");
    return c;
}

// The insert's project: as many cases as the sheet, each its identifier ID in columns 1 to 6.
fs::path ProyectoInsercion(const Forma& f) {
    return Preparado("insercion_" + std::string(f.nombre),
                     [&](Sesion& s, const fs::path& c) { return prueba::ProyectoInsercion(s, c, f.filas); });
}

// The tablet update's project: a variable for each named column of the sheet
// (P2 ... of 6 columns, the open answers of 2,000), no case, 1,899 columns at least.
fs::path ProyectoTabletas(const std::string& nombre, const std::vector<std::pair<std::string, int>>& variables) {
    return Preparado("tabletas_" + nombre, [&](Sesion& s, const fs::path& c) {
        int32_t columnas = 0;
        const std::string estructura = prueba::EstructuraDe(variables, &columnas);
        return prueba::ProyectoDePrueba(s, c, std::max(columnas, 1899), estructura);
    });
}

fs::path ProyectoTabletas(const Forma& f) {
    std::vector<std::pair<std::string, int>> v;
    for (int k = 2; k <= f.columnas; ++k) v.emplace_back("P" + std::to_string(k), 6);
    if (std::string(f.forma) == "abiertas") {
        v.emplace_back("ABIERTA1", 2000);
        v.emplace_back("ABIERTA2", 2000);
    }
    return ProyectoTabletas(f.nombre, v);
}

// The answers of the user: the exporter has finished when it says so; a run
// of the insert goes on past the question on a wide cell.
class Guion : public InteraccionGuion {
public:
    fs::path listo;
    Respuesta Mensaje(const std::string& texto, Botones botones, Icono icono, int defecto,
                      const std::string& titulo) override {
        if (texto.find("¿ Interrumpe ?") != std::string::npos) {
            respuestas.push_front(Respuesta::No);
        }
        return InteraccionGuion::Mensaje(texto, botones, icono, defecto, titulo);
    }
    bool PideTexto(const std::string& pregunta, const std::string& titulo, const std::string& defecto,
                   std::string& resultado) override {
        for (int i = 0; i < 60000 && !listo.empty() && !fs::exists(listo); ++i) ::usleep(1000);
        return InteraccionGuion::PideTexto(pregunta, titulo, defecto, resultado);
    }
};

// A copy of a prepared project, opened.
std::string AbreCopia(Sesion& s, const fs::path& proyecto, const fs::path& trabajo) {
    const fs::path p = trabajo / "proyecto";
    std::error_code ec;
    fs::copy(proyecto, p, fs::copy_options::recursive, ec);
    if (ec) return "no se pudo copiar el proyecto";
    if (!IniciaCarpetasSesion(s)) return "sin carpetas";
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    s.Proyecto.CarpetaProyecto = p;
    s.Proyecto.CodigoProyecto = "ENCUE";
    AbreProyecto(s, 0);
    return s.MensajeError;
}

// One use of `libro` by `usuario`, working in `trabajo`: "" when it took the
// sheet, else what it said. `proyecto`: the prepared project it works on.
std::string Usa(std::string_view usuario, const fs::path& libro, const fs::path& proyecto, const fs::path& trabajo) {
    Guion ui;
    Sesion s(ui);
    auto ultimo = [&] { return ui.mensajes.empty() ? std::string() : ui.mensajes.back().texto; };
    if (usuario == "lectura") {
        orva::Libro l;
        return AbreLibro(libro, l);
    }
    if (usuario == "proyecto_excel") {
        if (!IniciaCarpetasSesion(s)) return "sin carpetas";
        s.Hooks.ReiniciaCasos = ReiniciaCasos;
        ui.archivosElegidos = {libro};
        MnuProyectoExcel(s);
        return s.MensajeError.empty() && s.Proyecto.NumCasos > 0 ? "" : s.MensajeError.empty() ? ultimo() : s.MensajeError;
    }
    if (usuario == "diccionario") return CargaDiccionario(s, libro) ? "" : ultimo();
    if (usuario == "insercion_id" || usuario == "insercion_columnas") {
        if (std::string e = AbreCopia(s, proyecto, trabajo); !e.empty()) return "sin proyecto: " + e;
        s.Proyecto.ColumnaIdentificador = 1;
        DialogoInsercion d;
        d.Modo = usuario == "insercion_id" ? 1 : 3;
        d.Texto_archivo = TextoDeRuta(libro);
        d.Texto_IDs = "ID";
        if (std::string e = LeeHojasLibro(d.Texto_archivo, d.Lista_hojas); !e.empty()) return e;
        d.Seleccionadas.assign(d.Lista_hojas.size(), true);
        ui.mensajes.clear();
        EjecutaInsercion(s, d, 1);
        if (!ui.mensajes.empty()) return ultimo();
        if (d.Texto_mensajes.find("HOJA INSERTADA") != std::string::npos) return "";
        // The report of a sheet that was not inserted: its verdict and its first lines.
        const size_t hoja = d.Texto_mensajes.rfind("HOJA ");
        return "informe de " + std::to_string(d.Texto_mensajes.size() >> 10) + " KB: " +
               d.Texto_mensajes.substr(hoja, 120);
    }
    if (usuario == "tabletas") {
        if (std::string e = AbreCopia(s, proyecto, trabajo); !e.empty()) return "sin proyecto: " + e;
        // The stand-in exporter links the workbook into its output folder, then says it is done.
        const fs::path exportador = trabajo / "exportador.sh";
        GrabaArchivoSeguro(exportador, "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in /OutputDir=*) d=\"${a#/OutputDir=}\";; esac; done\n"
                                       "ln -s '" + libro.native() + "' \"$d/a" + libro.extension().native() +
                                           "\"\ntouch '" + (trabajo / "listo").native() + "'\n");
        fs::permissions(exportador, fs::perms::owner_all);
        ui.listo = trabajo / "listo";
        ui.archivosElegidos = {exportador};
        s.Ventana.MeSTGbase = ",user ana";
        MnuProyectoActualizarDatosSTG(s);
        return s.MensajeError.empty() && s.Proyecto.NumCasos > 0 ? "" : s.MensajeError.empty() ? ultimo() : s.MensajeError;
    }
    return "usuario desconocido";
}

void BM_Hoja(benchmark::State& state, std::string usuario, fs::path libro, fs::path proyecto, double celdas) {
    std::error_code ec;
    if (!fs::exists(libro, ec)) return state.SkipWithError("no se pudo hacer el libro (python3-openpyxl, python3-xlwt)");
    const fs::path trabajo = Carpeta() / ("uso_" + usuario + "_" + libro.stem().native());
    MedidaProceso m;
    for (auto _ : state) {
        fs::remove_all(trabajo, ec);
        fs::create_directories(trabajo, ec);
        m = MideEnProcesoPropio({usuario, libro.native(), proyecto.native(), trabajo.native()});
        fs::remove_all(trabajo, ec);
    }
    if (!m.bien) return state.SkipWithError(("el uso no terminó bien: " + m.como).c_str());
    state.counters["cpu_s"] = m.cpuS;
    state.counters["pico_MB"] = m.picoMB;
    state.counters["pico_hijo_MB"] = m.picoHijosMB;
    state.counters["celdas_s"] = m.cpuS > 0 ? celdas / m.cpuS : 0;
    state.counters["rehusado"] = m.dicho.empty() ? 0 : 1;
    state.SetLabel(Cp1252AUtf8(m.dicho.substr(0, 160)));
}

const bool kRegistradas = [] {
    const char* usuarios[] = {"lectura", "proyecto_excel", "insercion_id", "insercion_columnas", "tabletas", "diccionario"};
    for (const Forma& f : kFormas)
        for (const char* u : usuarios) {
            const std::string nombre = std::string("BM_Hoja/") + f.nombre + "/" + u;
            benchmark::RegisterBenchmark(nombre.c_str(), [f, u](benchmark::State& st) {
                const std::string usuario = u;
                const fs::path proyecto = usuario.starts_with("insercion") ? ProyectoInsercion(f)
                                          : usuario == "tabletas"          ? ProyectoTabletas(f)
                                                                           : fs::path();
                const double celdas = static_cast<double>(f.filas) * (f.columnas + (std::string(f.forma) == "abiertas" ? 2 : 0));
                BM_Hoja(st, usuario, Libro(f), proyecto, celdas);
            })->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("BM_Hoja/tabletas1000000x1899columnas/tabletas", [](benchmark::State& st) {
        BM_Hoja(st, "tabletas", LibroMillon(), ProyectoTabletas("millon", {{"V", 3}}), 2e6);
    })->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Hoja/xls_textos1000000x16hojas/lectura", [](benchmark::State& st) {
        BM_Hoja(st, "lectura", XlsTextos(), fs::path(), 1e6);
    })->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    // A child: one use, then its peak and what the user said.
    if (argc == 6 && std::string_view(argv[1]) == kBanderaMedida) {
        // The user's folders (the work folder, the temporary one) are the child's own.
        setenv("TMPDIR", argv[5], 1);
        setenv("HOME", argv[5], 1);
        const std::string dicho = Usa(argv[2], argv[3], argv[4], argv[5]);
        return InformaPico(true, &dicho);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
