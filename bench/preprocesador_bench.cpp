// The preprocessor on what a table run hands it: an Inicio syntax of variables
// and list constants followed by a full tables box (about 32000 bytes) with
// comments, generator lists, a brace block and named blocks. And short texts
// (under 1 KB) written to expand as far as the bounds allow, each of which must
// be prepared or refused within 0.3 s. And small tables boxes whose one list
// makes some 32000 statements that name "&" variables, run as F1 runs them. And
// short texts whose blocks or lists pass the statement limit. And the texts
// whose statement count cannot decide, each in a process of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pico_memoria.h"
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

// n copies of a text, side by side.
std::string Veces(int n, const std::string& t) {
    std::string r;
    for (int i = 0; i < n; ++i) r += t;
    return r;
}

// A chain of n named blocks or variables, each calling the one before twice.
std::string Duplicaciones(int n, bool variables) {
    std::string t = variables ? "&A0 = x\r\n" : "CB B0\r\nT, X 1\r\nFB\r\n";
    for (int i = 1; i <= n; ++i) {
        const std::string a = std::to_string(i - 1), b = std::to_string(i);
        t += variables ? "&A" + b + " = &A" + a + " &A" + a + "\r\n"
                       : "CB B" + b + "\r\nPB B" + a + "\r\nPB B" + a + "\r\nFB\r\n";
    }
    return t + (variables ? "T &A" : "PB B") + std::to_string(n) + "\r\n";
}

// A chain of n definitions of short names (A, B, ..., Z, AA, AB ...), each the one before.
std::string CadenaCorta(int n) {
    auto nombre = [](int i) { return i < 26 ? std::string(1, char('A' + i)) : std::string{char('A' + i / 26 - 1), char('A' + i % 26)}; };
    std::string t = "&A=1\r\n";
    for (int i = 1; i < n; ++i) t += "&" + nombre(i) + "=&" + nombre(i - 1) + "\r\n";
    return t;
}

struct TextoCorto {
    const char* nombre;
    std::string texto;
};

const std::vector<TextoCorto>& TextosCortos() {
    static const std::vector<TextoCorto> textos = [] {
        std::string distintos;
        for (int i = 0; i < 6; ++i) distintos += "{ '1/90" + std::to_string(i) + "' { '1/900' X 1 } } ";
        return std::vector<TextoCorto>{
            {"un bloque", "{ '1/900' { '1/900' X 1 } }"},
            {"seis bloques iguales", Veces(6, "{ '1/900' { '1/900' X 1 } } ")},
            {"diez bloques iguales", Veces(10, "{ '1/900' { '1/900' X 1 } } ")},
            {"seis bloques distintos", distintos},
            {"bloques anidados", "{ '1/300' { '1/300' { '1/300' X } } }"},
            {"listas en sesenta instrucciones", Veces(60, "X '1/99999'\r\n")},
            {"dos listas por instruccion", Veces(30, "X '1/99999' '1/99999'\r\n")},
            {"bloques con nombre", Duplicaciones(24, false)},
            {"bloques con nombre bajo el limite", Duplicaciones(20, false)},
            {"variables", Duplicaciones(24, true)},
            {"variables bajo el limite", Duplicaciones(20, true)},
            {"variables al limite", Duplicaciones(25, true)},
            {"variables en cuarenta instrucciones", Duplicaciones(19, true) + Veces(40, "T &A19\r\n")},
            {"variables en ochenta instrucciones", Duplicaciones(22, true) + Veces(78, "T &A22\r\n")},
            {"noventa series en una lista", "X '" + Veces(90, "1/99999 ") + "'"},
            {"listas de cien series en una instruccion", Veces(8, "'" + Veces(12, "1/99999 ") + "' ")},
            {"cadena de 64 definiciones y 16 referencias por instruccion", CadenaCorta(64) + "{'1/32000' T {'1/16' &BL};}"},
        };
    }();
    return textos;
}

// Prepares `texto` over and over with the selection given, in process mode
// `proceso`, and reports what the last run made of it.
void Mide(benchmark::State& estado, const std::string& texto, long inicio, long largo, int16_t proceso) {
    InteraccionGuion ui;
    Sesion s(ui);
    s.Ventana.ProcesoActual = proceso;
    std::vector<std::string> comandos;
    int16_t m1 = 0, m2 = 0;
    for (auto _ : estado) {
        GeneraComandos(s, texto, inicio, largo, comandos, m1, m2);
        benchmark::DoNotOptimize(comandos.data());
    }
    estado.counters["bytes"] = static_cast<double>(texto.size());
    estado.counters["instrucciones"] = static_cast<double>(comandos.size());
    estado.counters["rechazado"] = s.MensajeError.empty() ? 0 : 1;
    estado.counters["trabajo"] = static_cast<double>(s.Sintaxis.TrabajoPreproceso);
}

void BM_TextoCorto(benchmark::State& estado) {
    const TextoCorto& t = TextosCortos()[static_cast<size_t>(estado.range(0))];
    estado.SetLabel(t.nombre);
    Mide(estado, t.texto, 0, 0, 0);
}
BENCHMARK(BM_TextoCorto)->DenseRange(0, 16)->Unit(benchmark::kMillisecond);

// A chain of n definitions, each naming the one before.
std::string Cadena(int n) {
    std::string t = "&A1 = 1\r\n";
    for (int i = 2; i <= n; ++i) t += "&A" + std::to_string(i) + " = &A" + std::to_string(i - 1) + "\r\n";
    return t;
}

struct Caja {
    const char* nombre;
    std::string caja;
    std::string linea;   // the line F1 runs on; empty: the whole box
};

const std::vector<Caja>& Cajas() {
    static const std::vector<Caja> cajas{
        {"sin variables", "T,X 1 '1/32000'", ""},
        {"una variable", "&X = 1\r\nT,X &X '1/32000'", ""},
        {"tres variables", "&X = 1\r\n&Y = 2\r\n&Z = 3\r\nT,X &X &Y &Z '1/32000'\r\n", ""},
        {"cadena de cuarenta definiciones", Cadena(40) + "T,X &A40 '1/32000'", ""},
        {"F1 en una linea de esa caja", Cadena(40) + "T,X &A40 '1/32000'\r\nT,XN 1,YN 2", "T,XN 1,YN 2"},
    };
    return cajas;
}

// As the tables front hands it over: an empty Inicio syntax, CR LF and the box,
// the selection being the whole box or the line the caret is on. Each is
// prepared whole (32000 statements).
void BM_CajaDeTablas(benchmark::State& estado) {
    const Caja& c = Cajas()[static_cast<size_t>(estado.range(0))];
    estado.SetLabel(c.nombre);
    const std::string texto = "\r\n" + c.caja;
    const long inicio = c.linea.empty() ? 2 : static_cast<long>(texto.find(c.linea));
    Mide(estado, texto, inicio, static_cast<long>(c.linea.empty() ? c.caja.size() : c.linea.size()), 1);
}
BENCHMARK(BM_CajaDeTablas)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A hundred empty named blocks.
std::string CienBloques() {
    std::string t;
    for (int i = 0; i < 100; ++i) t += "CB B" + std::to_string(i) + "\r\nFB\r\n";
    return t;
}

// Short texts whose brace blocks or lists would write past the statement limit
// (the end mark's 16-bit index), run as F1 runs the box: each is refused as
// soon as the count passes the limit. `construidas`: the statements counted
// before the end mark when the run ended; `pico_MB`: the process's peak.
const std::vector<Caja>& CajasAlLimite() {
    static const std::vector<Caja> cajas{
        {"bloques anidados", "{ '1/400' { '1/400' X; T } }", ""},
        {"bloque con nombre vacio y una lista", "CB B\r\nFB\r\nT,X 1 '1/99999'", ""},
        {"la misma lista sin el bloque", "T,X 1 '1/99999'", ""},
        {"bloques hermanos", "{ '1/20000' X; }\r\n{ '1/20000' Y; }", ""},
        {"dos listas de 16383", "T '1/16383'\r\nT '1/16383'", ""},
        {"bloques y una linea que podria abrir un bloque", "{{'1/1000'X;}'1/1000'}\r\n'B'", ""},
        {"bloques, cien bloques con nombre vacios y esa linea", "{{'1/1000'X;}'1/1000'}\r\n" + CienBloques() + "'B'", ""},
    };
    return cajas;
}

void BM_LimiteDeInstrucciones(benchmark::State& estado) {
    const Caja& c = CajasAlLimite()[static_cast<size_t>(estado.range(0))];
    estado.SetLabel(c.nombre);
    InteraccionGuion ui;
    Sesion s(ui);
    s.Ventana.ProcesoActual = 1;
    const std::string texto = "\r\n" + c.caja;
    std::vector<std::string> comandos;
    int16_t m1 = 0, m2 = 0;
    ReiniciaPico();
    for (auto _ : estado) {
        GeneraComandos(s, texto, 2, static_cast<long>(c.caja.size()), comandos, m1, m2);
        benchmark::DoNotOptimize(comandos.data());
    }
    estado.counters["pico_MB"] = PicoMB();
    estado.counters["construidas"] = static_cast<double>(s.Sintaxis.InstruccionesPreproceso);
    estado.counters["rechazado"] = s.MensajeError.empty() ? 0 : 1;
    estado.counters["trabajo"] = static_cast<double>(s.Sintaxis.TrabajoPreproceso);
}
BENCHMARK(BM_LimiteDeInstrucciones)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

struct Incierta {
    const char* nombre;
    std::string caja;
    int linea;   // where the caret stands (from 1)
};

// Texts whose count cannot tell where the end mark will stand (an FB with no
// CB, a CB left open, a PB of no block, a 'B' before FB), and one whose blocks
// write a million statements after the end mark, past fifty named blocks; and
// an empty box, for what the process itself takes. Then texts of 30 to 84
// bytes whose blocks write about a million statements, F1 on their first line
// or their last, and one whose blocks write an FB before its CB.
const std::vector<Incierta>& Inciertas() {
    static const std::vector<Incierta> textos = [] {
        const std::string bloques = "{{'1/1000'X;}'1/1000'}", salto = "\r\n";
        const std::string tres = "{{{'1/100'X;}'1/100'}'1/100'}";
        return std::vector<Incierta>{
            {"caja vacia", "", 1},
            {"FB sin CB", bloques + salto + "FB", 2},
            {"CB abierto tras los bloques", bloques + salto + "CB A", 2},
            {"CB abierto antes de los bloques", "CB A" + salto + bloques, 2},
            {"PB de ningun bloque", "CB A" + salto + bloques + salto + "FB" + salto + "PB B", 4},
            {"'B' antes de FB", bloques + salto + "'B'" + salto + "FB", 3},
            {"cincuenta bloques con nombre y los bloques tras la marca", Veces(50, "CB a;FB;") + salto + bloques, 1},
            {"un millon tras la marca", "T,X 1;" + salto + bloques, 1},
            {"un millon antes de la marca", "T,X 1;" + salto + bloques, 2},
            {"PB de ningun bloque y tres niveles tras la marca", "PB Z" + salto + tres, 1},
            {"PB de ningun bloque y tres niveles antes de la marca", "PB Z" + salto + tres, 2},
            {"FB en las llaves antes de su CB", "{{'1/700'X;FB;}'1/700'}" + salto + "CB A", 2},
        };
    }();
    return textos;
}

// In the measured child: F1 with the caret on its line, as the Tablas box hands
// the text over (an empty Inicio syntax, CR LF and the box; five characters
// from the caret; the "&P." parameters kept).
int PreparaIncierta(size_t i) {
    const Incierta& k = Inciertas()[i];
    InteraccionGuion ui;
    Sesion s(ui);
    s.Ventana.ProcesoActual = 1;
    size_t caret = 0;
    for (int l = 1; l < k.linea; ++l) caret = k.caja.find("\r\n", caret) + 2;
    const long largo = std::min(5L, static_cast<long>(k.caja.size() - caret));
    std::vector<std::string> comandos;
    int16_t m1 = 0, m2 = 0;
    GeneraComandos(s, "\r\n" + k.caja, static_cast<long>(caret) + 2, largo, comandos, m1, m2, true);
    return InformaPico(true);
}

// Each run in a process of its own: its processor time (the process's start
// included, as the empty box shows) and its peak.
void BM_CuentaIncierta(benchmark::State& estado) {
    const size_t i = static_cast<size_t>(estado.range(0));
    estado.SetLabel(Inciertas()[i].nombre);
    double pico = 0;
    for (auto _ : estado) {
        const MedidaProceso m = MideEnProcesoPropio({std::to_string(i)});
        if (!m.bien) return estado.SkipWithError(("el proceso no terminó bien: " + m.como).c_str());
        estado.SetIterationTime(m.cpuS);
        pico = std::max(pico, m.picoMB);
    }
    estado.counters["bytes"] = static_cast<double>(Inciertas()[i].caja.size());
    estado.counters["pico_MB"] = pico;
}
BENCHMARK(BM_CuentaIncierta)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Every seed of the preprocessor's fuzzer, the slowest random texts under 1 KB
// that its mutations found among them, as a front hands a whole box over.
void BM_Semilla(benchmark::State& estado, const std::string& texto) { Mide(estado, texto, 0, 0, 1); }

const bool kSemillas = [] {
    std::vector<std::filesystem::path> rutas;
    for (const auto& e : std::filesystem::directory_iterator(ORVA_SEMILLAS_PREPROCESADOR))
        if (e.is_regular_file()) rutas.push_back(e.path());
    std::sort(rutas.begin(), rutas.end());
    for (const auto& r : rutas) {
        std::ifstream f(r, std::ios::binary);
        std::ostringstream o;
        o << f.rdbuf();
        benchmark::RegisterBenchmark(("BM_Semilla/" + r.filename().string()).c_str(), BM_Semilla, o.str())
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == kBanderaMedida) return PreparaIncierta(std::stoul(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
