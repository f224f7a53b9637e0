// Every button a window shows can be clicked where the user aims, at its centre:
// the control found there is the button itself (or a part of it), never a label
// or another control laid over it. Each window is opened as the program opens
// it, from its menu, its key or the command that shows it, over the fixture
// project ENCUE, and looked at in the states that change what it shows, at the
// size it opens with and at the smallest size it allows: there every control
// (button, label, box, grid) lies whole inside the window and none covers another.
#include <QtTest/QtTest>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <functional>

#include "builder/frmMostrarVariables.h"
#include "builder/frmTablaPropiedades.h"
#include "comun/servidor_prueba.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/frmDatosColumna.h"
#include "dataeditor/frmExportarTexto.h"
#include "dataeditor/frmFiltro.h"
#include "dataeditor/frmInsertarExcel.h"
#include "network/frmFTPinternet.h"
#include "network/frmHTTPDownload.h"
#include "network/frmORVAred.h"
#include "output/frmPPT.h"
#include "project/Form2.h"
#include "project/frmGuardarProyecto.h"
#include "project/frmMostrarListas.h"
#include "project/parametros.h"
#include "structure_editor/frmNombres.h"
#include "widgets/qt_editor.h"
#include "dialogos_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// "window/button «caption» under class/name" for every visible button of
// `ventana` whose centre another control covers, and "... next to ..." for one
// that a neighbouring control overlaps; counts the buttons seen.
QStringList Tapados(const QString& nombre, QWidget* ventana, int& botones) {
    QCoreApplication::processEvents();
    QStringList r;
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) {
        if (b->window() != ventana || !b->isVisibleTo(ventana)) continue;
        ++botones;
        // What a click at the centre reaches.
        QWidget* encima = ventana->childAt(b->mapTo(ventana, b->rect().center()));
        if (encima != b && !b->isAncestorOf(encima))
            r << u"%1/%2 «%3» bajo %4/%5"_s.arg(nombre, b->objectName(), b->text(),
                                                QString::fromLatin1(encima ? encima->metaObject()->className() : "nada"),
                                                encima ? encima->objectName() : QString());
        // A neighbour that runs under it: a label whose text the button hides.
        if (QWidget* p = b->parentWidget())
            for (QWidget* o : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (o != b && !o->isWindow() && o->isVisibleTo(ventana) && o->geometry().intersects(b->geometry()))
                    r << u"%1/%2 «%3» junto a %4/%5"_s.arg(nombre, b->objectName(), b->text(),
                                                           QString::fromLatin1(o->metaObject()->className()),
                                                           o->objectName());
    }
    return r;
}

// A control whose parts are its own business (a grid's scroll bars, a combo's
// line, a menu bar's overflow button): only the control itself is looked at.
bool DentroDeCompuesto(QWidget* c, QWidget* ventana) {
    for (QWidget* p = c->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QComboBox*>(p) ||
            qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QMenuBar*>(p) || qobject_cast<QTabBar*>(p))
            return true;
    return false;
}

bool EsControl(QWidget* c) {
    return qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c) ||
           qobject_cast<QAbstractScrollArea*>(c) || qobject_cast<QComboBox*>(c) ||
           qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QProgressBar*>(c);
}

// "window/control out of the window" or "... under class/name" for every visible
// control (button, label, box, grid, list) that does not lie whole inside its window
// or whose corners and centre another control (a bar, a neighbour) covers.
QStringList FueraDeLugar(const QString& nombre, QWidget* ventana) {
    QCoreApplication::processEvents();
    QStringList r;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        if (c->window() != ventana || !c->isVisibleTo(ventana) || !EsControl(c) || DentroDeCompuesto(c, ventana))
            continue;
        const QRect g(c->mapTo(ventana, QPoint(0, 0)), c->size());
        const QString quien = u"%1/%2 %3"_s.arg(nombre, QString::fromLatin1(c->metaObject()->className()),
                                                 c->objectName());
        if (g.isEmpty() || !ventana->rect().contains(g)) {
            r << u"%1 fuera de la ventana (%2,%3 %4x%5 en %6x%7)"_s.arg(quien)
                     .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                     .arg(ventana->width()).arg(ventana->height());
            continue;
        }
        const int dx = std::min(2, g.width() / 2), dy = std::min(2, g.height() / 2);
        for (const QPoint& p : {g.center(), g.topLeft() + QPoint(dx, dy), g.topRight() + QPoint(-dx, dy),
                                g.bottomLeft() + QPoint(dx, -dy), g.bottomRight() + QPoint(-dx, -dy)}) {
            QWidget* encima = ventana->childAt(p);
            if (encima == c || c->isAncestorOf(encima)) continue;
            r << u"%1 bajo %2/%3"_s.arg(quien,
                                        QString::fromLatin1(encima ? encima->metaObject()->className() : "nada"),
                                        encima ? encima->objectName() : QString());
            break;
        }
    }
    return r;
}

struct VentanaBotones : prueba::VentanaConProyecto<> {
    QStringList tapados, vistas;
    int botones = 0;
    prueba::ProgramasDePrueba programas{carpeta.Ruta()};

    VentanaBotones() {
        // The presentation generator and the desktop's opener: stand-ins that do nothing.
        for (const char* n : {"xdg-open", "diapo"}) programas.Pon(n, "exit 0");
        GrabaParametro(s, "Orvawin_GeneradorPresentaciones", (programas.Carpeta() / "diapo").native());
    }

    void Revisa(const QString& nombre, QWidget* ventana) {
        QVERIFY2(ventana && ventana->isVisible(), qPrintable(nombre));
        vistas << nombre;
        tapados << Tapados(nombre, ventana, botones) << FueraDeLugar(nombre, ventana);
        // Again at the smallest size the window allows, then as it was.
        const QRect antes = ventana->geometry();
        const Qt::WindowStates estado = ventana->windowState();
        ventana->setWindowState(Qt::WindowNoState);
        const QSize minimo = ventana->minimumSize();
        ventana->resize(minimo);
        if (!QTest::qWaitFor([&] { return ventana->size() == minimo; }, 10000))
            tapados << u"%1 no llega a su tamaño mínimo %2x%3"_s.arg(nombre).arg(minimo.width()).arg(minimo.height());
        const QString enMinimo = u"%1 en %2x%3"_s.arg(nombre).arg(minimo.width()).arg(minimo.height());
        tapados << Tapados(enMinimo, ventana, botones) << FueraDeLugar(enMinimo, ventana);
        ventana->setWindowState(estado);
        if (estado == Qt::WindowNoState) ventana->setGeometry(antes);
        if (!QTest::qWaitFor([&] { return ventana->geometry() == antes; }, 10000))
            tapados << u"%1 no vuelve a su tamaño"_s.arg(nombre);
    }
    // Looks at the modal window of type D that `abre` starts, again after `cambia`
    // when given, then closes it with `cierra` (Esc when none).
    template <class D>
    void Modal(const QString& nombre, std::function<void()> abre, std::function<void(D*)> cambia = {},
               std::function<void(D*)> cierra = {}) {
        bool visto = false;
        // Looked for while the command runs, and only then; once its own event loop runs
        // (closed while it is still being shown, it would wait for ever).
        const int nivel = QThread::currentThread()->loopLevel();
        QTimer t;
        t.setInterval(10);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!d || visto || QThread::currentThread()->loopLevel() <= nivel) return;
            visto = true;
            t.stop();
            Revisa(nombre, d);
            if (cambia) {
                cambia(d);
                Revisa(nombre + u"+"_s, d);
            }
            if (cierra) cierra(d);
            else d->reject();
        });
        t.start();
        abre();
        t.stop();
        QVERIFY2(visto, qPrintable(nombre));
    }
    void Menu(const char* accion) { w.Accion(accion)->trigger(); }
    // A line of the Tablas box run with F1.
    void Ejecuta(const QString& linea) {
        auto* caja = qobject_cast<QPlainTextEdit*>(w.TextBox(1));
        caja->setPlainText(linea + u"\n"_s);
        caja->setTextCursor(QTextCursor(caja->document()));
        Menu("MnuSintaxisEjecutar");
    }
};

} // namespace

class BotonesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void ningunControlTapaUnBoton() {
        VentanaBotones v;
        QVERIFY(v.cargada);
        v.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.w));

        // The main window with a table, in Tablas and in Navegación, with its button rows.
        v.Ejecuta(u"T,XN 1,YN 10"_s);
        const int tabla = v.w.Grilla(3)->width();
        v.Revisa(u"form1 Tablas"_s, &v.w);
        // Maximized again after its smallest size, the table pane is as wide as it was.
        QTRY_VERIFY(v.w.isMaximized());
        QVERIFY2(qAbs(v.w.Grilla(3)->width() - tabla) <= 1,
                 qPrintable(QString::number(v.w.Grilla(3)->width()) + u" / "_s + QString::number(tabla)));
        v.Menu("MnuTablaConfigurarPanel");
        v.Revisa(u"frmTablaPropiedades"_s, v.w.findChild<frmTablaPropiedades*>());
        v.w.findChild<frmTablaPropiedades*>()->close();
        v.Modal<frmPPT>(u"frmPPT"_s, [&] { v.Menu("MnuTablaPPT"); });
        v.Modal<frmGuardarProyecto>(u"frmGuardarProyecto"_s, [&] { v.Menu("MnuProyectoGuardarComo"); });

        // The project lists, the structure editor and the text viewer.
        v.Modal<Form2>(u"Form2"_s, [&] { v.Menu("MnuProyectoLocal"); });
        for (const char* sufijo : {"T.QDX", "D.QDX", "R.QDX"})
            fs::copy_file(v.s.Proyecto.CarpetaProyecto / (std::string("ENCUE") + sufijo),
                          v.s.Proyecto.Carpetas.CarpetaTempo / (std::string("ENCUE") + sufijo));
        v.Modal<frmORVAred>(u"frmORVAred"_s, [&] { v.Menu("MnuProyectoORVAredSinConexion"); });
        v.Menu("MnuModuloEditarEstructura");
        auto* estructura = v.w.findChild<frmNombres*>();
        v.Revisa(u"frmNombres"_s, estructura);
        estructura->close();
        v.Menu("MnuSintaxisAutosintaxis");
        v.Revisa(u"frmEditor"_s, frmEditor::Abierto(v.s));
        frmEditor::Abierto(v.s)->close();

        v.Menu("MnuModuloNavegar");
        v.Revisa(u"form1 Navegación"_s, &v.w);
        v.Modal<frmMostrarListas>(u"frmMostrarListas"_s, [&] { v.Menu("MnuVariablesListas"); });
        v.Modal<frmMostrarVariables>(u"frmMostrarVariables"_s, [&] { v.Menu("MnuElementosAdicional"); });

        // The data editor and its dialogs.
        v.Menu("MnuModuloDatos");
        auto* e = v.w.findChild<frmDatos*>();
        v.Revisa(u"frmDatos"_s, e);
        // The filter dialog with each text its count line shows: the hint of Ctrl+F2, a count.
        e->Accion("MnuCuestionarioBuscarOrden")->trigger();
        auto* f = e->findChild<frmFiltro*>();
        v.Revisa(u"frmFiltro Ctrl+F2"_s, f);
        e->Accion("MnuCuestionarioBuscarIdentificador")->trigger();
        f->findChild<QLineEdit*>(u"Text"_s)->clear();
        f->findChild<QPushButton*>(u"Contar"_s)->click();
        QCOMPARE(f->findChild<QLabel*>(u"Cuenta"_s)->text(), u"HAY 3 CUESTIONARIOS EN ESTE FILTRO"_s);
        v.Revisa(u"frmFiltro Contar"_s, f);
        f->hide();
        v.Modal<frmDatosColumna>(u"frmDatosColumna"_s, [&] { e->Accion("MnuColumnaBuscar")->trigger(); });
        v.Modal<frmExportarTexto>(
            u"frmExportarTexto"_s, [&] { e->Accion("MnuDatosGuardarParcial")->trigger(); },
            [](frmExportarTexto* d) { d->findChild<QPushButton*>(u"Parcial"_s)->click(); });
        // Only its Salir closes it.
        v.Modal<frmInsertarExcel>(
            u"frmInsertarExcel"_s, [&] { e->Accion("MnuDatosImportarExcelAgregar")->trigger(); }, {},
            [](frmInsertarExcel* d) { d->Boton_Cancelar->click(); });
        e->close();

        // The two download windows, held open by a server that answers half of the file.
        prueba::ServidorPrueba sv;
        sv.Rutas().Get(R"(/.*)", [&sv](const httplib::Request&, httplib::Response& r) {
            r.set_content_provider(4096, "application/octet-stream", [&sv](size_t, size_t, httplib::DataSink& sink) {
                sink.write("HEADER", 6);
                sv.EsperaLiberacion();
                return false;
            });
        });
        GrabaParametro(v.s, "Orvawin_ServidorPrincipal", sv.Anfitrion());
        v.Modal<frmFTPinternet>(u"frmFTPinternet"_s, [&] { v.Menu("MnuAyudaAyuda"); }, {},
                                [](frmFTPinternet* d) { d->CB1->click(); });
        qobject_cast<QTextEdit*>(v.w.TextBox(2))->setPlainText(u"XN 1\nBASE ab12, cd34, 1\n"_s);
        emit v.w.Menu("MnuProyecto")->aboutToShow();
        v.ui.respuestas = {Respuesta::Si};
        v.Modal<frmHTTPDownload>(u"frmHTTPDownload"_s, [&] { v.Menu("MnuProyectoActualizarDatosORVAweb"); }, {},
                                 [](frmHTTPDownload* d) { d->cmdCancelar->click(); });
        sv.Libera();

        qInfo() << v.botones << "botones en" << v.vistas;
        QVERIFY(v.botones > 0);
        // The whole list first: a failure's own text is cut short.
        for (const QString& t : v.tapados) qWarning().noquote() << t;
        QVERIFY2(v.tapados.isEmpty(), qPrintable(v.tapados.join(u"\n"_s)));
    }
};

ORVA_PRUEBA_DE_VENTANAS(BotonesTest)
#include "botones_test.moc"
