// The text viewer and the syntax aids and searches of the main window, driven as
// a user does: a menu command shows its text in the viewer, Buscar searches it,
// Esc closes it; OPCIONES > Buscar in a box and in the navigation grid.
#include <QtTest/QtTest>

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>

#include "comun/prueba.h"
#include "ventana_prueba.h"
#include "mainwindow/form1.h"
#include "widgets/qt_editor.h"
#include "mainwindow/procesos.h"
#include "platform/interaccion_guion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

struct VentanaEditor : prueba::VentanaConProyecto<> {
    bool activa = false;
    VentanaEditor() {
        w.activateWindow();
        activa = QTest::qWaitForWindowActive(&w);
    }
    // The viewer, active, with the focus in its text.
    frmEditor* Visor() {
        frmEditor* e = frmEditor::Abierto(s);
        if (!e) return nullptr;
        e->activateWindow();
        if (!QTest::qWaitForWindowActive(e)) return nullptr;
        e->RText1()->setFocus();
        return e;
    }
    // A syntax box set by the engine, shown by the window.
    void PonCaja(int caja, const std::string& texto) {
        s.Ventana.Cajas[static_cast<size_t>(caja)] = CajaSintaxis{texto, 0, 0};
        s.Hooks.CajaCambiada(s, caja);
    }
};

void Tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) { QTest::keyClick(w, k, m); }

} // namespace

class EditorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void autosintaxisAbreElVisorQueBuscaYSeCierraConEsc() {
        VentanaEditor v;
        QVERIFY(v.cargada && v.activa);
        QVERIFY(!frmEditor::Abierto(v.s));
        v.w.Accion("MnuSintaxisAutosintaxis")->trigger();
        frmEditor* e = v.Visor();
        QVERIFY(e);
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowTitle(), u"Autosintaxis"_s);
        QCOMPARE(e->parentWidget(), &v.w);
        // The text shown is the file written to the work folder, its CR LF added.
        const std::string texto = " y   1\r\n y   2\r\n ys \"4\r\n y   10\r\n";
        QCOMPARE(prueba::LeeTodo(v.s.Proyecto.Carpetas.CarpetaTrabajo / "Autosintaxis.txt"), texto + "\r\n");
        QCOMPARE(e->RText1()->toPlainText(), u" y   1\n y   2\n ys \"4\n y   10\n\n"_s);
        QCOMPARE(e->RText1()->lineWrapMode(), QPlainTextEdit::NoWrap);

        // Buscar > Comenzar from the caret: the match is selected; again from it, the same one.
        v.ui.textos = {"Y"};
        Tecla(e->RText1(), Qt::Key_B);
        QCOMPARE(ACadenaQt(v.ui.preguntasTexto.back()), u"Escriba el párrafo que quiere buscar"_s);
        QCOMPARE(e->SelStart(), 1L);
        QCOMPARE(e->SelLength(), 1L);
        v.ui.textos = {"y"};
        Tecla(e->RText1(), Qt::Key_B);
        QCOMPARE(e->SelStart(), 1L);
        // Seguir moves on; a blank answer keeps the paragraph searched.
        Tecla(e->RText1(), Qt::Key_S);
        QCOMPARE(e->SelStart(), 8L);
        v.ui.textos = {"   "};
        Tecla(e->RText1(), Qt::Key_B);
        QCOMPARE(v.s.Ventana.Buscar, std::string("y"));
        QCOMPARE(e->SelStart(), 8L);
        // Not found: the message, the caret back where it was.
        v.ui.textos = {"zeta"};
        Tecla(e->RText1(), Qt::Key_B);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Párrafo no encontrado"));
        QCOMPARE(e->SelStart(), 8L);
        QCOMPARE(e->SelLength(), 0L);
        // Only the viewer's own commands ran: the main window's word search asked nothing.
        QVERIFY(std::count(v.ui.preguntasTexto.begin(), v.ui.preguntasTexto.end(), "Buscar") == 0);

        // Esc closes it and ends the button-help mode; the searched paragraph survives.
        v.ui.textos = {"10"};
        Tecla(e->RText1(), Qt::Key_B);
        QCOMPARE(e->SelStart(), 26L);
        v.s.Ventana.AyudaBotones = 1;
        QPointer<frmEditor> cerrado(e);
        Tecla(e->RText1(), Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!frmEditor::Abierto(v.s));
        QTRY_VERIFY(cerrado.isNull());
        QCOMPARE(v.s.Ventana.AyudaBotones, int16_t(0));
        v.w.Accion("MnuSintaxisAutosintaxisNombres")->trigger();
        e = v.Visor();
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), u"Autosintaxis con nombres"_s);
        QCOMPARE(e->SelStart(), 0L);
        Tecla(e->RText1(), Qt::Key_S);
        QCOMPARE(e->SelStart(), 33L);
    }

    void cadaUsoReemplazaElTextoDelVisorAbierto() {
        VentanaEditor v;
        v.ui.textos = {"11 12"};
        v.w.Accion("MnuSintaxisTURF")->trigger();
        frmEditor* e = frmEditor::Abierto(v.s);
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), u"TURF"_s);
        QVERIFY(e->RText1()->toPlainText().startsWith(u" &11 = 11 12\n\n &12 = 11\n &22 = 12\n"_s));
        v.w.Accion("MnuSintaxisAutosintaxisTitulos")->trigger();
        QCOMPARE(frmEditor::Abierto(v.s), e);
        QCOMPARE(e->windowTitle(), u"Autosintaxis"_s);
        QCOMPARE(e->RText1()->toPlainText(), u" y   1,a,b\n y   2,a,b\n y  \"4,a,b\n y   10,a,b\n\n"_s);
        // Ctrl+I in the Tablas box: the precompiled view in the same window, moved nowhere.
        e->move(40, 30);
        const QPoint lugar = e->pos();
        v.PonCaja(1, "y 1\r\ny 2");
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        v.w.TextBox(1)->setFocus();
        Tecla(v.w.TextBox(1), Qt::Key_I);
        QCOMPARE(frmEditor::Abierto(v.s), e);
        QCOMPARE(e->windowTitle(), u"Precompilado "_s);
        QCOMPARE(e->RText1()->toPlainText(), u"\ny 1\ny 2\n"_s);
        QCOMPARE(e->pos(), lugar);
        // UTILITARIOS > Buscar Título lists the fixture project by its title.
        v.ui.textos = {prueba::Fixtures().string() + "/proyectos/ENCUE = prueba"};
        v.w.Accion("MNuOpcionesUtilBuscarTitulo")->trigger();
        QCOMPARE(e->windowTitle(), u"Proyectos encontrados"_s);
        QCOMPARE(e->RText1()->toPlainText(), u"ENCUER Encuesta de prueba\n\n"_s);
        QCOMPARE(v.ui.paneles[3], std::string("Buscando"));
        QCOMPARE(v.ui.paneles[4], std::string("100"));
        // A file shown as it is: rich text as its plain text, captioned by its name.
        const fs::path ayuda = v.s.Proyecto.Carpetas.CarpetaTrabajo / "orvawin_ayuda.rtf";
        prueba::EscribeArchivo(ayuda, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b * Tablas\\b0\\par Ejes}");
        MuestraArchivoEnEditor(v.s, ayuda, &v.w);
        QCOMPARE(e->windowTitle(), u"orvawin_ayuda"_s);
        QCOMPARE(e->RText1()->toPlainText(), u"* Tablas\nEjes"_s);
        e->PonMargenDerecho(0);
        QCOMPARE(e->RText1()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // A modal request returns when the viewer is closed.
        QTimer::singleShot(0, e, [e] { e->close(); });
        QVERIFY(MuestraTextoEnEditor(v.s, 1, "modal", "Modal", &v.w));
        QVERIFY(!frmEditor::Abierto(v.s));
    }

    // Tens of thousands of lines, as a run of many statements shows them: Ctrl+End
    // reaches the last line, a search from there scrolls back to show its match as
    // the first line, and Ctrl+A takes the whole text.
    void unTextoLargoSeRecorreYSeBusca() {
        VentanaEditor v;
        QVERIFY(v.cargada && v.activa);
        std::string texto;
        for (int i = 1; i <= 32000; ++i) texto += "X " + std::to_string(i) + " \r\n";
        QVERIFY(MuestraTextoEnEditor(v.s, 0, texto, "Multivariados", &v.w));
        frmEditor* e = v.Visor();
        QVERIFY(e);
        auto* caja = e->RText1();
        QCOMPARE(caja->document()->blockCount(), 32002);
        Tecla(caja, Qt::Key_End);
        QCOMPARE(caja->textCursor().block().blockNumber(), 32001);
        QVERIFY(caja->viewport()->rect().contains(caja->cursorRect()));
        // Positions count each line end as one character.
        QCOMPARE(e->Busca("x 16000 ", 0), static_cast<long>(texto.find("X 16000 ") - 15999));
        QCOMPARE(caja->textCursor().selectedText(), u"X 16000 "_s);
        QCOMPARE(caja->cursorRect().top(), 0);
        Tecla(caja, Qt::Key_A);
        QCOMPARE(e->SelLength(), static_cast<long>(texto.size() + 2 - 32001));
        QCOMPARE(e->Texto(), texto + "\r\n");
    }

    void lasTeclasDeEdicionActuanEnElVisor() {
        VentanaEditor v;
        QVERIFY(v.cargada && v.activa);
        v.w.Accion("MnuSintaxisAutosintaxis")->trigger();
        frmEditor* e = v.Visor();
        QVERIFY(e);
        const QString texto = e->RText1()->toPlainText();
        // The main window's items on these keys are live: without the viewer they would run.
        QList<QSignalSpy*> espias;
        for (const char* nombre : {"MnuTablaConfigurarSoloAbsolutos", "MnuSintaxisPrecompilado", "MnuArchivoAbrir"}) {
            QAction* a = v.w.Accion(nombre);
            QVERIFY2(a && a->isEnabled(), nombre);
            espias << new QSignalSpy(a, &QAction::triggered);
        }
        // Shift+End selects the first line; Ctrl+C copies it.
        QGuiApplication::clipboard()->clear();
        Tecla(e->RText1(), Qt::Key_End, Qt::ShiftModifier);
        Tecla(e->RText1(), Qt::Key_C);
        QCOMPARE(QGuiApplication::clipboard()->text(), u" y   1"_s);
        // Ctrl+I leaves the text; Ctrl+A selects all of it.
        Tecla(e->RText1(), Qt::Key_I);
        QCOMPARE(e->RText1()->toPlainText(), texto);
        QCOMPARE(e->windowTitle(), u"Autosintaxis"_s);
        Tecla(e->RText1(), Qt::Key_A);
        QCOMPARE(e->SelStart(), 0L);
        QCOMPARE(e->SelLength(), static_cast<long>(texto.size()));
        for (QSignalSpy* espia : espias) QCOMPARE(espia->count(), 0);
        QVERIFY(v.ui.selectores.empty());
        qDeleteAll(espias);

        // A palette change on the text (as the focus gives it) passes through the viewer's keys.
        QPalette paleta = e->RText1()->palette();
        paleta.setColor(QPalette::Base, Qt::yellow);
        e->RText1()->setPalette(paleta);
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        QCOMPARE(e->RText1()->toPlainText(), texto);
    }

    void palabraEnUnaCajaConVariasLineas() {
        VentanaEditor v;
        v.PonCaja(1, "uno\r\ndos uno\r\ntres");
        auto* t = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        t->setFocus();
        v.ui.textos = {"UNO"};
        Tecla(t, Qt::Key_B);
        QCOMPARE(v.ui.preguntasTexto.back(), std::string("Buscar"));
        QCOMPARE(t->textCursor().position(), 0);
        // The second match stands at 9 in the engine's CR LF text, at 8 in the box's.
        Tecla(t, Qt::Key_S);
        QCOMPARE(v.s.Ventana.Cajas[1].SelStart, 9L);
        QCOMPARE(t->textCursor().position(), 8);
        QVERIFY(!t->textCursor().hasSelection());
        Tecla(t, Qt::Key_S);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("NO SE ENCUENTRA \"UNO\""));
        QCOMPARE(t->textCursor().position(), 8);
        QVERIFY(!frmEditor::Abierto(v.s));
    }

    // A syntax file from another editor (LF or lone CR line ends, a no-break
    // blank, any byte): what the user types in its box leaves the rest as it
    // was, and the caret is counted in the text as the engine holds it.
    void unaCajaDevuelveCadaByteComoEstaba() {
        VentanaEditor v;
        QVERIFY(v.cargada && v.activa);
        std::string todos;
        for (int c = 0; c < 256; ++c) todos.push_back(static_cast<char>(c));
        const std::string texto = "T,XN 1\nT,YN\xA0" "2\r" + todos + "\r\nfin";
        v.PonCaja(1, texto);
        auto* t = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        t->setFocus();
        QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(v.s.Ventana.Cajas[1].Text == texto);
        QCOMPARE(v.s.Ventana.Cajas[1].SelStart, static_cast<long>(texto.size()));
        QTest::keyClicks(t, u"x"_s);
        QVERIFY(v.s.Ventana.Cajas[1].Text == texto + "x");
        QCOMPARE(v.s.Ventana.Cajas[1].SelStart, static_cast<long>(texto.size() + 1));
    }

    void palabraYTemasEnLaListaDeNavegacion() {
        VentanaEditor v;
        v.PonCaja(1, "x 1\r\ny 2\r\nx 10");
        QTest::keyClick(&v.w, Qt::Key_F4);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        QTableWidget* fg5 = v.w.Grilla(5);
        fg5->setFocus();
        QVERIFY(fg5->hasFocus());
        v.ui.textos = {"ed"};
        Tecla(fg5, Qt::Key_B);
        QCOMPARE(fg5->currentRow(), 1);
        QCOMPARE(v.s.Tablas.FilaNavegacionActual, 1);
        v.ui.textos = {"e"};
        Tecla(fg5, Qt::Key_B);
        QCOMPARE(fg5->currentRow(), 1);   // the current row again
        Tecla(fg5, Qt::Key_S);
        QCOMPARE(fg5->currentRow(), 2);   // Recomendaria
        Tecla(fg5, Qt::Key_S);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("NO SE ENCUENTRA \"e\""));
        QCOMPARE(fg5->currentRow(), 2);

        // Temas: the topics take the navigation list's place.
        v.w.Accion("MnuOpcionesBuscarTemas")->trigger();
        QCOMPARE(v.s.Ventana.TemasVisibles, int16_t(1));
        QVERIFY(v.w.Grilla(6)->isVisible());
        QVERIFY(!fg5->isVisible());
    }

    void temasFueraDeLaListaNoHaceNada() {
        VentanaEditor v;
        v.w.TextBox(1)->setFocus();
        v.w.Accion("MnuOpcionesBuscarTemas")->trigger();
        QCOMPARE(v.s.Ventana.TemasVisibles, int16_t(0));
        // Palabra with the focus on no box or grid still keeps the word.
        v.w.setFocus();
        v.ui.textos = {"marca"};
        v.w.Accion("MnuOpcionesBuscarPalabra")->trigger();
        QCOMPARE(v.s.Ventana.PalabraBuscada, std::string("marca"));
        QVERIFY(v.ui.mensajes.empty());
    }
};

ORVA_PRUEBA_DE_VENTANAS(EditorTest)
#include "editor_test.moc"
