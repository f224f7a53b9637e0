// The main window driven as a user does: start-up, modes by key and by menu,
// the menus of each mode, typing in the boxes, SALIR.
#include <QtTest/QtTest>

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>

#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/interaccion_guion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

using prueba::FijaUltimoProyecto;

// Opens the real main window over a temporary folder and checks it through what a user can reach:
// keys, menu actions, boxes and the close button. Each test builds its own fixture, acts on the
// window, then compares two sides that must agree: the widgets on screen and the session state
// behind them. Dialogs are answered by the scripted interaction, which also records the messages,
// so an empty list proves that nothing was asked or reported. The fixture can also start without a
// last project, as on a first run.
struct VentanaVentana {
    prueba::CarpetaPrueba carpeta;
    InteraccionGuion ui;
    // The session takes the interaction and the window takes the session, so this declaration
    // order is also the construction order; destruction runs in reverse, the window going first.
    Sesion s{ui};
    form1 w{s};
    bool cargada = false;
    bool activo = false;

    explicit VentanaVentana(bool conProyecto = true) {
        // Must come before Form_Load, which reads the last project to decide what to open; without
        // it the program starts on NUEVO.
        if (conProyecto) FijaUltimoProyecto(carpeta.Ruta());
        cargada = w.Form_Load();
        w.activateWindow();
        // Key events need an active window. The wait gives false on a timeout, and the start-up
        // test is the one that checks it.
        activo = QTest::qWaitForWindowActive(&w);
    }
    // True only if the widget exists and is really shown, its parents included; a name that is not
    // found counts as not visible.
    bool Visible(const char* nombre) {
        auto* c = w.findChild<QWidget*>(QString::fromLatin1(nombre));
        return c && c->isVisible();
    }
    bool Habilitado(const char* nombre) { return w.Accion(nombre)->isEnabled(); }
};

// Types one character that QTest cannot type (outside ASCII).
void Teclea(QWidget* w, QChar c) {
    // The character travels as the event's text with an unknown key code, and sendEvent hands it
    // straight to the widget, so it is handled before the call returns.
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &ev);
}

} // namespace

class VentanaTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Start-up warns about a locale with a decimal comma; these tests run in the C one.
        qputenv("LC_ALL", "C.UTF-8");
    }

    void arrancaEnTablasMaximizada() {
        VentanaVentana v;
        QVERIFY(v.cargada && v.activo);
        QVERIFY(v.w.isMaximized());
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoTablas));
        QVERIFY(v.Visible("Text1"));
        QVERIFY(v.Visible("Fg3"));
        QVERIFY(!v.Visible("Fg5"));
        QCOMPARE(v.w.Panel(1)->text(), u"Tablas "_s);
        QVERIFY(v.w.statusBar()->isVisible());
    }

    void reabreElUltimoProyecto() {
        VentanaVentana v;
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ENCUE"));
        QCOMPARE(v.s.Proyecto.CarpetaProyecto, v.carpeta.Ruta() / "proyectos" / "ENCUE");
        QVERIFY(v.w.windowTitle().contains(u"ENCUE"_s));
        QVERIFY(v.ui.mensajes.empty());
        // This window's folder exists with its work folder.
        QVERIFY(fs::is_directory(v.s.Proyecto.Carpetas.CarpetaTrabajo));
    }

    void primeraVezAbreElProyectoNuevo() {
        VentanaVentana v(false);
        QVERIFY(v.cargada);
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("NUEVO"));
        // With no last project, the new one lives in the auxiliary folder and not in a project
        // folder of its own.
        QCOMPARE(v.s.Proyecto.CarpetaProyecto, v.s.Proyecto.Carpetas.CarpetaAuxiliar);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoTablas));
        QVERIFY(v.ui.mensajes.empty());
        QVERIFY(v.Visible("Text1"));
        QCOMPARE(v.w.Panel(2)->text(), QString());
    }

    // The first start's empty table shows every text of its grid whole ("BASE NULA"
    // was cut to "BASE…"): each word fits its cell's width, the wrapped lines its height.
    void laTablaDelPrimerArranqueSeLeeEntera() {
        VentanaVentana v(false);
        QVERIFY(v.cargada);
        QTableWidget* g = v.w.Grilla(3);
        QVERIFY(g->isVisible());
        // The item view's margin on each side of a cell's text.
        const int margen = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        int textos = 0;
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c) {
                const QTableWidgetItem* i = g->item(r, c);
                // Blank cells and hidden rows or columns have nothing to be cut, so they are left
                // out of the count too.
                if (!i || i->text().trimmed().isEmpty() || g->isRowHidden(r) || g->isColumnHidden(c)) continue;
                ++textos;
                const QRect celda = g->visualRect(g->model()->index(r, c));
                const QFontMetrics m(i->font());
                // Text can use the cell less a margin on both sides: with a margin of 3, a cell 60
                // wide leaves 54.
                const int ancho = celda.width() - 2 * margen;
                const QString donde = u"(%1,%2) «%3» en %4x%5"_s.arg(r).arg(c).arg(i->text()).arg(celda.width())
                                          .arg(celda.height());
                // Word wrap breaks between words, so one word wider than the cell would be cut
                // however high the row is; the words are measured one by one first.
                for (const QString& palabra : i->text().split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts))
                    QVERIFY2(m.horizontalAdvance(palabra) <= ancho, qPrintable(donde));
                // The height of 100000 is just room to spare: the result is the height the wrapped
                // lines take at this width.
                const QRect necesario = m.boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, i->text());
                QVERIFY2(necesario.height() <= celda.height(), qPrintable(donde));
            }
        // Without this, an empty grid would pass the loop with nothing measured.
        QVERIFY(textos > 0);
    }

    void salirConUnaCajaSinGuardarPreguntaPrimero() {
        VentanaVentana v;
        v.w.Accion("MnuProcesoEdicion")->trigger();
        QTest::keyClicks(v.w.TextBox(4), u"x=1"_s);
        QVERIFY(v.s.Ventana.SintaxisModificada[4]);
        // No keeps the program running, the text as it was; the close box is SALIR too.
        v.ui.respuestas = {Respuesta::No};
        // The refused close must leave the window open and the program running, which the next two
        // checks confirm.
        v.w.close();
        QVERIFY(!v.w.Terminado());
        QVERIFY(v.w.isVisible());
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.UltimoMensaje(), std::string("¿ Acepta perder los cambios de Edición ?"));
        QCOMPARE(v.ui.mensajes[0].defecto, 1);
        QCOMPARE(v.s.Ventana.Cajas[4].Text, std::string("x=1"));
        // Created after the refused close, so the count of 1 belongs to the accepted exit alone.
        QSignalSpy termina(&v.w, &form1::terminar);
        v.ui.respuestas = {Respuesta::Si};
        v.w.Accion("MnuSalir")->trigger();
        QVERIFY(v.w.Terminado());
        QCOMPARE(termina.count(), 1);
    }

    void salirSinCambiosTerminaSinPreguntar() {
        VentanaVentana v;
        QVERIFY(v.w.MnuSalir_Click());
        QVERIFY(v.ui.mensajes.empty());
    }

    void teclasYMenuProcesoCambianModoYCaja() {
        VentanaVentana v;
        // F4 works as a switch: from Tablas to Navegación, and back to Tablas when pressed again.
        QTest::keyClick(&v.w, Qt::Key_F4);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        QVERIFY(v.Visible("Fg5") && v.Visible("Fg4"));
        QVERIFY(!v.Visible("Text1"));
        QCOMPARE(v.w.Panel(1)->text(), u" Navegación"_s);
        // The item's caption names where it leads, so in Navegación it offers the way back to the
        // syntax.
        QCOMPARE(v.w.Accion("MnuModuloNavegar")->text(), u"Sintaxis"_s);
        QTest::keyClick(&v.w, Qt::Key_F4);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoTablas));
        QVERIFY(v.Visible("Text1"));

        QTest::keyClick(&v.w, Qt::Key_F5);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoEdicion));
        QVERIFY(v.Visible("Text4") && !v.Visible("Text1"));
        QTest::keyClick(&v.w, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoImportacion));
        QVERIFY(v.Visible("Text5"));
        v.w.Accion("MnuProcesoInicio")->trigger();
        QVERIFY(v.Visible("RText2"));
        QCOMPARE(v.w.Panel(1)->text(), u"Inicio "_s);
        v.w.Accion("MnuProcesoMultivariados")->trigger();
        QVERIFY(v.Visible("Text9"));
        // PROCESO > Tablas from another mode goes to Tablas, from Tablas to Navegación.
        v.w.Accion("MnuProcesoTablas")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoTablas));
        v.w.Accion("MnuProcesoTablas")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
    }

    void menusHabilitadosPorModo() {
        VentanaVentana v;
        // The order matters. The null action checks the starting mode; Tablas is chosen from
        // Limpieza because choosing it while in Tablas would go to Navegación; Navegación comes
        // last because it disables the PROCESO menu.
        struct {
            const char* accion;
            int16_t modo;
        } pasos[] = {{nullptr, ProcesoTablas}, {"MnuProcesoInicio", ProcesoInicio},
                     {"MnuProcesoLimpieza", ProcesoLimpieza}, {"MnuProcesoTablas", ProcesoTablas},
                     {"MnuModuloNavegar", ProcesoNavegacion}};
        for (auto p : pasos) {
            if (p.accion) v.w.Accion(p.accion)->trigger();
            QCOMPARE(v.s.Ventana.ProcesoActual, p.modo);
            const bool nav = p.modo == ProcesoNavegacion;
            QCOMPARE(v.Habilitado("MnuArchivo"), !nav);
            QCOMPARE(v.Habilitado("MnuProceso"), !nav);
            QCOMPARE(v.Habilitado("MnuSintaxis"), !nav);
            QCOMPARE(v.Habilitado("MnuElementos"), nav);
            QCOMPARE(v.Habilitado("MnuVariablesListas"), nav);
            QVERIFY(v.Habilitado("MnuVariablesEjeX"));
            // Running is allowed in Tablas and Limpieza, but not in Inicio or Navegación.
            QCOMPARE(v.Habilitado("MnuSintaxisEjecutar"), p.modo != ProcesoInicio && !nav);
            QCOMPARE(v.Habilitado("MnuSintaxisEjeX"), p.modo == ProcesoTablas);
            QCOMPARE(v.Visible("BotGen0"), !nav);
            QCOMPARE(v.Visible("BotVar6"), nav);
            QVERIFY(v.w.Accion("MNuOpcionesUtil")->isVisible());
            QVERIFY(!v.w.Accion("MnuUtil")->isVisible());
        }
        // In Navegación the PROCESO items cannot be chosen, not even by their keys.
        QTest::keyClick(&v.w, Qt::Key_F3);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        // F1 in Inicio runs nothing; in Secuenciador it says the process is not there yet.
        QTest::keyClick(&v.w, Qt::Key_F4);
        v.w.Accion("MnuProcesoInicio")->trigger();
        QTest::keyClick(&v.w, Qt::Key_F1);
        QVERIFY(v.ui.mensajes.empty());
        QTest::keyClick(&v.w, Qt::Key_F9);
        QTest::keyClick(&v.w, Qt::Key_F1);
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
    }

    void escribirEnLasCajas() {
        VentanaVentana v;
        auto* t1 = v.w.findChild<QPlainTextEdit*>(u"Text1"_s);
        t1->setFocus();
        QTest::keyClicks(t1, u"ab"_s);
        QTest::keyClick(t1, Qt::Key_Return);
        QTest::keyClicks(t1, u"x"_s);
        Teclea(t1, u'ç');
        // Return is stored as CR LF and this box turns ç into @, while box 8 below keeps it. The
        // six characters a, b, CR, LF, x, @ put the caret at 6.
        QCOMPARE(v.s.Ventana.Cajas[1].Text, std::string("ab\r\nx@"));
        QCOMPARE(v.s.Ventana.Cajas[1].SelStart, 6L);
        QVERIFY(v.s.Ventana.SintaxisModificada[1]);
        t1->selectAll();
        // The length also counts CR LF as two, although the widget holds the line break as one
        // character.
        QCOMPARE(v.s.Ventana.Cajas[1].SelLength, 6L);

        v.w.Accion("MnuProcesoSecuenciador")->trigger();
        auto* t8 = v.w.findChild<QPlainTextEdit*>(u"Text8"_s);
        Teclea(t8, u'ç');
        QCOMPARE(v.s.Ventana.Cajas[8].Text, std::string("ç"));

        // The engine puts a text into a box: the window shows it with LF.
        v.s.Ventana.Cajas[3].Text = "uno\r\ndos";
        // Storing the text does not by itself refresh the widget; this hook tells the window that
        // box 3 changed.
        v.s.Hooks.CajaCambiada(v.s, 3);
        QCOMPARE(v.w.findChild<QPlainTextEdit*>(u"Text3"_s)->toPlainText(), u"uno\ndos"_s);
        // Filling the widget must not write its LF text back over the stored CR LF.
        QCOMPARE(v.s.Ventana.Cajas[3].Text, std::string("uno\r\ndos"));
    }

    void pegarSinNadaEnElPortapapelesNoInsertaNada() {
        VentanaVentana v;
        for (int caja : {1, 2}) {   // a plain box and the Inicio box
            QWidget* w = v.w.TextBox(caja);
            // Shown directly, without changing mode, because a hidden widget cannot take the
            // keyboard focus.
            w->show();
            w->setFocus();
            QTest::keyClicks(w, u"T 1"_s);
            // An X server with no clipboard owner hands over data without any format.
            QApplication::clipboard()->setMimeData(new QMimeData);
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(v.s.Ventana.Cajas[static_cast<size_t>(caja)].Text, std::string("T 1"));
            // Text on the clipboard is pasted as before.
            QApplication::clipboard()->setText(u",X 2"_s);
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
            // The paste lands after T 1, which also shows that the empty paste left the caret in
            // place.
            QCOMPARE(v.s.Ventana.Cajas[static_cast<size_t>(caja)].Text, std::string("T 1,X 2"));
        }
    }
};

ORVA_PRUEBA_DE_VENTANAS(VentanaTest)
#include "ventana_test.moc"
