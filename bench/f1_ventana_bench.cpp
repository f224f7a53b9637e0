// F1 in the Tablas box of the main window, offscreen, over a copy of the
// fixture project ENCUE, with the program's own interaction (its panels are the
// window's labels; the boxes are recorded instead of waiting for the user): the
// small boxes whose one list makes 32,000 statements, and the short ones whose
// brace blocks write a million, each run from the key press to its message or
// its table. Processor time of the whole process (the count reads ahead in
// threads of its own), and its peak: run one box at a time
// (--benchmark_filter=BM_F1EnLaVentana/10/) for a peak of its own. Then the
// texts of the six kinds that wrote hundreds of thousands of statements of
// other kinds, and thousands of random boxes (generador_f1.h), each measured
// alone with its peak lowered to what the window held before it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/interaccion_vista.h"
#include "medida_f1.h"
#include "mainwindow/form1.h"
#include "ventana_bench.h"
#include "pico_memoria.h"
#include "platform/qt_texto.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace {

using namespace orva;

struct Ventana : bench::VentanaEncue {
    Ventana() { w.show(); }
};

QString Cadena(int n) {
    QString t = u"&A1 = 1\n"_s;
    for (int i = 2; i <= n; ++i) t += u"&A%1 = &A%2\n"_s.arg(i).arg(i - 1);
    return t;
}

const QString kBloques = u"{{'1/1000'X;}'1/1000'}"_s;
const QString kTresNiveles = u"{{{'1/100'X;}'1/100'}'1/100'}"_s;

struct Caja {
    const char* nombre;
    QString caja, linea;   // F1 with the caret at the start of `linea`
};

const std::vector<Caja>& Cajas() {
    static const std::vector<Caja> cajas{
        {"una variable", u"&X = 1\nT,X &X '1/32000'"_s, u"T,X &X"_s},
        {"tres variables", u"&X = 1\n&Y = 2\n&Z = 3\nT,X &X &Y &Z '1/32000'\n"_s, u"T,X &X &Y"_s},
        {"cadena de cuarenta definiciones", Cadena(40) + u"T,X &A40 '1/32000'"_s, u"T,X &A40"_s},
        {"F1 en una linea de esa caja", Cadena(40) + u"T,X &A40 '1/32000'\nT,XN 1,YN 2"_s, u"T,XN 1,YN 2"_s},
        // Texts whose statement count cannot tell where the end mark stands, and
        // fifty named blocks before blocks that write a million statements.
        {"FB sin CB", kBloques + u"\nFB"_s, u"FB"_s},
        {"CB abierto tras los bloques", kBloques + u"\nCB A"_s, u"CB A"_s},
        {"CB abierto antes de los bloques", u"CB A\n"_s + kBloques, kBloques},
        {"PB de ningun bloque", u"CB A\n"_s + kBloques + u"\nFB\nPB B"_s, u"PB B"_s},
        {"'B' antes de FB", kBloques + u"\n'B'\nFB"_s, u"'B'"_s},
        {"cincuenta bloques con nombre y los bloques tras la marca", u"CB a;FB;"_s.repeated(50) + u"\n"_s + kBloques,
         u"CB a;FB;"_s.repeated(50)},
        // Texts of 30 to 84 bytes whose blocks write about a million statements,
        // F1 on their first line or on their last.
        {"un millon tras la marca", u"T,X 1;\n"_s + kBloques, u"T,X 1;"_s},
        {"un millon antes de la marca", u"T,X 1;\n"_s + kBloques, kBloques},
        {"PB de ningun bloque y tres niveles tras la marca", u"PB Z\n"_s + kTresNiveles, u"PB Z"_s},
        {"PB de ningun bloque y tres niveles antes de la marca", u"PB Z\n"_s + kTresNiveles, kTresNiveles},
        {"FB en las llaves antes de su CB", u"{{'1/700'X;FB;}'1/700'}\nCB A"_s, u"CB A"_s},
        {"FB en las llaves antes de su CB, F1 en la primera linea", u"T,X 1\n{{'1/700'X;FB;}'1/700'}\nCB A"_s,
         u"T,X 1"_s},
        {"opciones, filtros, rotaciones y un millon tras la marca",
         u"AVH 3\nF P5=1 (Hombres)\nROTAR 10/20\nT,X 1\nROTAR\nF\n"_s + kBloques + u"\nORIENTACION 1"_s,
         u"T,X 1"_s},
        // A million option statements, each a clause of the general options that the table reads.
        {"un millon de opciones tras la marca", u"T,X 1\n{{O'1/1000';}'1/1000'}"_s, u"T,X 1"_s},
        // The caret inside a named block: the marks go with it, and the selection
        // runs to the end, through the million statements.
        {"F1 dentro de un bloque con nombre, un millon hasta el final", u"CB A\nT,X 1\nFB\n"_s + kBloques, u"T,X 1"_s},
        // Near the most statements the bounds let 140 bytes write: 2.6 million of one letter.
        {"dos millones seiscientas mil tras la marca", u"T,X 1\n{{'1/9'"_s + u";a"_s.repeated(60) + u"}'1/4800'}"_s,
         u"T,X 1"_s},
    };
    return cajas;
}

// The window of the run, opened by the first benchmark that needs it and closed
// before the application ends.
std::unique_ptr<Ventana>& Abierta() {
    static std::unique_ptr<Ventana> v;
    return v;
}

Ventana& LaVentana() {
    if (!Abierta()) Abierta() = std::make_unique<Ventana>();
    return *Abierta();
}

void BM_F1EnLaVentana(benchmark::State& estado) {
    const Caja& c = Cajas()[static_cast<size_t>(estado.range(0))];
    estado.SetLabel(c.nombre);
    Ventana& v = LaVentana();
    if (!v.cargada) {
        estado.SkipWithError("la ventana no abrió el proyecto");
        return;
    }
    auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
    texto->setFocus();
    texto->setPlainText(c.caja);
    ReiniciaPico();
    for (auto _ : estado) {
        estado.PauseTiming();
        v.ui.mensajes.clear();
        QTextCursor cursor = texto->textCursor();
        cursor.setPosition(static_cast<int>(c.caja.lastIndexOf(c.linea)));
        texto->setTextCursor(cursor);
        estado.ResumeTiming();
        QTest::keyClick(texto, Qt::Key_F1);
        QApplication::processEvents();
    }
    estado.counters["pico_MB"] = PicoMB();
    estado.counters["filas"] = static_cast<double>(v.s.Tablas.Navegacion.size());
    estado.counters["mensajes"] = static_cast<double>(v.ui.mensajes.size());
    if (!v.ui.mensajes.empty()) estado.SetLabel(std::string(c.nombre) + ": " + Cp1252AUtf8(v.ui.mensajes.back()));
}
BENCHMARK(BM_F1EnLaVentana)->DenseRange(0, 19)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// F1 pressed in the Tablas box over one box (generador_f1.h), measured alone (medida_f1.h).
bench::MedidaF1 F1Sobre(Ventana& v, const bench::CajaF1& c) {
    auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
    texto->setFocus();
    const QString caja = ACadenaQt(c.caja);
    texto->setPlainText(caja);
    QTextCursor cursor = texto->textCursor();
    if (c.linea == 0) {
        cursor.select(QTextCursor::Document);
    } else {
        qsizetype caret = 0;
        for (int i = 1; i < c.linea; ++i) caret = caja.indexOf(u'\n', caret) + 1;
        cursor.setPosition(static_cast<int>(caret));
    }
    texto->setTextCursor(cursor);
    v.ui.mensajes.clear();
    QApplication::processEvents();
    return bench::MideF1([texto] {
        QTest::keyClick(texto, Qt::Key_F1);
        QApplication::processEvents();
    });
}

// The texts of the six kinds that wrote hundreds of thousands of statements.
void BM_F1FamiliasEnLaVentana(benchmark::State& estado) {
    Ventana& v = LaVentana();
    if (!v.cargada) return estado.SkipWithError("la ventana no abrió el proyecto");
    bench::MideFamilia(estado, [&v](const bench::CajaF1& c) { return F1Sobre(v, c); });
    estado.counters["filas"] = static_cast<double>(v.s.Tablas.Navegacion.size());
}
BENCHMARK(BM_F1FamiliasEnLaVentana)->DenseRange(0, static_cast<int>(bench::CajasDeLasFamilias().size()) - 1)->Iterations(3)->Unit(benchmark::kMillisecond);

// One box of a file (ORVA_F1_CAJA, its first line the line F1 is pressed on), to
// take one box of the others apart.
void BM_F1CajaEnLaVentana(benchmark::State& estado) {
    const char* ruta = std::getenv("ORVA_F1_CAJA");
    if (!ruta) return estado.SkipWithError("sin ORVA_F1_CAJA");
    std::ifstream f(ruta);
    std::string linea, caja, l;
    std::getline(f, linea);
    while (std::getline(f, l)) caja += (caja.empty() ? "" : "\n") + l;
    Ventana& v = LaVentana();
    if (!v.cargada) return estado.SkipWithError("la ventana no abrió el proyecto");
    const bench::CajaF1 c{"caja", caja, std::atoi(linea.c_str())};
    bench::MedidaF1 peor;
    for (auto _ : estado) {
        const bench::MedidaF1 m = F1Sobre(v, c);
        peor = {std::max(peor.cpu, m.cpu), std::max(peor.picoMB, m.picoMB)};
    }
    estado.counters["cpu_max_ms"] = peor.cpu * 1000;
    estado.counters["pico_MB"] = peor.picoMB;
    estado.counters["filas"] = static_cast<double>(v.s.Tablas.Navegacion.size());
    estado.counters["mensajes"] = static_cast<double>(v.ui.mensajes.size());
}
BENCHMARK(BM_F1CajaEnLaVentana)->Iterations(3)->Unit(benchmark::kMillisecond);

// Random boxes under 1 KB.
void BM_F1GeneradasEnLaVentana(benchmark::State& estado) {
    Ventana& v = LaVentana();
    if (!v.cargada) return estado.SkipWithError("la ventana no abrió el proyecto");
    bench::MideGeneradas(estado, [&v](const bench::CajaF1& c) { return F1Sobre(v, c); });
}
BENCHMARK(BM_F1GeneradasEnLaVentana)->ArgsProduct({{2000}, benchmark::CreateDenseRange(1, 60, 1)})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orva::bench::CorreEnVentanas(argc, argv, [] { Abierta().reset(); });
}
