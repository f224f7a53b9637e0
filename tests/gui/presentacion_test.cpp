// How the main window shows things, over the fixture project ENCUE: the table on
// screen keeps every line of its cells in view, input boxes carry the program's
// name, and the keys of the PROCESO menu stand in one column.
#include <QtTest/QtTest>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>

#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/qt_interaccion.h"
#include "sesion/sesion.h"
#include "structure_editor/frmNombres.h"
#include "dialogos_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

class PresentacionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    // Every line of every cell fits in its row: a base of two lines ("6", "100.0")
    // is not shown as "6…".
    void lasCeldasDeLaTablaCabenEnSusFilas() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        v.w.show();
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        auto* caja = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        caja->setFocus();
        QTest::keyClicks(caja, u"T,X SEXO,Y EDAD"_s);
        caja->moveCursor(QTextCursor::Start);
        QTest::keyClick(caja, Qt::Key_F1);
        QCOMPARE(v.s.MensajeError, std::string());
        QTableWidget* g = v.w.Grilla(3);
        QVERIFY(g->rowCount() > 3);
        const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        int vistas = 0;
        for (int r = 1; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c) {
                const QTableWidgetItem* i = g->item(r, c);
                if (!i || !i->text().contains(u'\n') || g->columnWidth(c) == 0 || g->columnSpan(r, c) > 1) continue;
                ++vistas;
                const QRect texto = QFontMetrics(i->font()).boundingRect(
                    QRect(0, 0, g->columnWidth(c) - margen, 100000), Qt::TextWordWrap | Qt::AlignLeft, i->text());
                QVERIFY2(texto.height() <= g->rowHeight(r) - 2,
                         qPrintable(u"fila %1 columna %2: \"%3\" necesita %4, la fila tiene %5"_s.arg(r).arg(c).arg(
                             i->text(), QString::number(texto.height()), QString::number(g->rowHeight(r)))));
            }
        QVERIFY(vistas > 0);
    }

    // An input box without a title of its own is titled with the program's name.
    void lasCajasDeTextoLlevanElNombreDelPrograma() {
        prueba::VentanaConProyecto<InteraccionQt> v;
        QVERIFY(v.cargada);
        v.w.show();
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        v.w.Accion("MnuModuloEditarEstructura")->trigger();
        frmNombres* e = frmNombres::Instancia(v.s, &v.w);
        QVERIFY(e->isVisible());
        QTRY_VERIFY(!v.w.isVisible());
        e->activateWindow();
        QTRY_VERIFY(e->isActiveWindow());
        e->RText1()->setFocus();
        QString titulo = u"(ninguna)"_s;
        prueba::AlOcurrir([] { return QApplication::activeModalWidget() != nullptr; },
                          [&titulo] {
                              if (auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                                  titulo = d->windowTitle();
                                  d->reject();
                              }
                          });
        QTest::keyClick(e->RText1(), Qt::Key_B, Qt::ControlModifier);   // Buscar > Desde posición actual
        QCOMPARE(titulo, u"ORVAwin"_s);
        e->hide();
    }

    // "Tablas       F4" shows F4 in the column of keys, and F4 stays Navegar's key alone.
    void lasTeclasDeProcesoVanEnColumna() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        v.w.show();
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        QMenu* proceso = v.w.Menu("MnuProceso");
        QVERIFY(proceso);
        QTest::mouseClick(v.w.menuBar(), Qt::LeftButton, {},
                          v.w.menuBar()->actionGeometry(proceso->menuAction()).center());
        QTRY_VERIFY(proceso->isVisible());
        QAction* tablas = v.w.Accion("MnuProcesoTablas");
        QCOMPARE(tablas->text().section(u'\t', 0, 0), u"Tablas"_s);
        QCOMPARE(tablas->text().section(u'\t', 1), u"F4"_s);
        QVERIFY(tablas->shortcut().isEmpty());
        for (QAction* a : proceso->actions())
            if (a != tablas && !a->shortcut().isEmpty()) QVERIFY2(!a->text().contains(u"  "_s), qPrintable(a->text()));
        QTest::keyClick(proceso, Qt::Key_Escape);
        QTRY_VERIFY(!proceso->isVisible());
        QTest::keyClick(&v.w, Qt::Key_F4);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
    }
};

ORVA_PRUEBA_DE_VENTANAS(PresentacionTest)
#include "presentacion_test.moc"
