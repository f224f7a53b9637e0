// Leaving the program as a user does: SALIR and the window's close box end the
// application's event loop once the unsaved-text question is answered Yes, and
// keep it running on No.
#include <QtTest/QtTest>

#include <QAction>
#include <QTimer>

#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

struct VentanaSalida : prueba::VentanaConProyecto<> {
    // An unsaved text in the Edición box, so that leaving asks first.
    void EscribeSinGuardar() {
        w.Accion("MnuProcesoEdicion")->trigger();
        QTest::keyClicks(w.TextBox(4), u"x=1"_s);
    }
};

// Runs the application's event loop with `accion` as its first event, and
// returns the loop's exit code: 0 when the program quit. A loop that does not
// end is stopped with 1 after a fixed number of turns (no clock involved).
int CorreHastaSalir(const std::function<void()>& accion) {
    QTimer::singleShot(0, qApp, accion);
    int vueltas = 0;
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&vueltas] {
        if (++vueltas == 2000) QCoreApplication::exit(1);
    });
    vigia.start();
    return QApplication::exec();
}

} // namespace

class SalidaTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void salirAceptadoTerminaLaAplicacion() {
        VentanaSalida v;
        QVERIFY(v.cargada);
        v.EscribeSinGuardar();
        v.ui.respuestas = {Respuesta::Si};
        QCOMPARE(CorreHastaSalir([&v] { v.w.Accion("MnuSalir")->trigger(); }), 0);
        QVERIFY(v.w.Terminado());
        QVERIFY(!v.w.isVisible());
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QVERIFY(v.ui.UltimoMensaje().find("Acepta perder los cambios de") != std::string::npos);
    }

    void laCajaDeCierreEsSalir() {
        VentanaSalida v;
        QVERIFY(v.cargada);
        v.EscribeSinGuardar();
        // No keeps the program running with the text; the second close asks again and Yes ends it.
        v.ui.respuestas = {Respuesta::No, Respuesta::Si};
        bool seguiaAbierta = false;
        QCOMPARE(CorreHastaSalir([&v, &seguiaAbierta] {
                     v.w.close();
                     seguiaAbierta = v.w.isVisible() && !v.w.Terminado();
                     v.w.close();
                 }),
                 0);
        QVERIFY(seguiaAbierta);
        QCOMPARE(v.ui.mensajes.size(), size_t(2));
        QCOMPARE(v.s.Ventana.Cajas[4].Text, std::string("x=1"));
        QVERIFY(!v.w.isVisible());
    }
};

ORVA_PRUEBA_DE_VENTANAS(SalidaTest)
#include "salida_test.moc"
