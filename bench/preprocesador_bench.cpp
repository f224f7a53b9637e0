// The preprocessor on what a table run hands it: an Inicio syntax of variables
// and list constants followed by a full tables box (about 32000 bytes) with
// comments, generator lists, a brace block and named blocks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"
#include "syntax/preprocesador.h"

namespace {

using namespace orva;

std::string Inicio() {
    std::string t;
    for (int i = 1; i <= 50; ++i) t += "&V" + std::to_string(i) + " = P" + std::to_string(i) + " P" + std::to_string(i + 1) + "\r\n";
    t += "&REG = 1 2 3 4 5\r\nBASE datos.txt ¡ origen de los datos\r\n";
    t += "CB CABECERA\r\nT, Estudio de mercado\r\nFB\r\n";
    return t;
}

std::string Tablas() {
    std::string t;
    int i = 0;
    while (t.size() < 31000) {
        ++i;
        const std::string n = std::to_string(i % 50 + 1);
        t += "PB CABECERA ¡ título común\r\n";
        t += "T, X &V" + n + ", Y P'1/5', F REGION='&REG' ! Tabla " + std::to_string(i) + "\r\n";
        t += "T, X P" + n + " P" + n + " _\r\n   , Y SEXO\r\n\r\n";
        if (i % 20 == 0) t += "{T, X 'A B C'; T, Y 'D E F'}\r\n";
    }
    return t;
}

void BM_GeneraComandos(benchmark::State& estado) {
    InteraccionGuion ui;
    Sesion s(ui);
    s.Ventana.ProcesoActual = 1;
    const std::string inicio = Inicio(), caja = Tablas();
    const std::string texto = inicio + "\r\n" + caja;
    std::vector<std::string> comandos;
    int16_t m1 = 0, m2 = 0;
    for (auto _ : estado) {
        GeneraComandos(s, texto, static_cast<long>(inicio.size()) + 2, static_cast<long>(caja.size()), comandos, m1, m2);
        benchmark::DoNotOptimize(comandos.data());
    }
    if (!s.MensajeError.empty()) estado.SkipWithError(s.MensajeError.c_str());
    estado.counters["instrucciones"] = static_cast<double>(comandos.size());
    estado.counters["bytes"] = static_cast<double>(texto.size());
}
BENCHMARK(BM_GeneraComandos)->Unit(benchmark::kMillisecond);

} // namespace
