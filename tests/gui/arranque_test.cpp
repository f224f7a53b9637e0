// Start-up as the program does it, with its own interaction: a box shown before
// the main window (the Tablas syntax of the last project, ENCUE_αβ.TAB, written
// by another editor) leaves the two panes as even as a start without one; that
// box and the question of SALIR name the file as the status bar does; and the
// Navegación grids keep rows in sight at the window's smallest size.
#include <QtTest/QtTest>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <memory>

#include "comun/prueba.h"
#include "dialogos_prueba.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "platform/twips.h"
#include "project/parametros.h"
#include "sesion/sesion.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

const QString kNombre = u"ENCUE_αβ.TAB"_s;
const QString kAviso = u" fue modificado con un editor externo, guárdelo antes de salir de ORVA"_s;

// The program's start (main.cpp) over the last project ENCUE, whose Tablas
// syntax another editor wrote: the boxes it shows are answered with Enter.
struct Arranque {
    prueba::CarpetaPrueba carpeta;
    InteraccionQt ui;
    Sesion s{ui};
    std::unique_ptr<form1> w;
    std::vector<prueba::CajaVista> cajas;
    bool cargada = false;

    explicit Arranque(bool conSintaxis, const QString& nombre = kNombre) {
        prueba::FijaUltimoProyecto(carpeta.Ruta());
        // Without the header that the program writes: the box at the project's open.
        if (conSintaxis) prueba::EscribeArchivo(Proyecto() / DeQRuta(nombre), "T,XN SEXO,YN 10");
        w = std::make_unique<form1>(s);
        cajas = prueba::CajasDe([this] { cargada = w->Form_Load(); });
        // What the window system still has to deliver once the program's loop runs.
        if (cargada) cargada = QTest::qWaitForWindowExposed(w.get());
        QCoreApplication::processEvents();
    }
    fs::path Proyecto() const { return carpeta.Ruta() / "proyectos" / "ENCUE"; }
    // Where the table pane ends, as a share of the width of both panes.
    double Division() const {
        const QRect tabla = w->Grilla(3)->geometry(), caja = w->TextBox(1)->geometry();
        return double(tabla.right() - tabla.left()) / double(caja.right() - tabla.left());
    }
};

} // namespace

class ArranqueTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    // A start that showed a box opens with the table pane at about half, as one without a box does.
    void unaCajaAlArrancarDejaLosPanelesParejos() {
        for (bool conCaja : {false, true}) {
            Arranque a(conCaja);
            QVERIFY(a.cargada);
            QCOMPARE(a.cajas.size(), size_t(conCaja ? 1 : 0));
            QVERIFY(a.w->Grilla(3)->isVisible() && a.w->TextBox(1)->isVisible());
            QVERIFY2(a.Division() > 0.45 && a.Division() < 0.55,
                     qPrintable(u"%1 con caja: %2"_s.arg(conCaja).arg(a.Division())));
        }
    }

    // The box of the start and the question of SALIR name ENCUE_αβ.TAB as status panel 2 does.
    void lasCajasNombranElArchivoComoElPanel() {
        Arranque a(true);
        QVERIFY(a.cargada);
        QLabel* panel = a.w->Panel(2);
        const QString ruta = QRuta(a.Proyecto() / DeQRuta(kNombre));
        QCOMPARE(panel->toolTip(), ruta);
        QVERIFY2(panel->text().contains(kNombre), qPrintable(panel->text()));
        QCOMPARE(a.cajas.size(), size_t(1));
        QCOMPARE(a.cajas[0].texto, ruta + kAviso);

        auto* caja = qobject_cast<QPlainTextEdit*>(a.w->TextBox(1));
        caja->setFocus();
        QTest::keyClicks(caja, u" "_s);
        const auto salir = prueba::CajasDe([&] { QVERIFY(!a.w->MnuSalir_Click()); }, nullptr, nullptr, {u"No"_s});
        QCOMPARE(salir.size(), size_t(1));
        QCOMPARE(salir[0].texto, u"¿ Acepta perder los cambios de Tablas\r"_s + ruta + u" ?"_s);
    }

    // A name with a line feed before a letter that Windows-1252 lacks: the box
    // of the start and status panel 2 show the whole name on one line, the line
    // feed as its picture.
    void unNombreConSaltoDeLineaSeVeEntero() {
        Arranque a(true, u"ENCUE x\nβ.TAB"_s);
        QVERIFY(a.cargada);
        const QString visto = u"ENCUE x\u240Aβ.TAB"_s, ruta = QRuta(a.Proyecto()) + u"/"_s + visto;
        QLabel* panel = a.w->Panel(2);
        QCOMPARE(panel->toolTip(), ruta);
        QVERIFY2(panel->text().endsWith(visto), qPrintable(panel->text()));
        QCOMPARE(a.cajas.size(), size_t(1));
        QCOMPARE(a.cajas[0].texto, ruta + kAviso);
    }

    // Only what TextoExactoDeRuta writes turns into a name; any other text stays as written.
    void textoVisibleDeLasRutas() {
        const fs::path griega = DeQRuta(u"/datos/αβ/ENCUE_αβ.TAB"_s), otra = DeQRuta(u"/otra/γ 50%.TAB"_s);
        const std::string g = TextoExactoDeRuta(griega), o = TextoExactoDeRuta(otra);
        QCOMPARE(QString::fromStdString(g), u"?/datos/%CE%B1%CE%B2/ENCUE_%CE%B1%CE%B2.TAB"_s);
        const struct {
            std::string texto;
            QString visto;
        } casos[] = {
            {g, u"/datos/αβ/ENCUE_αβ.TAB"_s},
            {"No se puede leer " + g, u"No se puede leer /datos/αβ/ENCUE_αβ.TAB"_s},
            {"Tablas\r" + g + " ?\n" + o, u"Tablas\r/datos/αβ/ENCUE_αβ.TAB ?\n/otra/γ 50%.TAB"_s},
            {g + " y " + o, u"/datos/αβ/ENCUE_αβ.TAB y /otra/γ 50%.TAB"_s},
            {"No se pudo abrir " + TextoExactoDeRuta(griega.filename()) + " con el programa",
             u"No se pudo abrir ENCUE_αβ.TAB con el programa"_s},
            // Names that Windows-1252 writes need no escape, and a "?" of the text is no path.
            {TextoExactoDeRuta(DeQRuta(u"/datos/año.TAB"_s)), u"/datos/año.TAB"_s},
            {"¿Qué?/no", u"¿Qué?/no"_s},
            {"?/sin escapes", u"?/sin escapes"_s},
            {"? %CE%B1", u"? %CE%B1"_s},
            {g + " al 50%", ACadenaQt(g + " al 50%")},
        };
        for (const auto& c : casos) QCOMPARE(ACadenaQtVisible(c.texto), c.visto);
    }

    // Navegación at the smallest size, with the button bar and without it: the
    // navigation list and the elements under it each show rows.
    void navegacionEnElTamanoMinimo() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        for (const char* botones : {"0", "1"}) {
            GrabaParametro(v.s, "Orvawin_MostrarBotones", botones);
            v.w.Accion("MnuModuloNavegar")->trigger();
            QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
            v.w.showNormal();
            v.w.resize(v.w.minimumSize());
            QVERIFY(QTest::qWaitFor([&] { return v.w.size() == v.w.minimumSize(); }, 10000));
            for (int numero : {5, 4}) {
                QTableWidget* g = v.w.Grilla(numero);
                QVERIFY(g->isVisible());
                const int filas = g->viewport()->height() / Px(300);
                QVERIFY2(filas >= 3, qPrintable(u"Fg%1 con botones %2: %3 px"_s.arg(numero).arg(QString::fromLatin1(botones))
                                                    .arg(g->viewport()->height())));
            }
            v.w.Accion("MnuModuloNavegar")->trigger();
        }
    }
};

ORVA_PRUEBA_DE_VENTANAS(ArranqueTest)
#include "arranque_test.moc"
