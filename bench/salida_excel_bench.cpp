// The Excel output of a linear book: 200 tables of 10 columns by 20 rows, each
// loaded, counted, written into its own formatted sheet and gathered with an
// index sheet into one workbook saved in the work folder (the sheets' own files
// included). The project (2,000 cases; a 10-category variable at column 1 and a
// 20-category one at 2-3) is written into a fresh folder at the start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "builder/carga_eje.h"
#include "output/salida_excel.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

namespace orva {
namespace {

constexpr int kCasos = 2000;
constexpr int kTablas = 200;

void Escribe(const fs::path& r, const std::string& t) {
    ArchivoBinario f;
    f.Abre(r);
    f.Trunca(0);
    f.Escribe(0, t.data(), t.size());
}

fs::path Proyecto() {
    const fs::path carpeta = CarpetaTemporal() / "orva-bench-salida";
    fs::create_directories(carpeta);
    std::string cabecera = CabeceraNueva("6.12.48");
    const float casos = kCasos, columnas = 3;
    std::memcpy(&cabecera[PosNumCasos - 1], &casos, 4);
    std::memcpy(&cabecera[PosNumColumnas - 1], &columnas, 4);
    std::string estructura = "-0 Estudio de prueba\r\n-1 Diez categorías\r\n";
    for (int k = 1; k <= 10; ++k) estructura += std::to_string(k % 10) + " Categoría " + std::to_string(k) + "\r\n";
    estructura += "-2 Veinte categorías\r\nLON 2\r\n";
    for (int k = 1; k <= 20; ++k) estructura += std::to_string(k) + " Grupo " + std::to_string(k) + "\r\n";
    std::string datos;
    for (int c = 0; c < kCasos; ++c) {
        const int g = 1 + (c * 7 + c / 10) % 20;
        datos += std::string(4, '\0') + static_cast<char>('0' + c % 10) + static_cast<char>('0' + g / 10) +
                 static_cast<char>('0' + g % 10);
    }
    Escribe(carpeta / "BENCHT.QDX", cabecera);
    Escribe(carpeta / "BENCHR.QDX", estructura);
    Escribe(carpeta / "BENCHD.QDX", datos);
    return carpeta;
}

void BM_LibroLineal(benchmark::State& estado) {
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) estado.SkipWithError("sin carpetas de sesión");
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    s.Proyecto.CarpetaProyecto = Proyecto();
    s.Proyecto.CodigoProyecto = "BENCH";
    AbreProyecto(s, 0);
    if (!s.MensajeError.empty()) estado.SkipWithError(s.MensajeError.c_str());
    // The finished workbook is shown with the desktop's opener: here one that does nothing.
    const fs::path bin = s.Proyecto.CarpetaProyecto / "bin";
    fs::create_directories(bin);
    Escribe(bin / "xdg-open", "#!/bin/sh\nexit 0\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    ::setenv("PATH", (bin.native() + ":" + std::getenv("PATH")).c_str(), 1);
    // The general options as the navigation list leaves them.
    s.Tablas.OpcionesGenerales = OpcionesGeneralesIniciales;
    FilaNavegacion fila{"Veinte categorías", "YN 2"};
    fila.Marcada = true;
    s.Tablas.Navegacion.assign(kTablas, fila);
    for (auto _ : estado) {
        CargaEje(s, "XN 1", "X");
        const ResultadoSalida r = SalidaExcel(s, 1, 2, 0);
        if (!r.completa) {
            estado.SkipWithError(ui.UltimoMensaje().c_str());
            break;
        }
    }
    estado.counters["base"] = s.Tablas.Cuadro.Casilleros(1, 1, 1);
    estado.counters["casos"] = s.Proyecto.NumCasos;
    estado.counters["columnas"] = s.Tablas.Cuadro.ColumnasCuadro - 2;
    estado.counters["filas"] = s.Tablas.Cuadro.FilasCuadro - 5;
}
BENCHMARK(BM_LibroLineal)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orva
