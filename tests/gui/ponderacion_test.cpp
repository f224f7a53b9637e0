// F1 in modes Ponderación and Multivariados over the fixture project ENCUE
// (three cases: a man weighing 1.5, a woman without weight, a man weighing 2),
// and Esc while the weighting yields to the window or targets it cannot reach:
// the run stops with every stored weight as it was, and no command of the window
// runs in the meantime.
#include <QtTest/QtTest>

#include <QAction>
#include <QPlainTextEdit>
#include <QTimer>

#include "cleaning/ponderacion_lectura.h"
#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/interaccion_guion.h"
#include "platform/qt_interaccion.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// Scripted answers, but a yield that really lets the window system run (with its Esc).
class GuionQueCede : public InteraccionGuion {
public:
    bool Cede() override {
        InteraccionGuion::Cede();
        return CedeAVentanas();
    }
};

struct VentanaPonderacion : prueba::VentanaConProyecto<GuionQueCede> {
    VentanaPonderacion() {
        // The keys of the menus reach an active window only.
        w.activateWindow();
        cargada = cargada && QTest::qWaitForWindowActive(&w);
    }
    QPlainTextEdit* Caja(const char* nombre) { return w.findChild<QPlainTextEdit*>(QString::fromLatin1(nombre)); }
    std::string Datos() { return prueba::LeeTodo(s.Proyecto.Datos.Ruta()); }
};

} // namespace

class PonderacionTest : public QObject {
    Q_OBJECT
private slots:
    void f1PonderaLosCasos() {
        VentanaPonderacion v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuProcesoPonderacion")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoPonderacion));
        QPlainTextEdit* caja = v.Caja("Text7");
        QVERIFY(caja->isVisible());
        caja->setFocus();
        QTest::keyClicks(caja, u"Y (SEXO=1)(SEXO=2),E 1 1"_s);
        QTest::keyClick(&v.w, Qt::Key_F1);
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        // Half the weight to the two men, half to the woman; three in all.
        QVERIFY(std::fabs(LeePeso(v.s, 1) - 0.75f) < 1e-5f);
        QVERIFY(std::fabs(LeePeso(v.s, 2) - 1.5f) < 1e-5f);
        QVERIFY(std::fabs(LeePeso(v.s, 3) - 0.75f) < 1e-5f);
        QCOMPARE(v.ui.paneles[3], std::string("Preparado"));
        QVERIFY(!v.s.Ventana.ProcesoEnCurso);
    }

    void escDetieneYNingunComandoCorre() {
        VentanaPonderacion v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuProcesoPonderacion")->trigger();
        QPlainTextEdit* caja = v.Caja("Text7");
        caja->setFocus();
        caja->setPlainText(u"Y (SEXO=1)(SEXO=2),E 1 3"_s);
        const std::string antes = v.Datos();
        bool marcado = false;
        // While the run yields: typing, Inicio by its key, Navegar from its menu item, then Esc.
        QTimer::singleShot(0, &v.w, [&] {
            marcado = v.s.Ventana.ProcesoEnCurso;
            QTest::keyClicks(caja, u"x"_s);
            QTest::keyClick(&v.w, Qt::Key_F3);
            v.w.Accion("MnuModuloNavegar")->trigger();
            QTest::keyClick(caja, Qt::Key_Escape);
        });
        v.w.Accion("MnuSintaxisEjecutar")->trigger();
        QVERIFY(marcado);
        QCOMPARE(v.ui.UltimoMensaje(), std::string(kProcesoDetenido));
        QCOMPARE(v.ui.paneles[3], std::string(kProcesoDetenido));
        QCOMPARE(v.ui.paneles[4], std::string());
        QCOMPARE(v.Datos(), antes);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoPonderacion));
        QCOMPARE(caja->toPlainText(), u"Y (SEXO=1)(SEXO=2),E 1 3"_s);
        QCOMPARE(v.s.Ventana.DetenerPonderacion, int16_t(-1));
        QVERIFY(!v.s.Ventana.ProcesoEnCurso);

        // Afterwards the commands run again, and so does the weighting.
        v.w.Accion("MnuSintaxisEjecutar")->trigger();
        QVERIFY(v.Datos() != antes);
        QTest::keyClick(&v.w, Qt::Key_F3);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoInicio));
    }

    // Targets that cannot be met together: nothing is stored, and the window says so.
    void f1SinConvergerNoGrabaPesos() {
        VentanaPonderacion v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuProcesoPonderacion")->trigger();
        QPlainTextEdit* caja = v.Caja("Text7");
        caja->setFocus();
        QTest::keyClicks(caja, u"Y (SEXO=1)(SEXO=2),E 1 1"_s);
        QTest::keyClick(caja, Qt::Key_Return);
        QTest::keyClicks(caja, u"Y (SEXO=1)(SEXO=2),E 9 1"_s);
        const std::string antes = v.Datos();
        QTest::keyClick(&v.w, Qt::Key_F1);
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Proceso detenido sin converger: no se graban pesos"));
        // The panels end with the outcome, not with the last iteration.
        QCOMPARE(v.ui.paneles[3], std::string("Proceso detenido sin converger: no se graban pesos"));
        QCOMPARE(v.ui.paneles[4], std::string());
        QCOMPARE(v.Datos(), antes);
        QVERIFY(!v.s.Ventana.ProcesoEnCurso);
    }

    void f1EnMultivariadosMuestraLasSentencias() {
        VentanaPonderacion v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuProcesoMultivariados")->trigger();
        QPlainTextEdit* caja = v.Caja("Text9");
        caja->setFocus();
        QTest::keyClicks(caja, u"ANALISIS \"P5"_s);
        v.w.Accion("MnuSintaxisEjecutar")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.ui.textosMostrados.size(), size_t(1));
        QVERIFY(v.ui.textosMostrados[0].find("ANALISIS 4 5 6\r\n") != std::string::npos);
    }
};

ORVA_PRUEBA_DE_VENTANAS(PonderacionTest)
#include "ponderacion_test.moc"
