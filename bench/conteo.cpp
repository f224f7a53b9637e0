// Counting a 10 by 20 categorical table over 1,000,000 cases from compiled
// axes, unweighted and weighted, and building its text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "records/estructura.h"
#include "sesion/sesion.h"
#include "tables/conteo.h"
#include "tables/tabla_texto.h"

using namespace orva;

namespace {

// Times counting a table from axes in memory, counting it through ProcesaTabla with weights from a
// file, and writing its text. Proyecto fills the session's axes and weights, and ProyectoEnDisco
// adds a data file to them. Each benchmark builds its project before its loop, so the set-up stays
// out of the figures.
constexpr int Casos = 1000000;

// A compiled categorical axis: base, title and one element per category,
// each case in exactly one category.
void Categorica(DatosEje& e, int categorias, std::mt19937& azar) {
    e = DatosEje{};
    e.Neje.push_back("TOTAL");
    e.Feje.push_back("+");
    e.Meje.push_back(std::string(Casos, '1'));
    e.Neje.push_back("Pregunta");
    e.Feje.push_back("T");
    e.Meje.push_back(std::string(Casos, '0'));
    for (int k = 1; k <= categorias; ++k) {
        e.Neje.push_back("Categoría " + std::to_string(k));
        e.Feje.push_back("");
        e.Meje.push_back(std::string(Casos, '0'));
    }
    std::uniform_int_distribution<int> d(0, categorias - 1);
    // The offset 3 relies on a fresh DatosEje already holding one element, which puts the base at
    // 1, the title at 2 and the categories from 3: with 10 categories, draws of 0 to 9 mark
    // elements 3 to 12.
    for (int c = 0; c < Casos; ++c) e.Meje[3 + d(azar)][c] = '1';
}

struct Proyecto {
    InteraccionGuion ui;
    // Needs ui declared first, so that it is constructed before the session and destroyed after
    // it.
    Sesion s{ui};
    explicit Proyecto(bool ponderado) {
        // The fixed seed repeats the data, and drawing weights after both axes keeps the axes
        // identical with and without weighting.
        std::mt19937 azar(7);
        s.Proyecto.NumCasos = Casos;
        Categorica(s.Constructor.EjeX, 10, azar);
        Categorica(s.Constructor.EjeY, 20, azar);
        s.Tablas.Universo.Pesos.assign(Casos + 1, 1.0f);
        if (ponderado) {
            std::uniform_real_distribution<float> w(0.5f, 1.5f);
            for (int c = 1; c <= Casos; ++c) s.Tablas.Universo.Pesos[c] = w(azar);
            s.Tablas.ColumnaPonderacion = -9997;
        }
    }
};

// The same table counted by ProcesaTabla, with its weights read from column 1
// of a data file of a million records (three columns each).
struct ProyectoEnDisco : Proyecto {
    fs::path carpeta = CarpetaTemporal() / ("orva-bench-conteo-" + std::to_string(std::random_device{}()));
    ProyectoEnDisco() : Proyecto(false) {
        fs::create_directories(carpeta);
        std::string datos;
        datos.reserve(static_cast<size_t>(Casos) * 7);
        std::mt19937 azar(11);
        // Seven bytes a record: four ahead of the columns, a digit from 1 to 9 in column 1, two
        // blanks. A remainder of 4 writes '5'.
        for (int c = 0; c < Casos; ++c) datos += std::string("    ") + static_cast<char>('1' + azar() % 9) + "  ";
        // The temporary stream closes with this statement, so the file is complete before Abre
        // opens it.
        std::ofstream(carpeta / "BENCHD.QDX", std::ios::binary).write(datos.data(), static_cast<std::streamsize>(datos.size()));
        s.Proyecto.NumColumnas = 3;
        EstructuraVacia(s);
        s.Proyecto.Datos.Abre(carpeta / "BENCHD.QDX", true);
        s.Tablas.PropiedadesTabla = ",PONDERA 1";
    }
    ~ProyectoEnDisco() {
        // Closed before its folder goes; the error code keeps a failed removal from throwing.
        s.Proyecto.Datos.Cierra();
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
};

void ProcesaPonderada(benchmark::State& estado) {
    ProyectoEnDisco p;
    for (auto _ : estado) {
        ProcesaTabla(p.s);
        benchmark::DoNotOptimize(p.s.Tablas.Cuadro.Casilleros(2, 1, 1));
    }
    estado.counters["base_ponderada"] = p.s.Tablas.Cuadro.Casilleros(2, 1, 1);
}

void Cuenta(benchmark::State& estado, bool ponderado) {
    Proyecto p(ponderado);
    for (auto _ : estado) {
        CuentaTabla(p.s);
        benchmark::DoNotOptimize(p.s.Tablas.Cuadro.Casilleros(2, 1, 1));
    }
}

void CuentaSinPonderar(benchmark::State& estado) { Cuenta(estado, false); }
void CuentaPonderada(benchmark::State& estado) { Cuenta(estado, true); }

void ConstruyeTexto(benchmark::State& estado) {
    Proyecto p(false);
    // Counted once outside the loop, so only the text is timed.
    CuentaTabla(p.s);
    for (auto _ : estado) {
        ConstruyeTabla(p.s);
        benchmark::DoNotOptimize(p.s.Tablas.Cuadro.FilasCuadro);
    }
}

} // namespace

BENCHMARK(CuentaSinPonderar)->Unit(benchmark::kMillisecond);
BENCHMARK(CuentaPonderada)->Unit(benchmark::kMillisecond);
BENCHMARK(ProcesaPonderada)->Unit(benchmark::kMillisecond);
BENCHMARK(ConstruyeTexto)->Unit(benchmark::kMillisecond);
