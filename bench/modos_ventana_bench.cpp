// Every key that runs a process, in every mode, pressed in the main window and
// the data editor offscreen over a copy of the fixture project ENCUE, with the
// program's own interaction (its panels are the windows' labels; the boxes are
// recorded instead of waiting for the user): small boxes that write up to
// 32,000 statements, groups or rows, each run from the key press to its message
// or its result (the whole layout of a text viewer it fills included), before
// the data editor was ever opened and after. Processor time of the whole
// process, and the paintings of the windows per run (update requests that a
// window takes; a widget repainted at once sends one too).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest/QTest>

#include <memory>
#include <string>
#include <vector>

#include "dataeditor/frmDatos.h"
#include "gui/interaccion_vista.h"
#include "mainwindow/form1.h"
#include "ventana_bench.h"
#include "pico_memoria.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "widgets/qt_editor.h"

using namespace Qt::StringLiterals;

namespace {

using namespace orva;

// The paintings of the application's windows.
class Pinturas : public QObject {
public:
    long n = 0;
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow()) ++n;
        return false;
    }
};

struct Ventana : bench::VentanaEncue {
    Pinturas pinturas;
    explicit Ventana(bool conEditor) {
        w.show();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
        qApp->installEventFilter(&pinturas);
        if (conEditor) {
            QTest::keyClick(&w, Qt::Key_F7);   // MÓDULO > Datos
            Vuelve();
        }
    }
    ~Ventana() { qApp->removeEventFilter(&pinturas); }
    frmDatos* Editor() { return w.findChild<frmDatos*>(); }
    // Back from the data editor to the main window, if it shows.
    void Vuelve() {
        if (Editor() && Editor()->isVisible()) Editor()->Accion("MnuSalir")->trigger();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
        QApplication::processEvents();
    }
    // The main window in mode `modo` (1 Tablas, 4 Edición, 5 Navegación, 6 Limpieza, 10 Ponderación,
    // 14 Multivariados).
    void Modo(int16_t modo) {
        Vuelve();
        const int16_t tablas = 1, navegacion = 5;
        if (s.Ventana.ProcesoActual == navegacion) QTest::keyClick(&w, Qt::Key_F4);
        switch (modo) {
        case 4: QTest::keyClick(&w, Qt::Key_F5); break;
        case 6: QTest::keyClick(&w, Qt::Key_F8); break;
        case 10: QTest::keyClick(&w, Qt::Key_F11); break;
        case 14: w.Accion("MnuProcesoMultivariados")->trigger(); break;
        default:
            if (s.Ventana.ProcesoActual != tablas) QTest::keyClick(&w, Qt::Key_F4);
        }
    }
    void Escribe(int caja, const QString& texto) {
        auto* t = qobject_cast<QPlainTextEdit*>(w.TextBox(caja));
        t->setFocus();
        t->setPlainText(texto);
        t->moveCursor(QTextCursor::End);
    }
};

// The window of the run, opened by the first benchmark that needs it, again
// when the next needs the data editor never opened, and closed before the
// application ends.
std::unique_ptr<Ventana>& Abierta() {
    static std::unique_ptr<Ventana> v;
    return v;
}

Ventana& LaVentana(bool conEditor) {
    static bool abiertaConEditor = false;
    if (!Abierta() || (!conEditor && abiertaConEditor)) {
        Abierta().reset();
        Abierta() = std::make_unique<Ventana>(conEditor);
        abiertaConEditor = conEditor;
    } else if (conEditor && !abiertaConEditor) {
        QTest::keyClick(&Abierta()->w, Qt::Key_F7);
        Abierta()->Vuelve();
        abiertaConEditor = true;
    }
    return *Abierta();
}

enum class Donde { Ventana, Lista, Editor };

struct Corrida {
    const char* nombre;
    int16_t modo;
    int caja;        // the box written (0: none)
    QString texto;
    Qt::Key tecla;
    Donde donde;     // where the key is pressed
};

const std::vector<Corrida>& Corridas() {
    static const std::vector<Corrida> corridas{
        {"Tablas F1: titulos", 1, 1, u"! Titulo '1/32000'"_s, Qt::Key_F1, Donde::Ventana},
        {"Tablas F1: ejes", 1, 1, u"XN 1 '1/32000'"_s, Qt::Key_F1, Donde::Ventana},
        {"Tablas F1: tablas", 1, 1, u"T,XN 1,YN 2 '1/32000'"_s, Qt::Key_F1, Donde::Ventana},
        {"Tablas F1: una variable", 1, 1, u"&X = 1\nT,X &X '1/32000'"_s, Qt::Key_F1, Donde::Ventana},
        {"Tablas F4: lista de ejes", 1, 1, u"XN 1 '1/32000'"_s, Qt::Key_F4, Donde::Ventana},
        {"Tablas F4: lista de titulos", 1, 1, u"! Titulo '1/32000'"_s, Qt::Key_F4, Donde::Ventana},
        {"Navegacion F1: la ultima fila", 5, 1, u"XN 1 '1/32000'"_s, Qt::Key_F1, Donde::Lista},
        {"Edicion F1", 4, 4, u"DEC W\nSEXO=9 > W,AGR,V '1/32000'"_s, Qt::Key_F1, Donde::Ventana},
        {"Limpieza F1", 6, 6, u"Y 10,M '8/32007'"_s, Qt::Key_F1, Donde::Ventana},
        {"Ponderacion F1: sin converger", 10, 7, u"Y (SEXO=1)(SEXO=2),E '1/99' '99/1'"_s, Qt::Key_F1, Donde::Ventana},
        {"Ponderacion F1: grupos", 10, 7, u"Y (SEXO=1)(SEXO=2),E 50 50,ZZ '1/16000'"_s, Qt::Key_F1, Donde::Ventana},
        {"Datos F7", 1, 6, u"Y 10,M '8/32007'"_s, Qt::Key_F7, Donde::Ventana},
        {"Editor F8: comenzar", 1, 6, u"Y 10,M '8/32007'"_s, Qt::Key_F8, Donde::Editor},
        {"Editor F9: continuar", 1, 6, u"Y 10,M '8/32007'"_s, Qt::Key_F9, Donde::Editor},
        {"Editor F1: grabar", 1, 6, u"Y 10,M '8/32007'"_s, Qt::Key_F1, Donde::Editor},
        {"Multivariados F1", 14, 9, u"X '1/32000'"_s, Qt::Key_F1, Donde::Ventana},
    };
    return corridas;
}

// range(0): the run; range(1): 1 when the data editor has been opened before.
void BM_Corrida(benchmark::State& estado) {
    const Corrida& c = Corridas()[static_cast<size_t>(estado.range(0))];
    const bool conEditor = estado.range(1) != 0;
    estado.SetLabel(std::string(c.nombre) + (conEditor ? ", con el editor abierto antes" : ""));
    Ventana& v = LaVentana(conEditor);
    if (!v.cargada) {
        estado.SkipWithError("la ventana no abrió el proyecto");
        return;
    }
    long pinturas = 0, corridas = 0;
    ReiniciaPico();
    for (auto _ : estado) {
        estado.PauseTiming();
        v.ui.mensajes.clear();
        // Only the run's own box is written (the tables runs run the Edición box
        // too), and it is read again each time, as the first run of a box is: a
        // program read before is not read again while the structure stands.
        for (int caja : {4, 6, 7, 9}) qobject_cast<QPlainTextEdit*>(v.w.TextBox(caja))->setPlainText({});
        v.s.Proyecto.EdicionDesactualizada = -1;
        v.s.Proyecto.LimpiezaDesactualizada = -1;
        // The text viewer that a run opened is closed: each run shows its text in a new one.
        if (frmEditor* visor = frmEditor::Abierto(v.s)) visor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString& texto = c.texto;
        if (c.modo == 5) {
            v.Modo(1);
            v.Escribe(c.caja, texto);
            QTest::keyClick(&v.w, Qt::Key_F4);
        } else {
            v.Modo(c.modo);
            if (c.caja) v.Escribe(c.caja, texto);
        }
        QWidget* destino = &v.w;
        if (c.donde == Donde::Lista) {
            QTableWidget* lista = v.w.Grilla(5);
            lista->setFocus();
            lista->setCurrentCell(std::max(0, lista->rowCount() - 3), 0);
            destino = lista;
        } else if (c.donde == Donde::Editor) {
            QTest::keyClick(&v.w, Qt::Key_F7);
            destino = v.Editor();
        }
        QApplication::processEvents();
        const long antes = v.pinturas.n;
        estado.ResumeTiming();
        QTest::keyClick(destino, c.tecla);
        // The text viewer that the run opened lays out the rest of its text in
        // the background, a step at each pass of the event loop: all of it counts.
        if (frmEditor* visor = frmEditor::Abierto(v.s)) (void)visor->RText1()->document()->documentLayout()->documentSize();
        estado.PauseTiming();
        pinturas += v.pinturas.n - antes;
        ++corridas;
        QApplication::processEvents();
        estado.ResumeTiming();
    }
    estado.counters["pinturas"] = static_cast<double>(pinturas) / static_cast<double>(std::max(1L, corridas));
    estado.counters["pico_MB"] = PicoMB();
    if (frmEditor* visor = frmEditor::Abierto(v.s)) estado.counters["lineas_visor"] = visor->RText1()->document()->blockCount();
    estado.counters["mensajes"] = static_cast<double>(v.ui.mensajes.size());
    if (!v.ui.mensajes.empty())
        estado.SetLabel(std::string(c.nombre) + (conEditor ? ", con el editor abierto antes" : "") + ": " +
                        Cp1252AUtf8(v.ui.mensajes.back()).substr(0, 60));
}

void Corridas(benchmark::internal::Benchmark* b) {
    for (int editor : {0, 1})
        for (int i = 0; i < static_cast<int>(Corridas().size()); ++i)
            if (editor == 1 || Corridas()[static_cast<size_t>(i)].donde != Donde::Editor) b->Args({i, editor});
}
BENCHMARK(BM_Corrida)->Apply(Corridas)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orva::bench::CorreEnVentanas(argc, argv, [] { Abierta().reset(); });
}
