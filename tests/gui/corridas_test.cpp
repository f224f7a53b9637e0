// The keys that run a process, pressed in the main window and the data editor
// over the fixture project ENCUE with the program's own interaction, whose
// painting rule reads a clock that the test holds still during a run: what a
// run shows is painted a few times at most, however often it writes its
// progress (weighting groups and iterations, cleaning rules, navigation rows).
#include <QtTest/QtTest>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <functional>

#include "dataeditor/frmDatos.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "syntax/preprocesador.h"
#include "interaccion_vista.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// Counts the paintings of the application's windows: each is an update request
// that a window takes (a widget repainted at once sends one too), and paints
// in one go what has changed in it.
class Contador : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow())
            ++pinturas;
        return false;
    }
};

struct VentanaCorridas : prueba::VentanaConProyecto<prueba::InteraccionRegistrada> {
    int64_t ahora = 0;   // the painting rule's clock, in milliseconds
    Contador contador;

    VentanaCorridas() {
        ui.Ritmo().FijaReloj([this] { return ahora; });
        // The keys of the menus reach an active window only.
        w.show();
        w.activateWindow();
        cargada = cargada && QTest::qWaitForWindowActive(&w);
        qApp->installEventFilter(&contador);
    }
    ~VentanaCorridas() { qApp->removeEventFilter(&contador); }

    frmDatos* Editor() { return w.findChild<frmDatos*>(); }
    QPlainTextEdit* Caja(int n) { return qobject_cast<QPlainTextEdit*>(w.TextBox(n)); }
    void Escribe(int n, const QString& texto) {
        QPlainTextEdit* caja = Caja(n);
        caja->setFocus();
        caja->setPlainText(texto);
        caja->moveCursor(QTextCursor::End);
    }
    // The paintings of one run, the window painted whole before it and the clock
    // still while it lasts (a second has passed since the last run).
    int Pinturas(const std::function<void()>& corrida) {
        QCoreApplication::processEvents();
        ahora += 1000;
        contador.pinturas = 0;
        corrida();
        return contador.pinturas;
    }
};

} // namespace

class CorridasTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    // 99 groups whose targets cannot be met together, on three cases: 9,900
    // iterations, each writing panels 3 and 4 and yielding to the window system.
    void ponderacionSinConvergerPintaPocasVeces() {
        VentanaCorridas v;
        QVERIFY(v.cargada);
        QTest::keyClick(&v.w, Qt::Key_F11);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoPonderacion));
        v.Escribe(7, u"Y (SEXO=1)(SEXO=2),E '1/99' '99/1'"_s);
        const int pinturas = v.Pinturas([&] { QTest::keyClick(&v.w, Qt::Key_F1); });
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.mensajes[0], std::string("Proceso detenido sin converger: no se graban pesos"));
        QVERIFY2(pinturas <= 12, qPrintable(QString::number(pinturas)));
        QVERIFY(!v.s.Ventana.ProcesoEnCurso);
    }

    // F1 in Limpieza once the data editor has been open: reading 4,000 rules
    // writes the progress 80 times, and the editor's boxes take it as the rule
    // allows, not every time.
    void limpiezaConElEditorAbiertoLoRepintaPocasVeces() {
        VentanaCorridas v;
        QVERIFY(v.cargada);
        QTest::keyClick(&v.w, Qt::Key_F7);   // MÓDULO > Datos
        QVERIFY(v.Editor() && v.Editor()->isVisible());
        v.Editor()->Accion("MnuSalir")->trigger();
        QVERIFY(!v.Editor()->isVisible());
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        QTest::keyClick(&v.w, Qt::Key_F8);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoLimpieza));
        v.Escribe(6, u"Y 10,M '8/4007'"_s);
        // Each painting of the editor sets the text of its four boxes.
        int pintadas = 0;
        const auto pinta = v.s.Hooks.PintaDatos;
        v.s.Hooks.PintaDatos = [&](Sesion& s) {
            ++pintadas;
            pinta(s);
        };
        const int pinturas = v.Pinturas([&] { QTest::keyClick(&v.w, Qt::Key_F1); });
        QCOMPARE(v.ui.mensajes, std::vector<std::string>());
        QVERIFY(v.Editor()->isVisible());
        QVERIFY2(pintadas <= 4, qPrintable(QString::number(pintadas)));
        QVERIFY2(pinturas <= 12, qPrintable(QString::number(pinturas)));
    }

    // The slowest box of each mode, run by its key: the paintings of a run do
    // not grow with what it writes.
    void cadaModoPintaPocasVecesPorCorrida() {
        VentanaCorridas v;
        QVERIFY(v.cargada);
        const struct {
            const char* que;
            Qt::Key modo;   // the key that chooses the mode (none: Tablas)
            int caja;
            QString texto;
        } casos[] = {
            {"Tablas, titulos", Qt::Key_unknown, 1, u"! Titulo '1/2000'"_s},
            {"Tablas, tablas", Qt::Key_unknown, 1, u"T,XN 1,YN 2 '1/2000'"_s},
            {"Edicion", Qt::Key_F5, 4, u"DEC W\nSEXO=9 > W,AGR,V '1/2000'"_s},
        };
        for (const auto& k : casos) {
            if (k.modo != Qt::Key_unknown) QTest::keyClick(&v.w, k.modo);
            v.Escribe(k.caja, k.texto);
            v.ui.mensajes.clear();
            const int pinturas = v.Pinturas([&] { QTest::keyClick(&v.w, Qt::Key_F1); });
            QVERIFY2(pinturas <= 12, (QByteArray(k.que) + ": " + QByteArray::number(pinturas)).constData());
            if (v.s.Ventana.ProcesoActual != ProcesoTablas) QTest::keyClick(&v.w, Qt::Key_F4);   // back to Tablas
        }
        // Navegación: F4 builds the list of 2,000 rows, F1 in it loads the last.
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoTablas));
        v.Escribe(1, u"XN 1 '1/2000'"_s);
        int pinturas = v.Pinturas([&] { QTest::keyClick(&v.w, Qt::Key_F4); });
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        QVERIFY2(pinturas <= 12, qPrintable(QString::number(pinturas)));
        QTableWidget* lista = v.w.Grilla(5);
        lista->setFocus();
        lista->setCurrentCell(1999, 0);
        pinturas = v.Pinturas([&] { QTest::keyClick(lista, Qt::Key_F1); });
        QCOMPARE(v.s.Tablas.FilaNavegacionActual, 1999);
        QVERIFY2(pinturas <= 12, qPrintable(QString::number(pinturas)));

        // Datos: the data editor, and its cleaning keys over 2,000 rules.
        QTest::keyClick(&v.w, Qt::Key_F4);
        v.s.Ventana.Cajas[6] = {"Y 10,M '8/2007'", 0, 0};
        pinturas = v.Pinturas([&] { QTest::keyClick(&v.w, Qt::Key_F7); });
        QVERIFY(v.Editor() && v.Editor()->isVisible());
        QVERIFY2(pinturas <= 12, qPrintable(QString::number(pinturas)));
        for (Qt::Key tecla : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F1}) {
            pinturas = v.Pinturas([&] { QTest::keyClick(v.Editor(), tecla); });
            QVERIFY2(pinturas <= 12, qPrintable(QString::number(tecla) + u": "_s + QString::number(pinturas)));
        }
    }
};

ORVA_PRUEBA_DE_VENTANAS(CorridasTest)
#include "corridas_test.moc"
