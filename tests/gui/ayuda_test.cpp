// The main window's button bar in its help mode, AYUDA > Ayuda and Novedades,
// Versión, the appearance commands, the splitters, VENTANA, the dictionary
// commands and Esc in the weighting box, driven as a user does.
#include <QtTest/QtTest>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <atomic>

#include "builder/frmMostrarEtiquetas.h"
#include "comun/prueba.h"
#include "comun/servidor_prueba.h"
#include "mainwindow/form1.h"
#include "widgets/qt_editor.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/procesos.h"
#include "platform/interaccion_guion.h"
#include "platform/qt_texto.h"
#include "project/parametros.h"
#include "sesion/sesion.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// The expected caret places come from this text, so a changed row needs no new numbers in the
// tests. Rows start with a button name without its index, and menu commands have rows of their own
// that start with "> ".
const std::string kBotones = "Ayuda de los botones\r\n\r\nBotVar: variables\r\nBotEle: elementos\r\nBotGen: generales\r\n> Panel de propiedades\r\n> X<>Y\r\n";
// Sections start with "* ". Counting a line end as one character, "* Novedades" is at 6 and "*
// Tablas" at 27; in the raw text, with both characters of each line end, they are at 7 and 30.
const std::string kGeneral = "Ayuda\r\n* Novedades\r\nlo nuevo\r\n* Tablas\r\ncomo hacer tablas\r\n* Exportar\r\n";

// The project window together with a local server that answers for the help files. The base and
// the server are built before the constructor body runs, so the routes can be added and the
// server's address stored there. Commands that download must run after construction.
struct Ventana : prueba::VentanaConProyecto<> {
    prueba::ServidorPrueba sv;
    std::atomic<int> pedidosBotones{0};
    Ventana() {
        // Just two paths have an answer. A request for another help file fails, and the Navegación
        // case below relies on that.
        sv.Rutas().Get("/download/orvawin_ayuda_tablas_botones.rtf",
                       [this](const httplib::Request&, httplib::Response& r) {
                           // The count rises on a server thread while the test reads it from its
                           // own, hence the atomic.
                           ++pedidosBotones;
                           r.set_content(kBotones, "application/rtf");
                       });
        sv.Rutas().Get("/download/orvawin_ayuda_manual202612.rtf",
                       [](const httplib::Request&, httplib::Response& r) { r.set_content(kGeneral, "application/rtf"); });
        // Points the program at the test server through the same parameter it reads its main
        // server from.
        GrabaParametro(s, "Orvawin_ServidorPrincipal", sv.Anfitrion());
    }
    QPushButton* Boton(const QString& nombre) { return w.findChild<QPushButton*>(nombre); }
};

// Where the viewer puts the caret: positions count a line end as one character.
long Posicion(std::string texto, const std::string& buscado) {
    // Erases the carriage return of each pair and leaves the line feed. The text is taken by
    // value, so the constants keep their line ends. For "BotGen" in kBotones the raw offset is 62;
    // four line ends come before it, which gives 58.
    for (size_t p; (p = texto.find("\r\n")) != std::string::npos;) texto.erase(p, 1);
    // A text that is not found comes out as -1, which matches no caret position, so a misspelt
    // heading makes the comparison fail.
    return static_cast<long>(texto.find(buscado));
}

} // namespace

// Each test builds its own Ventana, so settings, downloaded files and queued answers do not pass
// from one to the next.
class AyudaTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the other slots, so the locale is in place before the first
    // window is built.
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void modoAyudaDeLosBotones() {
        Ventana v;
        QVERIFY(v.cargada);
        QPushButton* sintaxis = v.Boton(u"BotGen3"_s);
        QVERIFY(sintaxis && sintaxis->isVisible());
        QCOMPARE(sintaxis->text(), u"Sintaxis"_s);

        // AYUDA > Ayuda Menú (hidden in the menu) starts the mode with the help from its start.
        v.w.Accion("MnuAyudaMenu")->trigger();
        // This flag is what tells the buttons to show help instead of acting; it must be back at 0
        // once the viewer closes.
        QCOMPARE(v.s.Ventana.AyudaBotones, int16_t(1));
        frmEditor* e = frmEditor::Abierto(v.s);
        QVERIFY(e && e->isVisible());
        QCOMPARE(e->windowTitle(), u"ORVAwin - Ayuda Botones"_s);
        QCOMPARE(e->RText1()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(e->SelStart(), 0L);
        QCOMPARE(v.pedidosBotones.load(), 1);

        // A click on a general button moves the help to its row and opens no menu;
        // the viewer keeps the place the user gave it.
        e->setGeometry(40, 50, 300, 200);
        // Read back instead of reusing the four literals, since the window system may adjust what
        // was asked for.
        const QRect lugar = e->geometry();
        QTest::mouseClick(sintaxis, Qt::LeftButton);
        // The button is BotGen3 but the row is found by "BotGen": all buttons of a group share one
        // row, here at position 58.
        QCOMPARE(e->SelStart(), Posicion(kBotones, "BotGen"));
        QCOMPARE(e->SelLength(), 0L);
        QVERIFY(!v.w.Menu("MnuSintaxis")->isVisible());
        QCOMPARE(e->geometry(), lugar);
        v.Boton(u"BotEle3"_s)->click();
        QCOMPARE(e->SelStart(), Posicion(kBotones, "BotEle"));
        // A menu that was never created counts as not opened, so a null result is accepted.
        QVERIFY(!v.w.Menu("MnuElementosOperaciones") || !v.w.Menu("MnuElementosOperaciones")->isVisible());
        // Tabla > X<>Y and Panel de propiedades show their help instead of acting.
        v.w.Accion("MnuTablaTransponer")->trigger();
        QCOMPARE(e->SelStart(), Posicion(kBotones, "> X<>Y"));
        v.w.Accion("MnuTablaConfigurarPanel")->trigger();
        QCOMPARE(e->SelStart(), Posicion(kBotones, "> Panel de propiedades"));
        QVERIFY(!v.w.findChild<QWidget*>(u"frmTablaPropiedades"_s));
        // The file stays in the work folder: no second download.
        QCOMPARE(v.pedidosBotones.load(), 1);

        // Closing the viewer ends the mode: the button opens its menu again.
        QPointer<frmEditor> cerrado(e);
        // The viewer may be destroyed from here on, so e is not used again.
        e->close();
        QCOMPARE(v.s.Ventana.AyudaBotones, int16_t(0));
        QTest::mouseClick(sintaxis, Qt::LeftButton);
        QTRY_VERIFY(v.w.Menu("MnuSintaxis")->isVisible());
        // An open popup holds the mouse and keyboard; it is hidden before the window goes away.
        v.w.Menu("MnuSintaxis")->hide();
    }

    void ayudaYNovedadesEnSuSeccion() {
        Ventana v;
        QVERIFY(v.cargada);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoTablas));
        v.w.Accion("MnuAyudaAyuda")->trigger();
        frmEditor* e = frmEditor::Abierto(v.s);
        QVERIFY(e && e->isVisible());
        QCOMPARE(e->windowTitle(), u"ORVAwin - Ayuda"_s);
        // The section follows ProcesoActual, checked above to be Tablas: the caret goes to 27,
        // past the Novedades section.
        QCOMPARE(e->SelStart(), Posicion(kGeneral, "* Tablas"));
        QCOMPARE(e->SelLength(), 0L);
        QVERIFY(fs::exists(v.s.Proyecto.Carpetas.CarpetaTrabajo / "orvawin_ayuda_manual202612.rtf"));
        v.w.Accion("MnuAyudaNovedades")->trigger();
        // The same viewer is reused: e stays valid and its caret moves back to 6.
        QCOMPARE(e->SelStart(), Posicion(kGeneral, "* Novedades"));

        // In Navegación the help is another file, which the server does not have.
        v.s.Ventana.ProcesoActual = ProcesoNavegacion;
        // Emptied first, so that the message read below can only come from this command.
        v.ui.mensajes.clear();
        v.w.Accion("MnuAyudaAyuda")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Archivo no encontrado"));
    }

    void versionSeCierraConUnaTecla() {
        Ventana v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuAyudaVersion")->trigger();
        QPointer<frmSplash> splash;
        // The splash has no parent, so a search among the main window's children would not find
        // it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSplash*>(w)) splash = f;
        QVERIFY(splash && splash->isVisible());
        QCOMPARE(splash->lblVersion()->text(), u"Versión "_s + ACadenaQt(v.s.Ventana.VersionPrograma));
        QVERIFY(!splash->parentWidget());
        QTest::keyClick(splash, Qt::Key_A);
        // The QPointer turns null when the splash is destroyed, which may need a turn of the event
        // loop, hence the retry.
        QTRY_VERIFY(splash.isNull());
    }

    void aparienciaRespetaLasMarcasDeModificado() {
        Ventana v;
        QVERIFY(v.cargada);
        auto* t1 = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        auto* t3 = qobject_cast<QPlainTextEdit*>(v.w.TextBox(3));
        QVERIFY(t1 && t3);
        t1->setFocus();
        QTest::keyClicks(t1, u"x"_s);
        // One box marked and one unmarked: comparing with this copy later catches both a mark set
        // by mistake and one that was lost. Qt's text boxes also report a change when only
        // formatting is applied, so restyling could set marks.
        const auto marcas = v.s.Ventana.SintaxisModificada;
        QVERIFY(marcas[1]);
        QVERIFY(!marcas[3]);

        Fuente f;
        f.nombre = "DejaVu Sans Mono";
        f.tamano = 10.5;
        f.negrita = true;
        // The scripted interaction answers the chooser from this queue, so the answer must be in
        // place before the command is triggered.
        v.ui.fuentesElegidas.push_back(f);
        v.w.Accion("MnuOpcionesConfigurarTextoFuente")->trigger();
        // The size 10.5 ends as 10: the fraction is dropped, not rounded up to 11.
        QCOMPARE(t3->font().pointSize(), 10);
        QVERIFY(t3->font().bold());
        QCOMPARE(t3->font().family(), u"DejaVu Sans Mono"_s);
        // Colours are numbers with red in the lowest byte: 255 is pure red, 65280 green and
        // 16711680 blue, the reverse of the usual #rrggbb order.
        v.ui.coloresElegidos.push_back(255L);
        v.w.Accion("MnuOpcionesConfigurarTextoColorFondo")->trigger();
        QCOMPARE(t1->palette().color(QPalette::Base), QColor(255, 0, 0));
        v.ui.coloresElegidos.push_back(16711680L);
        v.w.Accion("MnuOpcionesConfigurarTextoColorFuente")->trigger();
        QCOMPARE(t3->palette().color(QPalette::Text), QColor(0, 0, 255));
        // This box is a QTextEdit, unlike boxes 1 and 3, so it is checked separately.
        auto* r2 = qobject_cast<QTextEdit*>(v.w.TextBox(2));
        QVERIFY(r2);
        QCOMPARE(r2->palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(v.s.Ventana.SintaxisModificada, marcas);
        // The second background colours the button bar too.
        v.ui.coloresElegidos.push_back(65280L);
        v.w.Accion("MnuOpcionesConfigurarTextoColorFondoSegundo")->trigger();
        QVERIFY(v.Boton(u"BotGen0"_s)->styleSheet().contains(u"#00ff00"_s));
        // The labels viewer takes the font, the text colour and the second background.
        v.w.showMaximized();
        v.w.Accion("MnuModuloMostrarEstructura")->trigger();
        frmMostrarEtiquetas* etiquetas = v.w.findChild<frmMostrarEtiquetas*>();
        QVERIFY(etiquetas);
        // The casts give both widgets one type, which the braced list needs.
        for (QWidget* w : {static_cast<QWidget*>(etiquetas->RText1), static_cast<QWidget*>(etiquetas->List1)}) {
            QCOMPARE(w->font().family(), u"DejaVu Sans Mono"_s);
            QCOMPARE(w->palette().color(QPalette::Base), QColor(0, 255, 0));
            QCOMPARE(w->palette().color(QPalette::Text), QColor(0, 0, 255));
        }

        // Cancelling the chooser changes nothing.
        v.ui.fuentesElegidas.push_back(std::nullopt);
        v.w.Accion("MnuOpcionesConfigurarTextoFuente")->trigger();
        QCOMPARE(t3->font().pointSize(), 10);

        v.w.Accion("MnuOpcionesConfigurarTextoRestaurar")->trigger();
        QCOMPARE(t3->font().family(), u"fixedsys"_s);
        QCOMPARE(t3->font().pointSize(), 9);
        QVERIFY(!t3->font().bold());
        QCOMPARE(t1->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(t1->palette().color(QPalette::Text), QColor(0, 0, 0));
        QCOMPARE(v.s.Ventana.SintaxisModificada, marcas);

        // OPCIONES > Botones hides the bar and shows it again.
        QVERIFY(v.Boton(u"BotGen0"_s)->isVisible());
        v.w.Accion("MnuOpcionesBotones")->trigger();
        QVERIFY(!v.Boton(u"BotGen0"_s)->isVisible());
        // The caption names what the next click will do, so with the bar hidden it offers to show
        // it.
        QCOMPARE(v.w.Accion("MnuOpcionesBotones")->text(), u"Botones > Mostrar"_s);
        v.w.Accion("MnuOpcionesBotones")->trigger();
        QVERIFY(v.Boton(u"BotGen0"_s)->isVisible());

        // Esc in the weighting box stops a weighting.
        v.s.Ventana.DetenerPonderacion = 0;
        // No weighting is running here; what is checked is the request to stop, a flag that goes
        // from 0 to -1.
        QTest::keyClick(v.w.TextBox(7), Qt::Key_Escape);
        QCOMPARE(v.s.Ventana.DetenerPonderacion, int16_t(-1));
    }

    void divisoresYVentana() {
        Ventana v;
        QVERIFY(v.cargada);
        QWidget* asa = v.w.Divisor(1);
        QVERIFY(asa && asa->isVisible());
        QWidget* barra = v.w.findChild<QWidget*>(u"Picture1"_s);
        QVERIFY(barra);
        const float antes = v.s.Ventana.PosicionDivisorVertical;
        const int izquierdaAntes = v.w.Grilla(3)->width();
        // Pressing shows the moving bar with either button, but a right click released on the same
        // spot must leave the divider where it was.
        QTest::mousePress(asa, Qt::RightButton, {}, QPoint(0, 10));
        QVERIFY(barra->isVisible());
        QTest::mouseRelease(asa, Qt::RightButton, {}, QPoint(0, 10));
        QVERIFY(!barra->isVisible());
        QCOMPARE(v.s.Ventana.PosicionDivisorVertical, antes);
        // 1000 twips to the right (67 pixels of 15 twips) widen the left pane.
        QTest::mousePress(asa, Qt::LeftButton, {}, QPoint(0, 10));
        QTest::mouseRelease(asa, Qt::LeftButton, {}, QPoint(67, 10));
        QCOMPARE(v.s.Ventana.PosicionDivisorVertical, antes + 1005);
        QCOMPARE(v.w.Grilla(3)->width(), izquierdaAntes + 67);

        // VENTANA > Izquierda and Derecha: two halves of the same size.
        v.w.Accion("MNuOpcionesUtilVentanaIzquierda")->trigger();
        const QRect izquierda = v.w.geometry();
        v.w.Accion("MNuOpcionesUtilVentanaDerecha")->trigger();
        const QRect derecha = v.w.geometry();
        QCOMPARE(derecha.size(), izquierda.size());
        // Uses x plus width, because QRect::right() is one pixel less; the halves must touch with
        // no gap or overlap.
        QCOMPARE(derecha.x(), izquierda.x() + izquierda.width());
        v.w.Accion("MNuOpcionesUtilVentanaCompleta")->trigger();
        QVERIFY(v.w.width() > izquierda.width());
    }

    void diccionarioDesdeElMenu() {
        Ventana v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuOpcionesDiccionarioMostrar")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string("No ha abierto ningún diccionario"));
        // Queued for the file chooser that the open command shows next.
        v.ui.archivosElegidos.push_back(prueba::Fixtures() / "libros" / "diccionario_una_hoja.xls");
        v.w.Accion("MnuOpcionesDiccionarioAbrir")->trigger();
        v.w.Accion("MnuOpcionesDiccionarioMostrar")->trigger();
        frmEditor* e = frmEditor::Abierto(v.s);
        QVERIFY(e && e->isVisible());
        // Each entry is a line with the phrase, " > " and its translation; the ñ also shows that
        // the workbook's text arrives intact as UTF-8.
        QVERIFY(e->Texto().find("Niño > Child\r\n") != std::string::npos);
        v.w.Accion("MnuOpcionesDiccionarioCompletar")->trigger();
        // The list of missing phrases replaces the dictionary in the viewer already open, so e is
        // still the window to look at.
        QCOMPARE(e->windowTitle(), u"Frases que no están en el diccionario"_s);
    }
};

// As the test class is declared in a .cpp file, its generated meta-object code has to be included
// after it, or the program does not link.
ORVA_PRUEBA_DE_VENTANAS(AyudaTest)
#include "ayuda_test.moc"
