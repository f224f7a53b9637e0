// A new project from a project sheet whose columns all bear one name (8,000
// columns named x, and one case), against 8,000 distinct names; and the naming
// routine alone on 16,000 names (a project holds at most about 8,000 sheet
// variables: 16,000 are refused for the statements of their structure, after
// they were named). Each repeat takes the next free suffix, so the repeats cost
// about what distinct names cost. Counter "intentos": the names tried for the
// repeats (one per name).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "exports/nombres_spss.h"
#include "imports/codigos_importados.h"
#include "imports/proyecto_excel.h"
#include "libro/libro_archivos.h"
#include "platform/archivos.h"
#include "platform/interaccion_guion.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"
#include "tables/reinicio.h"

using namespace orva;

namespace {

// A workbook of `columnas` columns named x (or x1, x2 ... when `distintos`), one case.
fs::path LibroDeNombres(int columnas, bool distintos) {
    const fs::path ruta = CarpetaTemporal() / ("bench_nombres_" + std::to_string(columnas) + (distintos ? "d" : "x") + ".xlsx");
    std::error_code ec;
    if (fs::exists(ruta, ec)) return ruta;
    Libro l;
    Hoja& h = l.AgregaHoja("Datos");
    for (int c = 1; c <= columnas; ++c) {
        h.PonTexto(1, c, distintos ? "x" + std::to_string(c) : "x");
        h.PonNumero(5, c, c % 9 + 1);
    }
    GrabaLibro(l, ruta);
    return ruta;
}

void BM_ProyectoDeHojaConNombres(benchmark::State& state) {
    const int columnas = static_cast<int>(state.range(0));
    const bool distintos = state.range(1) != 0;
    const fs::path libro = LibroDeNombres(columnas, distintos);
    InteraccionGuion ui;
    Sesion s(ui);
    if (!IniciaCarpetasSesion(s)) return state.SkipWithError("sin carpetas");
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    for (auto _ : state) {
        ui.archivosElegidos = {libro};
        ui.respuestas = {Respuesta::Si, Respuesta::Si};   // the cases of the last run may go
        ui.mensajes.clear();
        MnuProyectoExcel(s);
        if (s.Proyecto.NumCasos != 1)
            return state.SkipWithError(("no se importó: " + (ui.mensajes.empty() ? "" : ui.mensajes.back().texto)).c_str());
    }
}
BENCHMARK(BM_ProyectoDeHojaConNombres)->Args({8000, 0})->Args({8000, 1})->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_NombresPropios(benchmark::State& state) {
    const auto columnas = static_cast<size_t>(state.range(0));
    const bool distintos = state.range(1) != 0;
    const std::string delimitadores = EstadoVentana{}.DelimitadoresNombre;
    for (auto _ : state) {
        std::vector<std::string> nombres, avisos;
        for (size_t c = 1; c <= columnas; ++c) nombres.push_back(distintos ? "x" + std::to_string(c) : "x");
        NombresPropios(delimitadores, nombres, avisos);
        benchmark::DoNotOptimize(nombres.data());
    }
    if (distintos) return;
    NombresLibres libres;
    libres.Toma("x");
    for (size_t c = 1; c < columnas; ++c) libres.Libre("x");
    state.counters["intentos"] = static_cast<double>(libres.Intentos());
}
BENCHMARK(BM_NombresPropios)->Args({16000, 0})->Args({16000, 1})->Unit(benchmark::kMillisecond);

} // namespace
