// Writing 200 formatted tables of 10 by 20 cells, one sheet each, into one
// workbook, as the "one sheet per table" output does; and reading it back.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "libro/libro_archivos.h"
#include "platform/archivos.h"

using namespace orva;

namespace {

// Sheets are named "1" up to the value of tablas, and the workbook is returned by value, so each
// caller gets one of its own. In each sheet columns 1 and 2 hold the row labels and columns 3 to
// 12 the ten data columns.
Libro Tablas(int tablas) {
    Libro l;
    for (int t = 1; t <= tablas; ++t) {
        Hoja& h = l.AgregaHoja(std::to_string(t));
        h.Formatea(Rango::Todo(), [](Estilo& e) {
            e.fuente = "arial";
            e.tamano = 10;
            e.horizontal = AlineacionH::Centro;
            e.vertical = AlineacionV::Centro;
        });
        for (int f = 1; f <= 20; ++f) {
            h.PonTexto(f, 1, ".\n.\n.");
            h.PonTexto(f, 2, "Etiqueta de la fila " + std::to_string(f));
            // Two lines in one cell: row 2, column 3 gives "6", a line feed and "3.5%".
            for (int c = 3; c <= 12; ++c) h.PonTexto(f, c, std::to_string(f * c) + "\n" + std::to_string(c) + ".5%");
        }
        h.Formatea(Rango::Filas(1, 1), [](Estilo& e) { e.negrita = true; });
        h.Formatea(Rango::Columnas(2, 2), [](Estilo& e) { e.horizontal = AlineacionH::Izquierda; });
        // The two merges split the ten data columns of row 1 into halves, 3 to 7 and 8 to 12.
        h.Combina({1, 3, 1, 7});
        h.Combina({1, 8, 1, 12});
        h.Formatea({5, 3, 6, 5}, [](Estilo& e) {
            e.colorFondo = 255;
            e.TodosLosBordes(LineaBorde::Fina);
        });
        // Excel shows the line feeds in these texts as separate lines only where the cell wraps.
        h.Formatea(Rango::Todo(), [](Estilo& e) { e.ajustaTexto = true; });
        h.AnchoColumna(1, 1, 2);
        h.AnchoColumna(2, 2, 30);
        h.AltoFila(1, 1, 55);
        h.pagina.filaTitulo1 = 1;
        h.pagina.filaTitulo2 = 2;
        h.pagina.columnaTitulo1 = 1;
        h.pagina.columnaTitulo2 = 3;
        h.pagina.escala = 75;
        h.pagina.encabezado[1] = "&UEstudio&U";
        h.zoom = 80;
    }
    return l;
}

void BM_Graba200Tablas(benchmark::State& state) {
    const fs::path ruta = CarpetaTemporal() / "bench_tablas.xlsx";
    // The workbook is built anew inside the loop, so the time covers building it as well as
    // writing it.
    for (auto _ : state) {
        Libro l = Tablas(200);
        if (!GrabaLibro(l, ruta).empty()) state.SkipWithError("no se pudo grabar");
    }
    fs::remove(ruta);
}
BENCHMARK(BM_Graba200Tablas)->Unit(benchmark::kMillisecond);

void BM_Lee200Tablas(benchmark::State& state) {
    const fs::path ruta = CarpetaTemporal() / "bench_tablas_lee.xlsx";
    // Built and written before the loop, so neither counts in the reading time.
    GrabaLibro(Tablas(200), ruta);
    for (auto _ : state) {
        // A new workbook each pass, so nothing read earlier carries over; its destruction is timed
        // too.
        Libro l;
        if (!AbreLibro(ruta, l).empty()) state.SkipWithError("no se pudo leer");
        benchmark::DoNotOptimize(l.NumHojas());
    }
    fs::remove(ruta);
}
BENCHMARK(BM_Lee200Tablas)->Unit(benchmark::kMillisecond);

} // namespace
