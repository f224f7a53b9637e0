// The key update of the import process: a text file of 200,000 lines, each with
// a unique key, updates the matching cases of a project of 200,000 cases
// (INSERTAR on six columns, two field maps). Goal: 2 s or less.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "imports/importar_sintaxis.h"
#include "imports/importar_texto.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "records/registros.h"
#include "project/salida_proyecto.h"
#include "sesion/sesion.h"

using namespace orva;

namespace {

constexpr int kCasos = 200'000;
constexpr int kColumnas = 40;

std::string Clave(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%6d", n);
    return b;
}

// A new project of 200,000 cases (each with its key) and the text file, made
// once the way the program makes them: the new empty project, its record
// length, the cases through the direct text import.
struct Proyecto {
    InteraccionGuion ui;
    Sesion s{ui};
    std::string error;

    Proyecto() {
        if (!IniciaCarpetasSesion(s) || !CreaProyectoNuevoVacio(s)) {
            error = "sin proyecto nuevo: " + s.MensajeError;
            return;
        }
        CambiaLongitudRegistro(s, kColumnas);
        const fs::path trabajo = s.Proyecto.Carpetas.CarpetaTrabajo;
        const fs::path casos = trabajo / "casos.txt", texto = trabajo / "claves.txt";
        {
            std::ofstream f(casos, std::ios::binary);
            for (int n = 1; n <= kCasos; ++n) f << Clave(n) << "\r\n";
        }
        // The lines come in another order than the cases: the last case first.
        {
            std::ofstream f(texto, std::ios::binary);
            for (int n = kCasos; n >= 1; --n) f << Clave(n) << "ABC" << (n % 10) << "\r\n";
        }
        std::string arc = TextoDeRuta(casos);
        ImportarTextoDirecto(s, arc, 1);
        if (s.Proyecto.NumCasos != kCasos) error = "los casos no se cargaron: " + s.MensajeError;
        s.Ventana.Cajas[5].Text = "ENTRADA texto\r\nARCHIVO " + TextoDeRuta(texto) +
                                  "\r\nINSERTAR 1/6=1/6\r\nY 10/12=7/9\r\nY 20=10";
    }
};

void BM_ActualizaPorClaves(benchmark::State& state) {
    static Proyecto p;
    if (!p.error.empty()) return state.SkipWithError(p.error.c_str());
    for (auto _ : state) {
        p.ui.mensajes.clear();
        Importar(p.s);
        if (!p.ui.mensajes.empty()) return state.SkipWithError(("la importación mostró: " + p.ui.mensajes.back().texto).c_str());
    }
    state.SetItemsProcessed(state.iterations() * kCasos);
}
BENCHMARK(BM_ActualizaPorClaves)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
