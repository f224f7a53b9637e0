// The error report of the cleaning run: 20 rules (single and multiple answers,
// filters, a rule condition, allowed and refused codes, a sum, a comparison, a
// transfer, condition rules) over 1,000,000 stored cases of 40 columns, every
// failure of every case reported. One case in 2,000 carries planted faults, so
// the workbook written at the end is small beside the run (its rows are counted).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cleaning/limpieza.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "records/estructura.h"
#include "sesion/sesion.h"

namespace {

using namespace orva;

constexpr int32_t Casos = 1'000'000;
constexpr int32_t Columnas = 40;

const char* const kReglas =
    "Y 7\r\nY 8,VU 1/4\r\nY 9\r\nYS 11/13,M 9\r\nF 7=1\r\nY 14\r\nF\r\nY 15,R 8=1/3\r\nC 7=1>14\r\n"
    "Y 16\r\nY 17,VN 5\r\nY 18\r\nY 19\r\nY 20\r\nY 21,S 1/9\r\nY 22,= 21\r\nY 23,T 24/25\r\nY 24,B\r\n"
    "Y 25,B\r\nC 16=1:18=1\r\n";

std::string Caso(int32_t n, std::mt19937& azar) {
    auto d = [&azar](int a, int b) { return static_cast<char>('0' + a + static_cast<int>(azar() % static_cast<unsigned>(b - a + 1))); };
    std::string r(4 + Columnas, ' ');
    auto pon = [&r](int col, char c) { r[static_cast<size_t>(col) + 3] = c; };
    const std::string id = std::to_string(n);
    r.replace(4 + 6 - id.size(), id.size(), id);
    const char p1 = d(1, 2), p2 = d(1, 4);
    pon(7, p1);
    pon(8, p2);
    pon(9, d(1, 9));
    pon(10, d(0, 9));
    pon(11, '1');
    pon(12, d(2, 5));
    if (azar() % 2) pon(13, d(6, 9));
    if (p1 == '1') pon(14, d(1, 3));
    if (p2 <= '3') pon(15, d(1, 4));
    const char c16 = d(1, 5);
    pon(16, c16);
    pon(17, d(1, 4));
    pon(18, c16 == '1' ? '1' : d(2, 5));
    pon(19, d(1, 5));
    pon(20, d(1, 5));
    const char suma = d(1, 9);
    pon(21, suma);
    pon(22, suma);
    const char t = d(1, 5);
    pon(23, t);
    pon(24, t);
    if (n % 2000 == 0) {
        pon(7, ' ');   // P1 missing: its rule, and Q where it was answered
        pon(12, '1');  // a repeated code
        pon(22, '9');  // a wrong comparison
    }
    return r;
}

void BM_InformeDeErrores(benchmark::State& state) {
    fs::path carpeta = ArchivoTemporalUnico(CarpetaTemporal(), "orva-bench-");
    fs::remove(carpeta);
    fs::create_directories(carpeta);
    const fs::path ruta = carpeta / "BENCHD.QDX";
    {
        std::mt19937 azar(29);
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        for (int32_t c = 1; c <= Casos; ++c) f << Caso(c, azar);
    }
    InteraccionGuion ui;
    Sesion s(ui);
    s.Proyecto.NumColumnas = Columnas;
    EstructuraVacia(s);
    auto& e = s.Proyecto.Estructura;
    auto codigos = [&e](int col, int hasta) {
        for (int c = 1; c <= hasta; ++c) e.CodigosColumna[static_cast<size_t>(col)] += "\x01" + std::to_string(c);
    };
    e.LongitudColumna[1] = 6;
    e.LongitudColumna[9] = 2;
    e.RangoColumna[9] = "\x01/\x01" "10\x01" "99";
    for (int col : {7, 8, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) codigos(col, 9);
    e.ColumnaMadre[12] = e.ColumnaMadre[13] = 11;
    if (!s.Proyecto.Datos.Abre(ruta, true).empty()) {
        state.SkipWithError("no se pudo abrir el archivo de datos");
        return;
    }
    s.Proyecto.NumCasos = Casos;
    s.Proyecto.ColumnaIdentificador = 1;
    s.Proyecto.Carpetas.CarpetaTrabajo = carpeta;
    s.Proyecto.Carpetas.CarpetaSalidas = carpeta;   // the workbook goes with the rest
    s.Proyecto.LimpiezaDesactualizada = -1;
    s.Sintaxis.Temp.CasoCalculado.assign(static_cast<size_t>(Casos) + 1, true);
    s.Ventana.Cajas[6].Text = kReglas;
    s.Ventana.ProcesoActual = 6;
    fs::path libro;
    s.Limpieza.MuestraInforme = [&libro](const fs::path& r) {
        libro = r;
        return std::string();
    };
    for (auto _ : state) {
        ui.mensajes.clear();
        s.Datos.CasoEditor = 1;
        EjecutaClean(s, LimpiezaInforme, {0, 1, 7});
    }
    if (!ui.mensajes.empty()) state.SkipWithError(ui.UltimoMensaje().c_str());
    if (libro.empty()) state.SkipWithError("no se escribió el libro");
    state.counters["libro_bytes"] = libro.empty() ? 0 : static_cast<double>(fs::file_size(libro));
    s.Proyecto.Datos.Cierra();
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}
BENCHMARK(BM_InformeDeErrores)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
