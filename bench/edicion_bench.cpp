// Edition run of ten instructions (AGR, CAT, nested filter blocks, two temporary
// names) over a generated project of 1,000,000 cases and 300 columns: preparation
// and execution of every case, records written back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "records/estructura.h"
#include "sesion/sesion.h"
#include "edition/edicion.h"

namespace orva {
namespace {

constexpr int kCasos = 1'000'000;
constexpr int kColumnas = 300;

const char* const kPrograma =
    "DEC TA(3) Marcas\r\n"
    "DEC TB(4) Otras\r\n"
    "1/6,AGR 7/9\r\n"
    "TA,CAT 10/19,V 1\r\n"
    "F 20=1/5\r\n"
    "TB,AGR 21/22,E 1 2 * 3,POR 2\r\n"
    "F 28=1\r\n"
    "30/32,CAT 40/42,V 1\r\n"
    "F\r\n"
    "25=1 > TB,AGR 26,REP\r\n"
    "F\r\n"
    "60/63,AGR 64/66,E 1 5\r\n";

// The pristine data file: codes 1..9 or blanks, with the shapes the program expects
// (empty code lists, at most three marked yes/no columns).
fs::path GeneraDatos(const fs::path& carpeta) {
    fs::path ruta = carpeta / "BENCHD.ORIG";
    if (fs::exists(ruta)) return ruta;
    std::mt19937 azar(12345);
    std::uniform_int_distribution<int> digito(0, 9);
    std::ofstream f(ruta, std::ios::binary);
    std::string registro(kColumnas + 4, ' ');
    for (int c = 0; c < kCasos; ++c) {
        for (int col = 1; col <= kColumnas; ++col) {
            int d = digito(azar);
            registro[static_cast<size_t>(col) + 3] = d == 0 ? ' ' : static_cast<char>('0' + d);
        }
        for (int col : {1, 2, 3, 4, 5, 6, 60, 61, 62, 63}) registro[static_cast<size_t>(col) + 3] = ' ';
        for (int col = 10; col <= 19; ++col)
            registro[static_cast<size_t>(col) + 3] = col - 10 < c % 4 ? '1' : '2';
        f.write(registro.data(), static_cast<std::streamsize>(registro.size()));
    }
    return ruta;
}

void Prepara(Sesion& s, const fs::path& datos) {
    EstadoProyecto& p = s.Proyecto;
    p.NumCasos = kCasos;
    p.NumColumnas = kColumnas;
    p.VersionProyecto = "6.12.48";
    p.Datos.Abre(datos, true);
    EstructuraVacia(s);
    p.Estructura.TituloColumna.assign(kColumnas + 1, "Columna");
    s.Ventana.ProcesoActual = 4;
    s.Ventana.Cajas[4].Text = kPrograma;
}

fs::path CarpetaBench() {
    fs::path carpeta = CarpetaTemporal() / "orva-bench-edicion";
    fs::create_directories(carpeta);
    return carpeta;
}

// Every case computed and every record written back (the first run over new data).
void BM_EdicionCompleta(benchmark::State& estado) {
    fs::path original = GeneraDatos(CarpetaBench());
    fs::path datos = CarpetaBench() / "BENCHD.QDX";
    for (auto _ : estado) {
        estado.PauseTiming();
        fs::copy_file(original, datos, fs::copy_options::overwrite_existing);
        InteraccionGuion ui;
        Sesion s(ui);
        Prepara(s, datos);
        s.Proyecto.EdicionDesactualizada = -1;
        estado.ResumeTiming();

        EjecutaEdicion(s, "");
        if (!s.MensajeError.empty()) estado.SkipWithError(s.MensajeError.c_str());
    }
    fs::remove(datos);
}
BENCHMARK(BM_EdicionCompleta)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every case computed again over data the program already edited: no record changes.
void BM_EdicionSinCambios(benchmark::State& estado) {
    fs::path original = GeneraDatos(CarpetaBench());
    fs::path datos = CarpetaBench() / "BENCHD.QDX";
    fs::copy_file(original, datos, fs::copy_options::overwrite_existing);
    InteraccionGuion ui;
    Sesion s(ui);
    Prepara(s, datos);
    EjecutaEdicion(s, "");
    for (auto _ : estado) {
        s.Proyecto.EdicionDesactualizada = -1;
        EjecutaEdicion(s, "");
        if (!s.MensajeError.empty()) estado.SkipWithError(s.MensajeError.c_str());
    }
    s.Proyecto.Datos.Cierra();
    fs::remove_all(CarpetaBench());
}
BENCHMARK(BM_EdicionSinCambios)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orva
