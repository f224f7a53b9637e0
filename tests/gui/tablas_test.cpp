// The tables side of the main window over the fixture project ENCUE: a table
// line in the Tablas box run with F1 shows its counts in Fg3, and F4 shows the
// navigation list in Fg5.
#include <QtTest/QtTest>

#include <QAction>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>

#include "mainwindow/procesos.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "dialogos_prueba.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

struct VentanaTablas : prueba::VentanaConProyecto<> {
    QTableWidget* Grilla(const char* nombre) { return w.findChild<QTableWidget*>(QString::fromLatin1(nombre)); }
    // The texts of a row of a grid, from column `desde`.
    QStringList Fila(QTableWidget* g, int r, int desde = 0) {
        QStringList l;
        for (int c = desde; c < g->columnCount(); ++c) l << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return l;
    }
};

} // namespace

class TablasTest : public QObject {
    Q_OBJECT
private slots:
    void f1CuentaLaLineaYF4MuestraLaLista() {
        VentanaTablas v;
        QVERIFY(v.cargada);
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setFocus();
        texto->setPlainText(u"!Datos generales\nT,XN 1,YN 10\nF Hombres (1=1)\nXN 10\nF\n"_s);
        QTextCursor c = texto->textCursor();
        c.setPosition(static_cast<int>(texto->toPlainText().indexOf(u"T,XN"_s)));
        texto->setTextCursor(c);
        v.w.Accion("MnuSintaxisEjecutar")->trigger();
        QCOMPARE(v.s.MensajeError, std::string());
        QTableWidget* fg3 = v.Grilla("Fg3");
        // Sexo across, Recomendaria down: the base row with counts, the categories in column percentages.
        QCOMPARE(v.Fila(fg3, 2, 2).mid(0, 3), (QStringList{u"TOTAL"_s, u"Hombre"_s, u"Mujer"_s}));
        int si = -1, no = -1;
        for (int r = 3; r < fg3->rowCount(); ++r) {
            if (fg3->item(r, 1) && fg3->item(r, 1)->text().trimmed() == u"Si"_s) si = r;
            if (fg3->item(r, 1) && fg3->item(r, 1)->text().trimmed() == u"No"_s) no = r;
        }
        QVERIFY(si > 3 && no > si);
        QCOMPARE(v.Fila(fg3, 3, 2).mid(0, 3), (QStringList{u"3\n100.0"_s, u"2\n100.0"_s, u"1\n100.0"_s}));
        QCOMPARE(v.Fila(fg3, si, 2).mid(0, 3), (QStringList{u"66.7"_s, u"100.0"_s, QString()}));
        QCOMPARE(v.Fila(fg3, no, 2).mid(0, 3), (QStringList{u"33.3"_s, QString(), u"100.0"_s}));

        // F4 with no selection lists every table of the box.
        c.clearSelection();
        texto->setTextCursor(c);

        v.w.Accion("MnuModuloNavegar")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        QTableWidget* fg5 = v.Grilla("Fg5");
        QVERIFY(fg5->isVisible());
        QCOMPARE(v.Fila(fg5, 0), (QStringList{u" Datos generales"_s, u"T"_s}));
        QVERIFY(fg5->item(0, 0)->font().bold());
        QCOMPARE(v.Fila(fg5, 1), (QStringList{u" TABLA"_s, u"T,XN 1,YN 10"_s}));
        QCOMPARE(v.Fila(fg5, 2), (QStringList{u" Hombres"_s, u"F Hombres (1=1)"_s}));
        QCOMPARE(v.Fila(fg5, 3), (QStringList{u"      Recomendaria "_s, u"XN 10,F   Hombres (1=1)"_s}));
        QCOMPARE(fg5->item(3, 0)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(v.Fila(fg5, 4), (QStringList{QString(), QString()}));
        // Only title rows take the title colour that the layout gives the empty area.
        const QColor titulo(0xEE, 0xEE, 0xEA);
        QCOMPARE(fg5->item(0, 0)->background().color(), titulo);
        QVERIFY(fg5->item(3, 0)->background().color() != titulo);

        // F1 on a row of the grid loads that row (the Sintaxis menu is off here).
        fg5->setFocus();
        fg5->setCurrentCell(3, 0);
        QTest::keyClick(fg5, Qt::Key_F1);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        QCOMPARE(v.s.Constructor.EjeX.Neje[2], std::string("Recomendaria"));
        QCOMPARE(v.Fila(fg3, 2, 2).mid(0, 3), (QStringList{u"TOTAL"_s, u"Si"_s, u"No"_s}));
    }

    // A line the axes refuse ends with the reason in the status bar, not with the
    // step the count had reached.
    void unaLineaRehusadaDejaSuMotivoEnLaBarra() {
        VentanaTablas v;
        QVERIFY(v.cargada);
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setFocus();
        texto->setPlainText(u"T,XN 1,YN 999\n"_s);
        v.w.Accion("MnuSintaxisEjecutar")->trigger();
        QVERIFY(!v.s.MensajeError.empty());
        QCOMPARE(v.ui.paneles[3], v.s.MensajeError);
        QCOMPARE(v.ui.paneles[4], std::string());
    }

    void ctrlXEnLaCajaCargaElEjeX() {
        VentanaTablas v;
        QVERIFY(v.cargada);
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setFocus();
        texto->setPlainText(u"YN 1\nXN 10\n"_s);
        QTextCursor c = texto->textCursor();
        c.setPosition(static_cast<int>(texto->toPlainText().indexOf(u"XN 10"_s)));
        texto->setTextCursor(c);
        // Ctrl+X is Variables > Eje X, not cut: the line's variable goes across, the text stays.
        QTest::keyClick(texto, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(texto->toPlainText(), u"YN 1\nXN 10\n"_s);
        QCOMPARE(v.s.Constructor.EjeX.Neje[2], std::string("Recomendaria"));
        // Ctrl+Y loads the same line into Y, whatever its letter.
        QTest::keyClick(texto, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(v.s.Constructor.EjeY.Neje[2], std::string("Recomendaria"));
        QCOMPARE(v.Fila(v.Grilla("Fg3"), 2, 2).mid(0, 3), (QStringList{u"TOTAL"_s, u"Si"_s, u"No"_s}));
    }

    void cargarDesdeLaListaNoMuestraLaColumnaDeComandos() {
        VentanaTablas v;
        QVERIFY(v.cargada);
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        qobject_cast<QPlainTextEdit*>(v.w.TextBox(1))->setPlainText(u"T,XN 1,YN 10\nXN 10\nYN 1\n"_s);
        v.w.Accion("MnuModuloNavegar")->trigger();
        QTableWidget* fg5 = v.Grilla("Fg5");
        QVERIFY(fg5->hasFocus());
        // The labels stay in view whatever loads the row: Enter, F1, a double click, or the Right key.
        auto etiquetasALaVista = [fg5](const char* como) {
            if (fg5->currentColumn() != 0 || fg5->horizontalScrollBar()->value() != 0 ||
                fg5->columnViewportPosition(0) != 0 ||
                (!fg5->isColumnHidden(1) && fg5->columnViewportPosition(1) < fg5->viewport()->width())) {
                qWarning("%s: column %d, scroll %d", como, fg5->currentColumn(), fg5->horizontalScrollBar()->value());
                return false;
            }
            return true;
        };
        fg5->setCurrentCell(0, 0);
        QTest::keyClick(fg5, Qt::Key_Return);
        QCOMPARE(v.s.Constructor.EjeY.Neje[2], std::string("Recomendaria"));
        QVERIFY(etiquetasALaVista("Enter"));
        fg5->setCurrentCell(1, 0);
        QTest::keyClick(fg5, Qt::Key_F1);
        QCOMPARE(v.s.Constructor.EjeX.Neje[2], std::string("Recomendaria"));
        QVERIFY(etiquetasALaVista("F1"));
        // A double click as the mouse sends it: a click, then the second press.
        const QPoint fila2 = fg5->visualItemRect(fg5->item(2, 0)).center();
        QTest::mouseClick(fg5->viewport(), Qt::LeftButton, {}, fila2);
        QTest::mouseDClick(fg5->viewport(), Qt::LeftButton, {}, fila2);
        QCOMPARE(v.s.Constructor.EjeY.Neje[2], std::string("Sexo"));
        QVERIFY(etiquetasALaVista("doble clic"));
        QTest::keyClick(fg5, Qt::Key_Right);
        QVERIFY(etiquetasALaVista("derecha"));
        QCOMPARE(fg5->item(2, 1)->text(), u"YN 1"_s);
    }

    void ejeXEnNavegacionTomaLaFilaElegida() {
        VentanaTablas v;
        QVERIFY(v.cargada);
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setPlainText(u"XN 1\nYN 10\n"_s);
        v.w.Accion("MnuModuloNavegar")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        // The user moves to the second row; Variables > Eje X loads that row, whatever its letter.
        v.Grilla("Fg5")->setCurrentCell(1, 0);
        v.w.Accion("MnuVariablesEjeX")->trigger();
        QCOMPARE(v.s.Constructor.EjeX.Neje[2], std::string("Recomendaria"));
        v.Grilla("Fg5")->setCurrentCell(0, 0);
        v.w.Accion("MnuVariablesEjeY")->trigger();
        QCOMPARE(v.s.Constructor.EjeY.Neje[2], std::string("Sexo"));
    }

    // A line refused for its PONDERA column, then a line without its Y part:
    // each F1 shows the boxes of its own line, the refusal once, as written.
    void f1TrasUnaPonderaRehusadaLaLineaSiguienteNoLaRepite() {
        VentanaTablas v;
        v.w.show();
        QVERIFY(v.cargada && QTest::qWaitForWindowExposed(&v.w));
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setFocus();
        const QString caja = u"T,XN 1,YN 10,PONDERA PESOO\nT,XM 5\n"_s;
        texto->setPlainText(caja);
        auto f1 = [&](const QString& linea) {
            QTextCursor c = texto->textCursor();
            c.setPosition(static_cast<int>(caja.indexOf(linea)));
            texto->setTextCursor(c);
            v.ui.mensajes.clear();
            QTest::keyClick(texto, Qt::Key_F1);
            QStringList cajas;
            for (const MensajeMostrado& m : v.ui.mensajes) cajas << ACadenaQt(m.texto);
            return cajas;
        };
        QCOMPARE(f1(u"T,XN"_s), QStringList{u"PESOO : Columna no válida en comando 'PONDERA'"_s});
        QCOMPARE(f1(u"T,XM"_s), (QStringList{u"En un eje M es obligatorio especificar el subcomando E"_s,
                                             u"Esto no es una variable"_s}));
    }

    // A line ended by "_" goes on into the 2.6 million statements that 142
    // bytes of braces write: its list is past the limit, and the box that says
    // so, the program's own, names the statement by its start (it quoted
    // megabytes, a box that took half a minute to lay out).
    void unaListaDeMegabytesSeNombraPorSuComienzo() {
        prueba::VentanaConProyecto<InteraccionQt> v;
        QVERIFY(v.cargada);
        v.w.show();
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setFocus();
        texto->setPlainText(u"X_\n{{'1/9'"_s + u";a"_s.repeated(60) + u"}'1/4800'}"_s);
        texto->selectAll();
        const auto cajas = prueba::CajasDe([&] { QTest::keyClick(texto, Qt::Key_F1); });
        QVERIFY(!cajas.empty());
        for (const prueba::CajaVista& c : cajas) {
            QVERIFY2(c.texto.contains(QRegularExpression(u"^La lista +1  a  a"_s)), qPrintable(c.texto.left(80)));
            QVERIFY2(c.texto.endsWith(u"... tiene mas de 32000 valores"_s), qPrintable(c.texto.right(80)));
            QVERIFY2(c.texto.size() < 1100, qPrintable(QString::number(c.texto.size())));
        }
    }
};

ORVA_PRUEBA_DE_VENTANAS(TablasTest)
#include "tablas_test.moc"
