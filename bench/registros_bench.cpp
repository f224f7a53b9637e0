// Reads every case of a project of 1,000,000 cases and 300 columns and decodes
// ten fields of each: the inner loop of every count and export.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>

#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "records/codificacion.h"
#include "records/estructura.h"
#include "records/registros.h"

using namespace orva;

namespace {

constexpr int kCasos = 1'000'000;
constexpr int kColumnas = 300;

struct Campo { int16_t columna, ancho; };
// Columns count from 1, and a field must end by kColumnas: the last one, at 299 and 2 wide, fills
// 299 and 300.
constexpr Campo kCampos[10] = {{1, 1}, {2, 2}, {10, 1}, {20, 3}, {50, 1},
                               {100, 2}, {150, 1}, {200, 5}, {250, 1}, {299, 2}};

// The generated project, written once in the temporary folder and removed at exit.
struct Proyecto {
    InteraccionGuion ui;
    Sesion s{ui};
    fs::path carpeta;

    Proyecto() {
        carpeta = CarpetaTemporal() / ("orva-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(carpeta);
        const fs::path datos = carpeta / "BENCHD.QDX";
        std::mt19937 azar(42);
        const std::string alfabeto = "1234567890XYABC ";
        // Four bytes precede the columns and stay blank, so column c lies at offset c + 3 and a
        // record takes 304 bytes.
        std::string registro(kColumnas + 4, ' ');
        std::string bloque;
        std::ofstream f(datos, std::ios::binary);
        for (int r = 0; r < kCasos; ++r) {
            for (int c = 4; c < kColumnas + 4; ++c) registro[static_cast<size_t>(c)] = static_cast<char>('0' + azar() % 10);
            registro[4] = alfabeto[azar() % alfabeto.size()];   // a coded one-column field, sometimes blank
            // Offset 23 is column 20, the three-wide field; records 0, 7, 14 and so on get it.
            if (r % 7 == 0) registro.replace(4 + 19, 3, "  5");  // a right-aligned number
            bloque += registro;
            // The comma keeps the clear under the same if, so memory stays near 4 MB while some
            // 304 MB are written.
            if (bloque.size() > (1 << 22)) f.write(bloque.data(), static_cast<std::streamsize>(bloque.size())), bloque.clear();
        }
        f.write(bloque.data(), static_cast<std::streamsize>(bloque.size()));
        // Flushes what the stream still buffers before Datos opens the same path.
        f.close();
        s.Proyecto.NumColumnas = kColumnas;
        s.Proyecto.NumCasos = kCasos;
        EstructuraVacia(s);
        // The width is stored under the field's first column, since ValorColumna is later given
        // only that column.
        for (auto& c : kCampos) s.Proyecto.Estructura.LongitudColumna[static_cast<size_t>(c.columna)] = c.ancho;
        s.Proyecto.Datos.Abre(datos, true);
    }
    ~Proyecto() {
        s.Proyecto.Datos.Cierra();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of the destructor.
        fs::remove_all(carpeta, ec);
    }
};

Proyecto& ElProyecto() {
    // Built on the first call, which comes before the timed loop, so writing the data isn't
    // measured.
    static Proyecto p;
    return p;
}

void BM_LeeCasosYDecodifica(benchmark::State& state) {
    Sesion& s = ElProyecto().s;
    for (auto _ : state) {
        double suma = 0;
        for (int32_t n = 1; n <= kCasos; ++n) {
            LeeRegistro(s, n);
            for (auto& c : kCampos) suma += ValorColumna(s, c.columna);
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kCasos);
}
BENCHMARK(BM_LeeCasosYDecodifica)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
