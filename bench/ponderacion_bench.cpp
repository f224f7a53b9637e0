// Raking four groupings of 10, 8, 6 and 10 cells over 1,000,000 cases to
// convergence, from cells already assigned (the reading of the syntax is not
// timed here); the counters report the iterations and whether it converged.
// Then the whole weighting run (F1) over a project of the same cases: reading
// the group statements, raking, and committing every weight (the data file
// written aside and renamed in); the goal is one second.
// Then the whole run over 1,000,000 cases with one grouping whose cells read
// ID (4 bytes), GASTO (3) and SEXO (1), where nearly every case has its own
// combination of those bytes, and the same cells reading ZONA too (9 bytes);
// the counter pico_mb is the peak memory of the process (run each alone).
// And the whole run with one grouping of 100 cells over a field that holds
// 65,536, 65,537 or 100,000 values over the 1,000,000 cases: the cells are
// evaluated once per value, so the three should cost about the same; the
// weights are checked byte for byte against a run that evaluates every case.
// Last, one grouping of two cheap cells that read an 8-byte field 2 or 4 times,
// the field holding 2 or 65,536 to 125,000 values: the program's choice timed
// against the table of combinations always kept and never kept (every case
// evaluated, the baseline).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <vector>

#include "cleaning/ponderacion.h"
#include "cleaning/celdas_ponderacion.h"
#include "cleaning/ponderacion_lectura.h"
#include "cleaning/rastrillo.h"
#include "comun/proyecto_memoria.h"
#include "edition/frente_proceso.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "records/estructura.h"
#include "sesion/sesion.h"

namespace {

using namespace orva;

constexpr int32_t Casos = 1'000'000;

// Categories drawn with uneven shares, the later groupings leaning on the first
// one, so that the groupings are not independent and the raking has work to do.
GruposPonderacion Genera() {
    const std::vector<int32_t> celdas{10, 8, 6, 10};
    GruposPonderacion g;
    for (int32_t n : celdas) {
        std::vector<float> metas(static_cast<size_t>(n) + 1, 0.0f);
        float total = 0;
        for (int32_t j = 1; j <= n; ++j) total += static_cast<float>(j % 3 + 1);
        for (int32_t j = 1; j <= n; ++j) metas[static_cast<size_t>(j)] = static_cast<float>(j % 3 + 1) * 100.0f / total;
        g.AgregaGrupo(metas);
    }
    g.PreparaCasos(Casos, static_cast<int32_t>(celdas.size()));
    std::mt19937 azar(2024);
    for (int32_t c = 0; c < Casos; ++c) {
        const auto primera = static_cast<int32_t>(azar() % 55);
        // 1 + 2 + ... + 10 = 55: cell j drawn with weight j.
        int32_t j = 1, acumulado = 1;
        while (acumulado <= primera) acumulado += ++j;
        g.Celda(c, 0) = static_cast<uint16_t>(j);
        for (size_t k = 1; k < celdas.size(); ++k) {
            const int32_t n = celdas[k];
            const auto sesgada = static_cast<int32_t>((azar() % 2 ? j : azar()) % static_cast<uint32_t>(n));
            // One case in ten falls in no cell of the last grouping (out of its scope).
            g.Celda(c, static_cast<int32_t>(k)) = k == 3 && azar() % 10 == 0 ? 0 : static_cast<uint16_t>(sesgada + 1);
        }
    }
    return g;
}

void BM_RastrillaCuatroVariables(benchmark::State& state) {
    const GruposPonderacion g = Genera();
    ResultadoRastrillo r;
    for (auto _ : state) {
        std::vector<float> pesos(static_cast<size_t>(Casos), 1.0f);
        r = Rastrilla(g, pesos, [] { return false; }, nullptr);
        benchmark::DoNotOptimize(pesos.data());
    }
    state.counters["iteraciones"] = static_cast<double>(r.Iteraciones);
    state.counters["convergio"] = r.Fin == FinRastrillo::Convergio ? 1 : 0;
    if (r.Fin != FinRastrillo::Convergio) state.SkipWithError("no convergió");
}
BENCHMARK(BM_RastrillaCuatroVariables)->Unit(benchmark::kMillisecond)->Iterations(3);

// A project of `Casos` records of `columnas` columns in a folder of its own,
// open in mode Ponderación; `columnasCaso` writes the columns of case c (from 0)
// over a blank record (weight bytes first). The folder goes with it.
class ProyectoBench {
public:
    ProyectoBench(int32_t columnas, const std::function<void(int32_t c, std::string& r)>& columnasCaso)
        : carpeta_(ArchivoTemporalUnico(CarpetaTemporal(), "orva-bench-")), s(ui) {
        fs::remove(carpeta_);
        fs::create_directories(carpeta_);
        {
            std::ofstream f(Datos(), std::ios::binary | std::ios::trunc);
            std::string r;
            for (int32_t c = 0; c < Casos; ++c) {
                r.assign(static_cast<size_t>(columnas) + 4, ' ');
                columnasCaso(c, r);
                f.write(r.data(), static_cast<std::streamsize>(r.size()));
            }
        }
        // The header with the counts: the weights are committed with it.
        std::string h(188, '\0');
        const float casos = Casos, ancho = static_cast<float>(columnas);
        std::memcpy(h.data() + 129, &casos, 4);
        std::memcpy(h.data() + 133, &ancho, 4);
        std::ofstream(carpeta_ / "BENCHT.QDX", std::ios::binary | std::ios::trunc)
            .write(h.data(), static_cast<std::streamsize>(h.size()));
        prueba::Estructura(s, columnas);
        abierto_ = s.Proyecto.Cabecera.Abre(carpeta_ / "BENCHT.QDX", true).empty() && s.Proyecto.Datos.Abre(Datos(), true).empty();
        s.Proyecto.NumCasos = Casos;
        s.Ventana.ProcesoActual = 10;
    }
    ~ProyectoBench() {
        s.Proyecto.Datos.Cierra();
        s.Proyecto.Cabecera.Cierra();
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }
    bool Abierto() const { return abierto_; }
    fs::path Datos() const { return carpeta_ / "BENCHD.QDX"; }

private:
    fs::path carpeta_;
    bool abierto_ = false;

public:
    InteraccionGuion ui;
    Sesion s;
};

// The same cases as a data file of 40 columns: the four groupings at columns 1 to 4 (code 10 as "0").
void BM_PonderarCompleto(benchmark::State& state) {
    const GruposPonderacion g = Genera();
    ProyectoBench p(40, [&g](int32_t c, std::string& r) {
        for (int32_t k = 0; k < 4; ++k) {
            const uint16_t j = g.CeldaDeCaso[static_cast<size_t>(c) * 4 + static_cast<size_t>(k)];
            r[static_cast<size_t>(4 + k)] = j == 0 ? ' ' : static_cast<char>('0' + j % 10);
        }
    });
    if (!p.Abierto()) {
        state.SkipWithError("no se pudo abrir el archivo de datos");
        return;
    }
    Sesion& s = p.s;
    InteraccionGuion& ui = p.ui;
    const fs::path ruta = p.Datos();
    std::string sintaxis;
    for (int32_t k = 0; k < 4; ++k) {
        std::string celdas, metas;
        for (int32_t j = 1; j <= g.Celdas[static_cast<size_t>(k)]; ++j) {
            celdas += "(" + std::to_string(k + 1) + "=" + std::to_string(j) + ")";   // "0" reads as 10
            metas += " " + std::to_string(j % 3 + 1);
        }
        sintaxis += "Y " + celdas + ",E" + metas + "\r\n";
    }
    s.Ventana.Cajas[7].Text = sintaxis;
    for (auto _ : state) {
        ui.mensajes.clear();
        Ponderar(s);
    }
    if (!ui.mensajes.empty()) state.SkipWithError(ui.UltimoMensaje().c_str());
    // The stored weights read back: their sum and the worst margin, in percentage points.
    s.Proyecto.Datos.Cierra();
    {
        std::ifstream f(ruta, std::ios::binary);
        std::string r(44, ' ');
        double suma = 0;
        std::vector<double> celda(static_cast<size_t>(g.Base.back()), 0.0);
        for (int32_t c = 0; c < Casos && f.read(r.data(), 44); ++c) {
            float w;
            std::memcpy(&w, r.data(), 4);
            suma += w;
            for (size_t k = 0; k < 4; ++k)
                celda[static_cast<size_t>(g.Base[k]) + g.CeldaDeCaso[static_cast<size_t>(c) * 4 + k]] += w;
        }
        double peor = 0;
        for (size_t k = 0; k < 4; ++k) {
            double total = 0;
            for (int32_t j = 1; j <= g.Celdas[k]; ++j) total += celda[static_cast<size_t>(g.Base[k] + j)];
            for (int32_t j = 1; j <= g.Celdas[k]; ++j) {
                const size_t i = static_cast<size_t>(g.Base[k] + j);
                peor = std::max(peor, std::fabs(celda[i] * 100 / total - g.MetaCelda[i]));
            }
        }
        state.counters["suma_pesos"] = suma;
        state.counters["peor_margen"] = peor;
        if (std::fabs(suma - Casos) > 0.5 || peor >= 0.001) state.SkipWithError("los pesos no llegan a las metas");
    }
}
BENCHMARK(BM_PonderarCompleto)->Unit(benchmark::kMillisecond)->Iterations(1);

// One grouping of four cells over ID (columns 1-4, 0001 to 9999), GASTO (5-7,
// 000 to 999) and SEXO (8): nearly every case has a combination of its own. With
// `zona`, each cell also reads ZONA (9, always 1 to 9): 9 bytes.
void PonderaPorCampos(benchmark::State& state, bool zona) {
    std::mt19937 azar(2024);
    ProyectoBench p(12, [&azar](int32_t, std::string& r) {
        const std::string id = std::to_string(10000 + 1 + azar() % 9999).substr(1);
        const std::string gasto = std::to_string(1000 + azar() % 1000).substr(1);
        r.replace(4, 4, id);
        r.replace(8, 3, gasto);
        r[11] = static_cast<char>('1' + azar() % 2);
        r[12] = static_cast<char>('1' + azar() % 9);
    });
    if (!p.Abierto()) {
        state.SkipWithError("no se pudo abrir el archivo de datos");
        return;
    }
    for (const auto& [nombre, columna, ancho] :
         {std::tuple{"ID", 1, 4}, std::tuple{"GASTO", 5, 3}, std::tuple{"SEXO", 8, 1}, std::tuple{"ZONA", 9, 1}})
        prueba::DefineVariable(p.s, columna, nombre, ancho);
    const std::string z = zona ? "*ZONA=1/9" : "";
    std::string celdas;
    for (const char* sexo : {"1", "2"})
        for (const char* gasto : {"0/499", "500/999"})
            celdas += std::string("(SEXO=") + sexo + "*GASTO=" + gasto + "*ID=1/9999" + z + ")";
    p.s.Ventana.Cajas[7].Text = "Y " + celdas + ",E 1 2 3 4";
    for (auto _ : state) {
        p.ui.mensajes.clear();
        Ponderar(p.s);
    }
    if (!p.ui.mensajes.empty()) state.SkipWithError(p.ui.UltimoMensaje().c_str());
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["pico_mb"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void BM_PonderarIdGastoSexo8Bytes(benchmark::State& state) { PonderaPorCampos(state, false); }
BENCHMARK(BM_PonderarIdGastoSexo8Bytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PonderarIdGastoSexoZona9Bytes(benchmark::State& state) { PonderaPorCampos(state, true); }
BENCHMARK(BM_PonderarIdGastoSexoZona9Bytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// One grouping of `celdas` cells, each a range of values of K (columns 1 to
// `ancho`), over `combinaciones` values that take turns over the cases, in a
// shuffled order; each cell reads K `lecturas` / `celdas` times (its range, and
// then the whole span of K as many times as needed). `eleccion`: how the cells
// are found (the program's choice by cost, or always or never through the table
// of combinations: never is the baseline, every case evaluated and no
// condition added to do it). The weights of every run are checked byte for
// byte against those of a run of the baseline, and the counter "evaluadas"
// gives the cases whose conditions were evaluated.
void PonderaCombinaciones(benchmark::State& state, int32_t combinaciones, int32_t celdas, int32_t lecturas,
                          int32_t ancho, TablaCeldas eleccion, bool soloLectura = false) {
    std::vector<int32_t> valores(static_cast<size_t>(Casos));
    // From 1: a field of zeros is no 0.
    for (int32_t c = 0; c < Casos; ++c) valores[static_cast<size_t>(c)] = c % combinaciones + 1;
    std::shuffle(valores.begin(), valores.end(), std::mt19937(2024));
    const std::string ceros(static_cast<size_t>(ancho), '0');
    ProyectoBench p(ancho, [&](int32_t c, std::string& r) {
        const std::string v = std::to_string(valores[static_cast<size_t>(c)]);
        r.replace(4, static_cast<size_t>(ancho), ceros.substr(v.size()) + v);
    });
    if (!p.Abierto()) {
        state.SkipWithError("no se pudo abrir el archivo de datos");
        return;
    }
    prueba::DefineVariable(p.s, 1, "K", static_cast<int16_t>(ancho));
    std::string celdasTexto, metas;
    const std::string todo = "*K=1/" + std::to_string(combinaciones);
    for (int32_t j = 0; j < celdas; ++j) {
        const int64_t desde = int64_t{j} * combinaciones / celdas + 1, hasta = int64_t{j + 1} * combinaciones / celdas;
        celdasTexto += "(K=" + std::to_string(desde) + "/" + std::to_string(hasta);
        for (int32_t k = 1; k < lecturas / celdas; ++k) celdasTexto += todo;
        celdasTexto += ")";
        metas += " " + std::to_string(j % 3 + 1);
    }
    p.s.Ventana.Cajas[7].Text = "Y " + celdasTexto + ",E" + metas;
    p.s.Limpieza.Ponderacion.Tabla = eleccion;
    for (auto _ : state) {
        p.ui.mensajes.clear();
        if (soloLectura) {
            // The reading of the syntax alone: the pass over the cases where the way acts.
            LecturaPonderacion l;
            GeneraComandosProceso(p.s, 7, l.Comandos, l.Primera, l.Ultima);
            p.s.Ventana.DetenerPonderacion = 0;
            LeeSintaxisPonderacion(p.s, l);
        } else {
            Ponderar(p.s);
        }
    }
    if (!p.ui.mensajes.empty()) return state.SkipWithError(p.ui.UltimoMensaje().c_str());
    if (soloLectura) Ponderar(p.s);
    state.counters["evaluadas"] = static_cast<double>(p.s.Limpieza.Ponderacion.Evaluadas);
    // The baseline's own runs are followed by a second one as well: each run
    // rewrites the data file and syncs it, and a way whose runs followed fewer
    // writes met a disk with less to flush (the baseline's whole weighting came
    // out faster than runs through the table whose reading was faster).
    const auto pesos = [&p] {
        std::ifstream f(p.Datos(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string elegidos = pesos();
    p.s.Limpieza.Ponderacion.Tabla = TablaCeldas::Nunca;
    Ponderar(p.s);
    if (!p.ui.mensajes.empty()) return state.SkipWithError(p.ui.UltimoMensaje().c_str());
    const bool iguales = pesos() == elegidos;
    state.counters["pesos_iguales"] = iguales ? 1 : 0;
    if (!iguales) state.SkipWithError("los pesos difieren de los de cada caso evaluado");
}

// 100 cells over a 6-byte field: dear cells, which each combination evaluated once spares.
void BM_PonderarCombinaciones(benchmark::State& state) {
    PonderaCombinaciones(state, static_cast<int32_t>(state.range(0)), 100, 100, 6, TablaCeldas::PorCosto);
}
BENCHMARK(BM_PonderarCombinaciones)->Arg(65'536)->Arg(65'537)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Cheap cells: two cells over an 8-byte field that read it 2 or 4 times in all,
// with 2 combinations (the cells of a sex) or 65,536 to 125,000; each grouping
// found in the three ways ("eleccion": 0 by cost, 1 always through the table,
// 2 never, the baseline), next to each other so that they meet the machine as
// alike as may be; the least time of five runs of the whole weighting
// (BM_PonderarCeldas) and of the reading of its syntax alone, the pass over the
// cases where the way acts (BM_LeerCeldas). By cost must never be slower than
// the faster of the other two.
TablaCeldas Eleccion(int64_t e) {
    return e == 0 ? TablaCeldas::PorCosto : e == 1 ? TablaCeldas::Siempre : TablaCeldas::Nunca;
}
void BM_PonderarCeldas(benchmark::State& state) {
    PonderaCombinaciones(state, static_cast<int32_t>(state.range(2)), 2, static_cast<int32_t>(state.range(1)), 8,
                         Eleccion(state.range(0)));
}
void BM_LeerCeldas(benchmark::State& state) {
    PonderaCombinaciones(state, static_cast<int32_t>(state.range(2)), 2, static_cast<int32_t>(state.range(1)), 8,
                         Eleccion(state.range(0)), true);
}
void ArgumentosCeldas(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{0, 1, 2}, {2, 4}, {2, 65'536, 100'000, 125'000}})
        ->ArgNames({"eleccion", "lecturas", "combinaciones"})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_PonderarCeldas)->Apply(ArgumentosCeldas);
BENCHMARK(BM_LeerCeldas)->Apply(ArgumentosCeldas);

// What a look-up costs in a table of `combinaciones` keys of an 8-byte field, in
// the order the cases meet them (shuffled): the key from the record's bytes
// and the look-up, per case. The model of the cost of the two ways takes its
// figures from here and from BM_LeerCeldas (an evaluation per field read).
void BM_ConsultaCombinaciones(benchmark::State& state) {
    const auto combinaciones = static_cast<int32_t>(state.range(0));
    constexpr int32_t kCasos = 1 << 20;
    std::vector<std::string> registros(static_cast<size_t>(kCasos));
    std::mt19937 azar(2024);
    for (std::string& r : registros) {
        r = "    " + std::to_string(100'000'000 + azar() % static_cast<uint32_t>(combinaciones)).substr(1);
    }
    const std::vector<std::pair<size_t, size_t>> campos{{4, 8}};
    TablaCombinaciones tabla;
    for (const std::string& r : registros) tabla.Pon(ClaveCampos(r, campos), 1);
    size_t i = 0;
    int64_t suma = 0;
    for (auto _ : state) {
        suma += *tabla.Busca(ClaveCampos(registros[i], campos));
        i = (i + 1) & (kCasos - 1);
    }
    benchmark::DoNotOptimize(suma);
    state.counters["kb"] = static_cast<double>(tabla.Bytes()) / 1024;
}
BENCHMARK(BM_ConsultaCombinaciones)
    ->Arg(2)->Arg(4'096)->Arg(16'384)->Arg(32'768)->Arg(65'536)->Arg(100'000)->Arg(125'000)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

} // namespace
