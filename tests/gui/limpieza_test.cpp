// The cleaning commands of the data editor driven as a user does: MÓDULO > Datos
// on the fixture project, Limpieza > Comenzar, Informes > Errores, and a menu
// command given while a run goes through the cases.
#include <QtTest/QtTest>

#include <QAction>
#include <QLabel>
#include <functional>

#include "comun/prueba.h"
#include "dataeditor/frmDatos.h"
#include "mainwindow/form1.h"
#include "platform/interaccion_guion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// Lets a test act in the middle of a run: the run calls Cede as it goes, and the callback receives
// how many calls there have been, counting from 1. Without a callback it just counts.
class InteraccionCorrida : public InteraccionGuion {
public:
    std::function<void(int)> alCeder;
    bool Cede() override {
        ++cesiones;
        if (alCeder) alCeder(cesiones);
        return false;
    }
};

// The member order matters: the session refers to the interaction and the window to the session,
// so they are built in that order and destroyed in reverse.
struct VentanaLimpieza {
    prueba::CarpetaPrueba carpeta;
    InteraccionCorrida ui;
    Sesion s{ui};
    form1 w{s};
    bool cargada = false;

    VentanaLimpieza() {
        // Must come before Form_Load, which opens the project recorded here.
        prueba::FijaUltimoProyecto(carpeta.Ruta());
        cargada = w.Form_Load();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
    }
    frmDatos* Editor() { return w.findChild<frmDatos*>(); }
    // Requires the editor to exist, so AbreEditor has to succeed first. A missing label gives an
    // empty string.
    QString Etiqueta(const char* control) {
        auto* l = Editor()->findChild<QLabel*>(QString::fromLatin1(control));
        return l ? l->text() : QString();
    }
    bool AbreEditor() {
        QTest::keyClick(&w, Qt::Key_F7);   // MÓDULO > Datos
        return Editor() && Editor()->isVisible();
    }
};

} // namespace

class LimpiezaTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void comenzarMuestraLaPrimeraFalla() {
        VentanaLimpieza v;
        QVERIFY(v.cargada);
        v.s.Ventana.Cajas[6] = {"Y 6", 0, 0};   // the third mention of P5, empty in case 1
        QVERIFY(v.AbreEditor());
        v.Editor()->Accion("MnuLimpiezaComenzar")->trigger();
        QVERIFY2(v.Etiqueta("Label3").contains(u"FALTA RESPUESTA"_s), qPrintable(v.Etiqueta("Label3") + u" / "_s + ACadenaQt(v.ui.UltimoMensaje())));
        QVERIFY(v.Etiqueta("Label3").contains(u"Y 6"_s));
        QCOMPARE(v.Etiqueta("Label2"), u" Registro: 1 / 3"_s);
        QCOMPARE(v.s.Datos.ColumnaActual, 6);
        // Automática: ticked, its message, then a Comenzar.
        v.Editor()->Accion("MnuLimpiezaAutomatica")->trigger();
        QVERIFY(v.Editor()->Accion("MnuLimpiezaAutomatica")->isChecked());
        QVERIFY(v.ui.mensajes.back().texto.starts_with("Control automático de errores activado"));
    }

    void informeDeErrores() {
        VentanaLimpieza v;
        QVERIFY(v.cargada);
        v.s.Ventana.Cajas[6] = {"Y 10", 0, 0};
        fs::path libro;
        // Stands in for the display of the workbook: it keeps the path and returns an empty text,
        // the sign that nothing went wrong.
        v.s.Limpieza.MuestraInforme = [&libro](const fs::path& ruta) {
            libro = ruta;
            return std::string();
        };
        QVERIFY(v.AbreEditor());
        // The answer to the question about columns is queued before the trigger, because the
        // command asks while it runs.
        v.ui.textos.push_back("1");
        v.Editor()->Accion("MnuInformeErrores")->trigger();
        QCOMPARE(v.ui.preguntasTexto.back(), std::string("Escriba las columnas que desea listar junto con los errores"));
        QVERIFY(!libro.empty());
        QVERIFY(fs::exists(libro));
        QCOMPARE(v.Etiqueta("Label2"), u" Registro: 1 / 3"_s);
    }

    void unComandoDuranteLaCorridaSeRechaza() {
        VentanaLimpieza v;
        QVERIFY(v.cargada);
        v.s.Ventana.Cajas[6] = {"Y 1", 0, 0};   // SEXO: answered everywhere
        QVERIFY(v.AbreEditor());
        const int16_t secuencia = v.s.Datos.TipoSecuenciaMarcado;
        // Picks a sequence different from the current one (3 gives 2, anything else gives 3), so
        // that an accepted command would show as a change.
        const int16_t otra = secuencia == 3 ? 2 : 3;
        int intentos = 0;
        // Runs inside the cleaning run, at each yield, and tries both commands every time.
        v.ui.alCeder = [&](int) {
            ++intentos;
            // Secuencia > Natural (or Estructura) and a second run are refused.
            v.Editor()->Accion(otra == 3 ? "MnuSecuenciaNatural" : "MnuSecuenciaEstructura")->trigger();
            v.Editor()->Accion("MnuLimpiezaComenzar")->trigger();
        };
        v.Editor()->Accion("MnuLimpiezaComenzar")->trigger();
        // The run yields three times over the 3 cases. A nested run that was let in would raise
        // this count.
        QCOMPARE(intentos, 3);
        QCOMPARE(v.s.Datos.TipoSecuenciaMarcado, secuencia);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("No hay más errores"));
        // The one message is the closing one, so the six refused commands opened no message box.
        QCOMPARE(static_cast<int>(v.ui.mensajes.size()), 1);
        QVERIFY(!v.s.Ventana.ProcesoEnCurso);
    }
};

ORVA_PRUEBA_DE_VENTANAS(LimpiezaTest)
#include "limpieza_test.moc"
