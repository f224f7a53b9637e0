// SALIDA EXCEL of a large project: 200,000 cases by 26 exported variables
// (a case number and a region as the two key columns of FORMATO 2, and 24
// labelled questions, one in seven blank), the whole export from the syntax to
// the saved workbook: "Matriz", the two label sheets and 4.8 million lines of
// "Lista" over five sheets. Reports the time and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <string>

#include "exports/excel.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"

namespace orva {
namespace {

constexpr int kCasos = 200000;
constexpr int kPreguntas = 24;
constexpr int kLargo = 7 + kPreguntas;   // NUMERO 1-6, REGION 7, P1 to P24 at 8 onwards

fs::path Proyecto() {
    const fs::path carpeta = CarpetaTemporal() / "orva-bench-exportar-excel";
    fs::create_directories(carpeta);
    std::string cabecera = CabeceraNueva("6.12.48");
    const float casos = kCasos, columnas = kLargo;
    std::memcpy(&cabecera[PosNumCasos - 1], &casos, 4);
    std::memcpy(&cabecera[PosNumColumnas - 1], &columnas, 4);
    std::string estructura = "-0 Estudio grande\r\n-1 Identificador\r\nNOM NUMERO\r\nLON 6\r\n-7 Región\r\nNOM REGION\r\n";
    for (int k = 1; k <= 5; ++k) estructura += std::to_string(k) + " Región " + std::to_string(k) + "\r\n";
    for (int p = 1; p <= kPreguntas; ++p) {
        estructura += "-" + std::to_string(7 + p) + " Pregunta " + std::to_string(p) + "\r\nNOM P" + std::to_string(p) + "\r\n";
        for (int k = 1; k <= 9; ++k) estructura += std::to_string(k) + " Respuesta " + std::to_string(k) + "\r\n";
    }
    std::string datos;
    datos.reserve(static_cast<size_t>(kCasos) * (4 + kLargo));
    for (int c = 1; c <= kCasos; ++c) {
        const std::string id = std::to_string(c);
        datos += std::string(4, '\0');   // the record's weight: none
        datos += std::string(6 - id.size(), ' ') + id;
        datos += static_cast<char>('1' + c % 5);
        for (int p = 1; p <= kPreguntas; ++p)
            datos += (c + p) % 7 == 0 ? ' ' : static_cast<char>('1' + (c * 31 + p * 7) % 9);
    }
    for (const auto& [nombre, texto] : {std::pair{"GRANDT.QDX", &cabecera}, std::pair{"GRANDR.QDX", &estructura},
                                        std::pair{"GRANDD.QDX", &datos}})
        if (!GrabaArchivoSeguro(carpeta / nombre, *texto).empty()) return {};
    return carpeta;
}

void BM_ExportarExcelFormato2(benchmark::State& estado) {
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) estado.SkipWithError("sin carpetas de sesión");
    s.Proyecto.CarpetaProyecto = Proyecto();
    s.Proyecto.CodigoProyecto = "GRAND";
    AbreProyecto(s, 0);
    if (!s.MensajeError.empty()) estado.SkipWithError(s.MensajeError.c_str());
    std::string sintaxis = "FORMATO 2\r\nY NUMERO\r\nY REGION";
    for (int p = 1; p <= kPreguntas; ++p) sintaxis += "\r\nY P" + std::to_string(p);
    s.Ventana.Cajas[3].Text = sintaxis;
    fs::path libro;
    s.Hooks.MuestraLibro = [&](Sesion&, const fs::path& ruta) { libro = ruta; };
    for (auto _ : estado) {
        libro.clear();
        ExportarExcel(s);
        if (libro.empty()) {
            estado.SkipWithError(("sin libro: " + ui.UltimoMensaje()).c_str());
            break;
        }
        estado.counters["libro_MB"] = static_cast<double>(fs::file_size(libro)) / (1 << 20);
        fs::remove(libro);
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    estado.counters["pico_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
    estado.counters["casos"] = s.Proyecto.NumCasos;
}
BENCHMARK(BM_ExportarExcelFormato2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace orva
