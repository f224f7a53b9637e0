// The error report past one sheet: 1,048,600 stored cases of 10 columns, each
// failing one rule (a question left blank), listed with two columns: the whole
// run of Informes > Errores, from the first case to the workbook in its place
// (two sheets of "Observaciones"). Reports the time, the peak memory of the
// process and the workbook's size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cleaning/limpieza.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "records/estructura.h"
#include "sesion/sesion.h"

namespace {

using namespace orva;

constexpr int32_t kCasos = 1'048'600;
constexpr int32_t kColumnas = 10;

void BM_InformeDeErroresPasaDeUnaHoja(benchmark::State& estado) {
    const fs::path carpeta = ArchivoTemporalUnico(CarpetaTemporal(), "orva-bench-");
    fs::remove(carpeta);
    fs::create_directories(carpeta);
    const fs::path ruta = carpeta / "BENCHD.QDX";
    {
        // Identifier at 1-7, P1 at 8 answered, P2 at 9 left blank, P3 at 10.
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        std::string r(4 + kColumnas, ' ');
        for (int32_t c = 1; c <= kCasos; ++c) {
            const std::string id = std::to_string(c);
            r.replace(4, 7, std::string(7 - id.size(), ' ') + id);
            r[4 + 7] = static_cast<char>('1' + c % 3);
            r[4 + 9] = static_cast<char>('1' + c % 2);
            f << r;
        }
    }
    InteraccionGuion ui;
    Sesion s(ui);
    s.Proyecto.NumColumnas = kColumnas;
    EstructuraVacia(s);
    auto& e = s.Proyecto.Estructura;
    e.LongitudColumna[1] = 7;
    for (int col : {8, 9, 10}) e.CodigosColumna[static_cast<size_t>(col)] = "\x01" "1\x01" "2\x01" "3";
    e.NombreColumna[9] = "P2";
    e.TituloColumna[9] = "Segunda pregunta";
    if (!s.Proyecto.Datos.Abre(ruta, true).empty()) {
        estado.SkipWithError("no se pudo abrir el archivo de datos");
        return;
    }
    s.Proyecto.NumCasos = kCasos;
    s.Proyecto.ColumnaIdentificador = 1;
    s.Proyecto.CodigoProyecto = "BENCH";
    s.Proyecto.Carpetas.CarpetaTrabajo = carpeta;
    s.Proyecto.Carpetas.CarpetaSalidas = carpeta;
    s.Proyecto.LimpiezaDesactualizada = -1;
    s.Sintaxis.Temp.CasoCalculado.assign(static_cast<size_t>(kCasos) + 1, true);
    s.Ventana.Cajas[6].Text = "Y 8\r\nY 9\r\nY 10";
    s.Ventana.ProcesoActual = 6;
    fs::path libro;
    s.Limpieza.MuestraInforme = [&libro](const fs::path& r) {
        libro = r;
        return std::string();
    };
    for (auto _ : estado) {
        ui.mensajes.clear();
        s.Datos.CasoEditor = 1;
        EjecutaClean(s, LimpiezaInforme, {0, 1, 9});
    }
    if (!ui.mensajes.empty()) estado.SkipWithError(ui.UltimoMensaje().c_str());
    if (libro.empty()) estado.SkipWithError("no se escribió el libro");
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    estado.counters["pico_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
    estado.counters["libro_MB"] = libro.empty() ? 0 : static_cast<double>(fs::file_size(libro)) / (1 << 20);
    estado.counters["fallas"] = kCasos;
    s.Proyecto.Datos.Cierra();
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}
BENCHMARK(BM_InformeDeErroresPasaDeUnaHoja)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
