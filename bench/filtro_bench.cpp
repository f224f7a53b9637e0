// A filter of four terms, with an "or" and a negation, evaluated over every
// case of a generated project of 1,000,000 cases read from its data file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"

namespace {

using namespace orva;

// Times reading each record and testing it against a compiled filter. The set-up writes the data
// file, describes four variables in the session's structure and compiles the filter once, before
// the loop. The variables are defined ahead of CompilaFiltros because the filter refers to them by
// name.
constexpr int32_t Casos = 1'000'000;
constexpr int Columnas = 40;

// SEXO at 1, EDAD at 2 (two columns), REGION at 4 (two columns), NSE at 6.
void DefineVariable(Sesion& s, int c, const char* nombre, int ancho) {
    auto& e = s.Proyecto.Estructura;
    e.ColumnasConNombre.push_back(static_cast<int16_t>(c));
    e.NombreColumna[static_cast<size_t>(c)] = nombre;
    e.LongitudColumna[static_cast<size_t>(c)] = static_cast<int16_t>(ancho);
}

fs::path GeneraDatos(const fs::path& carpeta) {
    fs::path ruta = carpeta / "BENCHD.QDX";
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    std::mt19937 azar(12345);
    // Column n sits at byte n + 3, so REGION, column 4, starts at byte 7. The first four bytes and
    // columns 7 to 40 stay blank throughout.
    std::string r(4 + Columnas, ' ');
    const char nse[] = "ABCDE ";
    auto digitos = [&](size_t posicion, unsigned valor) {   // two columns, leading zero
        r[posicion] = static_cast<char>('0' + valor / 10);
        r[posicion + 1] = static_cast<char>('0' + valor % 10);
    };
    for (int32_t n = 0; n < Casos; ++n) {
        r[4] = static_cast<char>('1' + azar() % 2);
        digitos(5, 15 + azar() % 60);
        digitos(7, 1 + azar() % 12);
        // Index 5 is the blank, which leaves some cases without an NSE; the terminator at 6 is
        // never drawn.
        r[9] = nse[azar() % 6];
        f.write(r.data(), static_cast<std::streamsize>(r.size()));
    }
    return ruta;
}

void BM_EvaluaFiltro(benchmark::State& state) {
    fs::path carpeta = ArchivoTemporalUnico(CarpetaTemporal(), "orva-bench-");
    // Any file holding the unique name has to go before a folder can take it.
    fs::remove(carpeta);
    fs::create_directories(carpeta);
    InteraccionGuion ui;
    Sesion s(ui);
    s.Proyecto.NumColumnas = Columnas;
    EstructuraVacia(s);
    DefineVariable(s, 1, "SEXO", 1);
    DefineVariable(s, 2, "EDAD", 2);
    DefineVariable(s, 4, "REGION", 2);
    DefineVariable(s, 6, "NSE", 1);
    // GeneraDatos closes its stream on returning, so Abre finds the whole file; a non-empty result
    // means failure.
    if (!s.Proyecto.Datos.Abre(GeneraDatos(carpeta), true).empty()) {
        state.SkipWithError("no se pudo abrir el archivo de datos");
        return;
    }
    s.Proyecto.NumCasos = Casos;
    CompilaFiltros(s, "SEXO=1*EDAD=18/40+~REGION=1/3*NSE=A B");

    int64_t aceptados = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports one pass and not their sum.
        aceptados = 0;
        for (int32_t n = 1; n <= Casos; ++n) {
            LeeRegistro(s, n);
            aceptados += EvaluaFiltro(s, 1);
        }
        benchmark::DoNotOptimize(aceptados);
    }
    state.counters["aceptados"] = static_cast<double>(aceptados);
    s.Proyecto.Datos.Cierra();
    std::error_code ec;
    fs::remove_all(carpeta, ec);
}

} // namespace

BENCHMARK(BM_EvaluaFiltro)->Unit(benchmark::kMillisecond);
