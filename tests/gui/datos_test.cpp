// The data editor driven as a user does: MÓDULO > Datos on the fixture project,
// a case typed on the keypad and saved with F1, read back from the data file;
// the companion window's keys, the Secuencia menu, an option, Volver; a typed
// case that no command moving off it throws away; the labels' highlight.
#include <QtTest/QtTest>

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <cstring>
#include <functional>

#include "comun/prueba.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/frmDatosCategorias.h"
#include "dataeditor/frmFiltro.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/interaccion_guion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

struct VentanaDatos {
    prueba::CarpetaPrueba carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
    form1 w{s};
    bool cargada = false;

    VentanaDatos() {
        prueba::FijaUltimoProyecto(carpeta.Ruta());
        cargada = w.Form_Load();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
    }
    frmDatos* Editor() { return w.findChild<frmDatos*>(); }
    fs::path Proyecto() const { return carpeta.Ruta() / "proyectos" / "ENCUE"; }
    QString Texto(const char* control) {
        auto* t = Editor()->findChild<QTextEdit*>(QString::fromLatin1(control));
        return t ? t->toPlainText() : QString();
    }
    QString Etiqueta(const char* control) {
        auto* l = Editor()->findChild<QLabel*>(QString::fromLatin1(control));
        return l ? l->text() : QString();
    }
    void Teclado(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(Editor(), static_cast<Qt::Key>(tecla), m);
    }
};

float Cuenta(const fs::path& cabecera) {
    const std::string h = prueba::LeeTodo(cabecera);
    float v = 0;
    std::memcpy(&v, h.data() + 129, 4);
    return v;
}

} // namespace

class DatosTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void tecleaYGrabaUnCaso() {
        VentanaDatos v;
        QVERIFY(v.cargada);
        QTest::keyClick(&v.w, Qt::Key_F7);   // MÓDULO > Datos
        frmDatos* e = v.Editor();
        QVERIFY(e && e->isVisible());
        QVERIFY(!v.w.isVisible());
        QVERIFY(e->Categorias()->isVisible());
        // Named as the program's windows are, never after the executable.
        QCOMPARE(e->Categorias()->windowTitle(), u"Categorías"_s);
        QVERIFY(QTest::qWaitForWindowActive(e));
        // The identifier column, current after the open, is not in structure order: the first column is.
        QCOMPARE(v.Etiqueta("Label2"), u" Registro: 1 / 3"_s);
        QCOMPARE(v.Etiqueta("Label4"), u"\n  SEXO (1)"_s);
        QCOMPARE(v.Texto("RText1").split(u'\n')[6], u" 1 "_s);
        QVERIFY(v.Texto("RText2").contains(u" 1 Hombre"_s));
        QCOMPARE(e->Categorias()->RText1()->toPlainText(), v.Texto("RText2"));
        QVERIFY(e->Accion("MnuSecuenciaEstructura")->isChecked());

        // To the new case: End, then F1 on the last case.
        v.Teclado(Qt::Key_End);
        v.Teclado(Qt::Key_F1);
        QCOMPARE(v.Etiqueta("Label2"), u" Caso: NUEVO / 3"_s);
        for (int t : {Qt::Key_2, Qt::Key_3, Qt::Key_5, Qt::Key_1, Qt::Key_0, Qt::Key_0, Qt::Key_9})
            v.Teclado(t, Qt::KeypadModifier);
        QCOMPARE(v.s.Datos.BufferEdicion.substr(4, 10), std::string("235100   9"));
        QCOMPARE(Cuenta(v.Proyecto() / "ENCUET.QDX"), 3.0f);
        v.Teclado(Qt::Key_F1);
        const std::string datos = prueba::LeeTodo(v.Proyecto() / "ENCUED.QDX");
        QCOMPARE(datos.size(), size_t(4 * 34));
        QCOMPARE(datos.substr(3 * 34, 14), std::string("    235100   9"));
        QCOMPARE(Cuenta(v.Proyecto() / "ENCUET.QDX"), 4.0f);
        QCOMPARE(v.Etiqueta("Label2"), u" Caso: NUEVO / 4"_s);

        // Volver: the main window again, its tables reset after the save.
        QCOMPARE(v.s.Proyecto.TablasDesactualizadas, int16_t(1));
        e->Accion("MnuSalir")->trigger();
        QVERIFY(!e->isVisible());
        QVERIFY(!e->Categorias()->isVisible());
        QVERIFY(v.w.isVisible());
        QCOMPARE(v.s.Proyecto.TablasDesactualizadas, int16_t(0));
        QCOMPARE(v.s.Datos.CasoEditor, 4);
    }

    void cambiosSinGrabarImpidenVolver() {
        VentanaDatos v;
        v.w.Accion("MnuModuloDatos")->trigger();
        frmDatos* e = v.Editor();
        v.Teclado(Qt::Key_7);
        // Closing the window is Volver, refused over unsaved changes.
        e->close();
        QVERIFY(e->isVisible());
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Grabe o descarte los cambios realizados"));
        // Esc with OK discards; a second Esc leaves.
        v.ui.respuestas = {Respuesta::Aceptar};
        v.Teclado(Qt::Key_Escape);
        QVERIFY(e->isVisible());
        v.Teclado(Qt::Key_Escape);
        QVERIFY(!e->isVisible());
        QVERIFY(v.w.isVisible());
    }

    void ningunaOrdenPierdeElCasoTecleado() {
        // Each command would move off the case or reload it: a typed, unsaved case stops it.
        auto boton = [](VentanaDatos& v, const QString& nombre) {
            v.Editor()->findChild<frmFiltro*>()->findChild<QPushButton*>(nombre)->click();
        };
        struct Caso {
            const char* nombre;
            std::function<void(VentanaDatos&)> antes;   // before the case is typed
            std::function<void(VentanaDatos&)> orden;
        } casos[] = {
            {"Ir al primero", [](VentanaDatos& v) { v.Editor()->Accion("MnuFiltroAbrir")->trigger(); },
             [&](VentanaDatos& v) { boton(v, u"Buscar"_s); }},
            {"Mostrar todos", [](VentanaDatos& v) { v.Editor()->Accion("MnuFiltroAbrir")->trigger(); },
             [&](VentanaDatos& v) { boton(v, u"Siguiente"_s); }},
            {"Identificador cancelado", nullptr,
             [](VentanaDatos& v) {
                 v.ui.cancelaciones = {true};
                 v.Editor()->Accion("MnuOpcionesIdentificador")->trigger();
             }},
            {"Estructura > Editar", nullptr, [](VentanaDatos& v) { v.Editor()->Accion("MnuEstructuraEditar")->trigger(); }},
        };
        for (const Caso& c : casos) {
            qInfo() << c.nombre;
            VentanaDatos v;
            v.w.Accion("MnuModuloDatos")->trigger();
            if (c.antes) c.antes(v);
            // The condition of the filter holds for case 2 only.
            if (auto* f = v.Editor()->findChild<frmFiltro*>()) f->findChild<QLineEdit*>(u"Text"_s)->setText(u"1 = 2"_s);
            v.Teclado(Qt::Key_7, Qt::KeypadModifier);
            c.orden(v);
            QCOMPARE(v.ui.UltimoMensaje(), std::string("Grabe o descarte los cambios realizados"));
            QVERIFY(v.Editor()->isVisible());
            QCOMPARE(v.s.Datos.CasoEditor, 1);
            QCOMPARE(v.s.Datos.BufferEdicion.substr(4, 1), std::string("7"));
        }
    }

    void soloElCodigoDelCampoSeResalta() {
        VentanaDatos v;
        v.w.Accion("MnuModuloDatos")->trigger();
        auto* etiquetas = v.Editor()->findChild<QTextEdit*>(u"RText2"_s);
        // The bold stretches of the labels box, as text.
        auto resaltado = [etiquetas] {
            QString r;
            for (QTextBlock b = etiquetas->document()->begin(); b.isValid(); b = b.next())
                for (auto f = b.begin(); !f.atEnd(); ++f)
                    if (f.fragment().charFormat().fontWeight() == QFont::Bold) r += f.fragment().text();
            return r;
        };
        // Sex 2, the last line of its labels; then back to it and on to the age, which has no codes.
        v.Teclado(Qt::Key_2, Qt::KeypadModifier);
        v.Teclado(Qt::Key_Left);
        QCOMPARE(v.s.Datos.ColumnaActual, 1);
        QCOMPARE(resaltado(), u" 2 Mujer"_s);
        v.Teclado(Qt::Key_Right);
        QCOMPARE(v.s.Datos.ColumnaActual, 2);
        QCOMPARE(resaltado(), QString());
        v.Teclado(Qt::Key_Left);
        QCOMPARE(resaltado(), u" 2 Mujer"_s);
    }

    void tabYEnterLleganAlEditor() {
        VentanaDatos v;
        v.w.Accion("MnuModuloDatos")->trigger();
        // Tab and Enter move along the sequence instead of the focus.
        v.Teclado(Qt::Key_Tab);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("No hay marcas asociadas al tabulador"));
        v.Teclado(Qt::Key_Return);
        QCOMPARE(v.s.Datos.ColumnaActual, 2);
        v.Teclado(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(v.s.Datos.ColumnaActual, 2);
    }

    void ventanaDeCategoriasReenviaLasTeclas() {
        VentanaDatos v;
        int automaticas = 0;
        v.s.Hooks.LimpiezaAutomatica = [&](Sesion&) { ++automaticas; };
        v.w.Accion("MnuModuloDatos")->trigger();
        frmDatos* e = v.Editor();
        QTextEdit* caja = e->Categorias()->RText1();
        // A typed character goes to the editor's key handler; F1 to Cuestionario > Grabar.
        QTest::keyClick(caja, Qt::Key_4);
        QCOMPARE(v.s.Datos.BufferEdicion.substr(4, 1), std::string("4"));
        QTest::keyClick(caja, Qt::Key_F1);
        QCOMPARE(v.s.Datos.CasoEditor, 2);
        QCOMPARE(prueba::LeeTodo(v.Proyecto() / "ENCUED.QDX").substr(4, 1), std::string("4"));
        // Ctrl+N: Secuencia > Natural.
        QTest::keyClick(caja, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(e->Accion("MnuSecuenciaNatural")->isChecked());
        QVERIFY(!e->Accion("MnuSecuenciaEstructura")->isChecked());
        // Shift with the plus key, in the editor and in the companion (each the active window).
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), e->windowHandle(), 60000);
        QTest::keyClick(e, Qt::Key_Plus, Qt::ShiftModifier);
        QCOMPARE(automaticas, 1);
        e->Categorias()->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), e->Categorias()->windowHandle(), 60000);
        QTest::keyClick(caja, Qt::Key_Plus, Qt::ShiftModifier);
        QCOMPARE(automaticas, 2);
    }

    void secuenciadorConF1AbreElEditor() {
        VentanaDatos v;
        v.w.Accion("MnuProcesoSecuenciador")->trigger();
        auto* t8 = v.w.findChild<QPlainTextEdit*>(u"Text8"_s);
        t8->setFocus();
        QTest::keyClicks(t8, u"1 1"_s);
        // A failing sequencer: the message, natural order, and the editor stays closed.
        QTest::keyClick(&v.w, Qt::Key_F1);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Columna 1 repetida"));
        QVERIFY(!v.Editor() || !v.Editor()->isVisible());
        QCOMPARE(v.s.Datos.TipoSecuenciaMarcado, int16_t(3));
        t8->selectAll();
        QTest::keyClicks(t8, u"1 *| 2"_s);
        QTest::keyClick(&v.w, Qt::Key_F1);
        QVERIFY(v.Editor() && v.Editor()->isVisible());
        QVERIFY(v.Editor()->Accion("MnuSecuenciaSecuenciador")->isChecked());
        QCOMPARE(v.Texto("RText1").split(u'\n')[6], u"1 | 25"_s);
    }

    void opcionesDesdeElMenu() {
        VentanaDatos v;
        v.w.Accion("MnuModuloDatos")->trigger();
        frmDatos* e = v.Editor();
        v.ui.textos = {"9999"};
        e->Accion("MnuOpcionesSaltos")->trigger();
        QCOMPARE(v.s.Datos.MeSaltoCol, int16_t(9999));
        e->Accion("MnuOpcionesControlCodigos")->trigger();
        QVERIFY(!e->Accion("MnuOpcionesControlCodigos")->isChecked());
        QCOMPARE(v.s.Datos.SinControlCodigos, int16_t(1));
        v.ui.coloresElegidos = {255L};
        e->Accion("MnuOpcionesConfigurarColorFondoClaro")->trigger();
        auto* casos = e->findChild<QTextEdit*>(u"RText1"_s);
        QCOMPARE(casos->palette().color(QPalette::Base), QColor(255, 0, 0));
        e->Accion("MnuOpcionesConfigurarRestaurar")->trigger();
        QCOMPARE(casos->palette().color(QPalette::Base), QColor(255, 255, 255));
        // Ajustar etiquetas exists, hidden and disabled.
        QVERIFY(!e->Accion("MnuOpcionesAjustarEtiquetas")->isVisible());
        QVERIFY(!e->Accion("MnuOpcionesAjustarEtiquetas")->isEnabled());
    }

    void separador() {
        VentanaDatos v;
        v.w.Accion("MnuModuloDatos")->trigger();
        frmDatos* e = v.Editor();
        e->FijaSeparador(1000);
        QCOMPARE(e->Separador(), 3800.0);
        auto* etiquetas = e->findChild<QTextEdit*>(u"RText2"_s);
        auto* casos = e->findChild<QTextEdit*>(u"RText1"_s);
        QCOMPARE(etiquetas->width(), (3800 - 1000 + 7) / 15);
        QCOMPARE(casos->x(), (3800 + 150 + 7) / 15);
        // The companion lies over the labels box.
        QCOMPARE(e->Categorias()->geometry().topLeft(), etiquetas->mapToGlobal(QPoint(0, 0)));

        // The grip dragged 45 pixels to the right; other events reach it as well and pass.
        auto* grip = e->findChild<QFrame*>(u"Image1"_s);
        const double esperado = (grip->x() + 45) * 15.0;
        QEvent paleta(QEvent::PaletteChange);
        QCoreApplication::sendEvent(grip, &paleta);
        auto raton = [grip](QEvent::Type tipo, int x, Qt::MouseButtons botones) {
            QMouseEvent m(tipo, QPointF(x, 5), grip->mapToGlobal(QPointF(x, 5)), Qt::LeftButton, botones,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(grip, &m);
        };
        raton(QEvent::MouseButtonPress, 0, Qt::LeftButton);
        raton(QEvent::MouseMove, 45, Qt::LeftButton);
        raton(QEvent::MouseButtonRelease, 45, Qt::NoButton);
        QCOMPARE(e->Separador(), esperado);
        QCOMPARE(casos->x(), static_cast<int>((esperado + 150) / 15 + 0.5));

        // What the user sees, kept as a picture when asked for (under a real X server).
        const QByteArray captura = qgetenv("ORVA_CAPTURA_DATOS");
        if (!captura.isEmpty()) {
            e->Accion("MnuSecuenciaNatural")->trigger();
            e->FijaSeparador(5200);
            v.Teclado(Qt::Key_Down);
            v.Teclado(Qt::Key_Right);
            v.Teclado(Qt::Key_8, Qt::KeypadModifier);
            QTest::qWait(300);
            QScreen* pantalla = e->screen();
            QVERIFY(pantalla->grabWindow(0).save(QString::fromLocal8Bit(captura)));
        }
    }
};

ORVA_PRUEBA_DE_VENTANAS(DatosTest)
#include "datos_test.moc"
