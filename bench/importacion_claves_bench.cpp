// The key update of the import process: a text file of 200,000 lines, each with
// a unique key, updates the matching cases of a project of 200,000 cases
// (INSERTAR on six columns, two field maps). Goal: 2 s or less.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "imports/importar_sintaxis.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "platform/rutas.h"
#include "project/estructura.h"
#include "project/registros.h"

using namespace orva;

namespace {

constexpr int kCasos = 200'000;
constexpr int kColumnas = 40;

std::string Clave(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%6d", n);
    return b;
}

// The project and the text file, written once in the temporary folder and removed at exit.
struct Proyecto {
    InteraccionGuion ui;
    Sesion s{ui};
    fs::path carpeta, texto;

    Proyecto() {
        carpeta = CarpetaTemporal() / ("orva-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(carpeta);
        const fs::path datos = carpeta / "BENCHD.QDX";
        {
            std::ofstream f(datos, std::ios::binary);
            std::string registro(kColumnas + 4, ' ');
            for (int n = 1; n <= kCasos; ++n) {
                registro.replace(4, 6, Clave(n));
                f << registro;
            }
        }
        // The lines come in another order than the cases: the last case first.
        texto = carpeta / "claves.txt";
        {
            std::ofstream f(texto, std::ios::binary);
            for (int n = kCasos; n >= 1; --n) f << Clave(n) << "ABC" << (n % 10) << "\r\n";
        }
        s.Proyecto.NumColumnas = kColumnas;
        s.Proyecto.NumCasos = kCasos;
        EstructuraVacia(s);
        s.Proyecto.Datos.Abre(datos, true);
        s.Ventana.Cajas[5].Text = "ENTRADA texto\r\nARCHIVO " + TextoDeRuta(texto) +
                                  "\r\nINSERTAR 1/6=1/6\r\nY 10/12=7/9\r\nY 20=10";
    }
    ~Proyecto() {
        s.Proyecto.Datos.Cierra();
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
};

void BM_ActualizaPorClaves(benchmark::State& state) {
    static Proyecto p;
    for (auto _ : state) {
        p.ui.mensajes.clear();
        Importar(p.s);
        if (!p.ui.mensajes.empty()) state.SkipWithError("la importación mostró un mensaje");
    }
    state.SetItemsProcessed(state.iterations() * kCasos);
}
BENCHMARK(BM_ActualizaPorClaves)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
