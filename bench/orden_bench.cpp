// Datos > Ordenar on a project of 1,000,000 cases and 300 columns by two keys
// (a two-column field with many ties, then a three-column field descending):
// the keys read, the stable sort, and the data file rewritten aside and
// committed with the case count. The goal is 2 s for the whole command.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

#include "dataeditor/orden_casos.h"
#include "dataeditor/secuencia.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "records/estructura.h"
#include "records/registros.h"

using namespace orva;

namespace {

constexpr int kCasos = 1'000'000;
constexpr int kColumnas = 300;

// The generated project, written once in the temporary folder and removed at exit;
// `original` keeps the unsorted data file to put back before every run.
struct Proyecto {
    InteraccionGuion ui;
    Sesion s{ui};
    fs::path carpeta, datos, cabecera, original;

    Proyecto() {
        carpeta = CarpetaTemporal() / ("orva-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(carpeta);
        datos = carpeta / "BENCHD.QDX";
        cabecera = carpeta / "BENCHT.QDX";
        original = carpeta / "original.bin";
        std::mt19937 azar(42);
        std::string registro(kColumnas + 4, ' ');
        std::string bloque;
        std::ofstream f(original, std::ios::binary);
        for (int r = 0; r < kCasos; ++r) {
            for (int c = 4; c < kColumnas + 4; ++c) registro[static_cast<size_t>(c)] = static_cast<char>('0' + azar() % 10);
            if (r % 50 == 0) registro.replace(4 + 1, 2, "  ");   // some empty first keys
            bloque += registro;
            if (bloque.size() > (1 << 22)) f.write(bloque.data(), static_cast<std::streamsize>(bloque.size())), bloque.clear();
        }
        f.write(bloque.data(), static_cast<std::streamsize>(bloque.size()));
        f.close();
        std::string h(188, '\0');
        h.replace(129, 4, BytesRealCabecera(static_cast<float>(kCasos)));
        h.replace(133, 4, BytesRealCabecera(static_cast<float>(kColumnas)));
        std::ofstream(cabecera, std::ios::binary).write(h.data(), static_cast<std::streamsize>(h.size()));
        s.Proyecto.NumColumnas = kColumnas;
        s.Proyecto.NumCasos = kCasos;
        s.Proyecto.Cabecera.Abre(cabecera, true);
        EstructuraVacia(s);
        s.Proyecto.Estructura.LongitudColumna[2] = 2;
        s.Proyecto.Estructura.LongitudColumna[20] = 3;
        int16_t natural = SecuenciaNatural;
        GeneraSecuencia(s, natural);
    }
    // The unsorted data back in place (not timed).
    void Restaura() {
        s.Proyecto.Datos.Cierra();
        fs::copy_file(original, datos, fs::copy_options::overwrite_existing);
        s.Proyecto.Datos.Abre(datos, true);
        s.Proyecto.NumCasos = kCasos;
        s.Datos.BufferEdicion.clear();
    }
    ~Proyecto() {
        s.Proyecto.Datos.Cierra();
        s.Proyecto.Cabecera.Cierra();
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
};

Proyecto& ElProyecto() {
    static Proyecto p;
    return p;
}

// The whole command: keys, sort, rewrite aside, commit.
void BM_OrdenaCasosPorDosClaves(benchmark::State& state) {
    Proyecto& p = ElProyecto();
    for (auto _ : state) {
        state.PauseTiming();
        p.Restaura();
        p.ui.textos = {"2 -20"};
        p.ui.mensajes.clear();
        state.ResumeTiming();
        MnuDatosOrdenar(p.s);
        if (!p.ui.mensajes.empty()) state.SkipWithError(p.ui.UltimoMensaje().c_str());
    }
    state.SetItemsProcessed(state.iterations() * kCasos);
}
BENCHMARK(BM_OrdenaCasosPorDosClaves)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Only the keys and the order, without the rewrite.
void BM_OrdenPorDosClaves(benchmark::State& state) {
    Proyecto& p = ElProyecto();
    p.Restaura();
    for (auto _ : state) benchmark::DoNotOptimize(OrdenPorClaves(p.s, {2, -20}));
    state.SetItemsProcessed(state.iterations() * kCasos);
}
BENCHMARK(BM_OrdenPorDosClaves)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
