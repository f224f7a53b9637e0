// The table builder in the main window over the fixture project ENCUE: a
// navigation variable clicked into the elements grid Fg4, two of its elements
// marked with Ctrl+click and joined, the net sent to axis X, and the new counts
// read in Fg3; then a filter by double click and the marks of Fg5. Additional
// variables loaded into an axis redraw the elements grid; the grid's keys.
#include <QtTest/QtTest>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "builder/variable_adicional.h"
#include "mainwindow/procesos.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;
namespace fs = std::filesystem;

namespace {

// The scripted answers, and with `cajas` a real message box shown for each
// message, as the program's own shows one: its window closes any open menu.
struct GuionConCajas : InteraccionGuion {
    bool cajas = false;
    Respuesta Mensaje(const std::string& texto, Botones botones, Icono icono, int defecto,
                      const std::string& titulo) override {
        if (cajas) {
            QMessageBox caja(QMessageBox::Information, ACadenaQt(titulo), ACadenaQt(texto));
            caja.show();
            QCoreApplication::processEvents();
        }
        return InteraccionGuion::Mensaje(texto, botones, icono, defecto, titulo);
    }
};

struct VentanaConstructor : prueba::VentanaConProyecto<GuionConCajas> {
    QTableWidget* Grilla(const char* nombre) { return w.findChild<QTableWidget*>(QString::fromLatin1(nombre)); }
    QStringList Fila(QTableWidget* g, int r, int desde = 0) {
        QStringList l;
        for (int c = desde; c < g->columnCount(); ++c) l << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return l;
    }
    // The first row whose column `c` reads `texto` (trimmed), -1 when none.
    int Busca(QTableWidget* g, const QString& texto, int c = 0) {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, c) && g->item(r, c)->text().trimmed() == texto) return r;
        return -1;
    }
    void Pulsa(QTableWidget* g, int fila, Qt::KeyboardModifiers m = Qt::NoModifier, bool doble = false) {
        const QPoint p = g->visualItemRect(g->item(fila, 0)).center();
        if (doble) QTest::mouseDClick(g->viewport(), Qt::LeftButton, m, p);
        else QTest::mouseClick(g->viewport(), Qt::LeftButton, m, p);
    }
    QStringList Columna(QTableWidget* g) {
        QStringList l;
        for (int r = 0; r < g->rowCount(); ++r) l << (g->item(r, 0) ? g->item(r, 0)->text() : QString());
        return l;
    }
    // Navegación over a Tablas box with sex as X and a question as Y.
    void Navega() {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        qobject_cast<QPlainTextEdit*>(w.TextBox(1))->setPlainText(u"!Datos generales\nXN 1\n!Opiniones\nYN 10\n"_s);
        w.Accion("MnuModuloNavegar")->trigger();
        QCOMPARE(s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
    }
    // Sex into the elements grid from its navigation row: the base, the title,
    // a hidden element without label, the two categories.
    void EditaSexo() {
        Pulsa(Grilla("Fg5"), Busca(Grilla("Fg5"), u"XN 1"_s, 1));
        w.Accion("MnuVariablesEditarNuevo")->trigger();
        QCOMPARE(Columna(Grilla("Fg4")), (QStringList{u"TOTAL"_s, u"Sexo"_s, QString(), u"Hombre"_s, u"Mujer"_s}));
    }
};

} // namespace

class ConstructorTest : public QObject {
    Q_OBJECT
private slots:
    void unirElementosYPasarlosAlEjeX() {
        VentanaConstructor v;
        QVERIFY(v.cargada);
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setPlainText(u"!Datos generales\nXN 1\n!Opiniones\nYN 10\n"_s);
        v.w.Accion("MnuModuloNavegar")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        QTableWidget* fg5 = v.Grilla("Fg5");
        const int sexo = v.Busca(fg5, u"XN 1"_s, 1);
        QVERIFY(sexo > 0);

        // The variable of the clicked row into the elements grid.
        v.Pulsa(fg5, sexo);
        v.w.Accion("MnuVariablesEditarNuevo")->trigger();
        QTableWidget* fg4 = v.Grilla("Fg4");
        QVERIFY(fg4->isVisible());
        QCOMPARE(fg4->item(0, 0)->text(), u"TOTAL"_s);
        const int hombre = v.Busca(fg4, u"Hombre"_s), mujer = v.Busca(fg4, u"Mujer"_s);
        QVERIFY(hombre > 1 && mujer > hombre);

        // Ctrl+click marks a row in the selection colours; a plain click only moves.
        v.Pulsa(fg4, hombre, Qt::ControlModifier);
        v.Pulsa(fg4, mujer, Qt::ControlModifier);
        QVERIFY(v.w.FilaMarcada(4, hombre) && v.w.FilaMarcada(4, mujer));
        QCOMPARE(fg4->item(mujer, 0)->background().color(), fg4->palette().highlight().color());
        QVERIFY(!v.w.FilaMarcada(4, 0));

        v.w.Accion("MnuElementosOperacionesUnion")->trigger();
        QCOMPARE(fg4->item(hombre, 0)->text(), u" [ Hombre ]  y/o  [ Mujer ] "_s);
        QVERIFY(fg4->item(hombre, 0)->font().bold());
        QVERIFY(!v.w.FilaMarcada(4, hombre));
        QCOMPARE(fg4->rowCount(), mujer + 2);

        v.w.Accion("MnuElementosEjeX")->trigger();
        QCOMPARE(v.s.MensajeError, std::string());
        QTableWidget* fg3 = v.Grilla("Fg3");
        const QStringList cabecera = v.Fila(fg3, 2, 2);
        QVERIFY2(cabecera.contains(u" [ Hombre ]  y/o  [ Mujer ] "_s), qPrintable(cabecera.join(u'|')));
        const int neto = static_cast<int>(cabecera.indexOf(u" [ Hombre ]  y/o  [ Mujer ] "_s)) + 2;
        // Three cases: the net holds all of them, as the base does; two men, one woman.
        QCOMPARE(fg3->item(3, 2)->text().section(u'\n', 0, 0), u"3"_s);
        QCOMPARE(fg3->item(3, neto)->text().section(u'\n', 0, 0), u"3"_s);
        QCOMPARE(fg3->item(3, neto + 1)->text().section(u'\n', 0, 0), u"2"_s);
        QCOMPARE(fg3->item(3, neto + 2)->text().section(u'\n', 0, 0), u"1"_s);

        // A double click on Hombre filters the table by it.
        v.Pulsa(fg4, hombre + 1, Qt::NoModifier, true);
        QCOMPARE(v.s.Tablas.Filtros.TitulosFiltro.size(), size_t(2));
        QCOMPARE(fg3->item(3, 2)->text().section(u'\n', 0, 0), u"2"_s);
        v.w.Accion("MnuTablaQuitarFiltro")->trigger();
        QCOMPARE(fg3->item(3, 2)->text().section(u'\n', 0, 0), u"3"_s);

        // Keys of the elements grid: Shift+Down marks, Supr cuts, Shift+Ins inserts below.
        const int filas = fg4->rowCount();
        v.Pulsa(fg4, mujer + 1);
        QTest::keyClick(fg4, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(v.w.FilaMarcada(4, mujer + 1));
        QTest::keyClick(fg4, Qt::Key_Delete);
        QCOMPARE(fg4->rowCount(), filas - 1);
        QVERIFY(v.Busca(fg4, u"Mujer"_s) < 0);
        v.Pulsa(fg4, 0);
        QTest::keyClick(fg4, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(fg4->rowCount(), filas);
        QCOMPARE(fg4->item(1, 0)->text(), u"Mujer"_s);
        QCOMPARE(fg4->currentRow(), 0);

        // Ctrl+click in the navigation list marks a row; Esc clears the marks.
        const int y = v.Busca(fg5, u"YN 10"_s, 1);
        v.Pulsa(fg5, y, Qt::ControlModifier);
        QVERIFY(v.w.FilaMarcada(5, y));
        QCOMPARE(v.s.Ventana.SeleccionVariables, int16_t(1));
        fg5->setFocus();
        QTest::keyClick(fg5, Qt::Key_Escape);
        QVERIFY(!v.w.FilaMarcada(5, y));
        QCOMPARE(v.s.Ventana.SeleccionVariables, int16_t(0));

        // A double click on a Y row loads it against the X axis on screen.
        v.Pulsa(fg5, y, Qt::NoModifier, true);
        QCOMPARE(v.s.Constructor.EjeY.Neje[2], std::string("Recomendaria"));
        const auto& x = v.s.Constructor.EjeX.Neje;
        QVERIFY(std::find(x.begin(), x.end(), std::string(" [ Hombre ]  y/o  [ Mujer ] ")) != x.end());
        // A double click on a title row shows the topics; Enter on one goes back to the list.
        QTableWidget* fg6 = v.Grilla("Fg6");
        // The first row of the list never makes a topic.
        QCOMPARE(fg6->rowCount(), 1);
        QCOMPARE(fg6->item(0, 0)->text().trimmed(), u"Opiniones"_s);
        v.Pulsa(fg5, v.Busca(fg5, u"Opiniones"_s), Qt::NoModifier, true);
        QVERIFY(fg6->isVisible());
        QVERIFY(!fg5->isVisible());
        QTest::keyClick(fg6, Qt::Key_Return);
        QVERIFY(fg5->isVisible());
        QCOMPARE(v.s.Ventana.TemasVisibles, int16_t(0));
    }

    void unaVariableAdicionalEnUnEjeSeMuestraEnLosElementos() {
        VentanaConstructor v;
        QVERIFY(v.cargada);
        // Two files of the project beside it: a variable of two elements over
        // the project's cases, and one whose second mask is a case short.
        const std::string base(static_cast<size_t>(v.s.Proyecto.NumCasos), '1');
        DatosEje primero;
        primero.Peje = ",o 0,im 0";
        primero.Neje = {"", "TOTAL", "Primero"};
        primero.Feje = {"", "+", "1"};
        primero.Meje = std::vector<std::string>{"", base, "1" + std::string(base.size() - 1, '0')};
        const fs::path carpeta = v.s.Proyecto.CarpetaProyecto;
        QCOMPARE(GrabaVariableAdicional(ArchivoVariableAdicional(carpeta, "ENCUE", "PRIMERO"), primero), std::string());
        DatosEje rota = primero;
        rota.Meje[2] = std::string(base.size() - 1, '1');
        QCOMPARE(GrabaVariableAdicional(ArchivoVariableAdicional(carpeta, "ENCUE", "ROTA"), rota), std::string());
        v.Navega();
        QTableWidget* fg4 = v.Grilla("Fg4");
        QTableWidget* fg5 = v.Grilla("Fg5");
        const int adicional = v.Busca(fg5, u"PRIMERO"_s), danada = v.Busca(fg5, u"ROTA"_s);
        QVERIFY(adicional > 0 && danada > 0);

        // A double click loads it into Y; Variables > Eje X into X. Either way it
        // becomes the edited variable, drawn afresh: no row or mark of the list
        // it replaced is left for Unión to read.
        for (const char* eje : {"Y", "X"}) {
            v.EditaSexo();
            QCOMPARE(v.s.Constructor.EjeF.Meje[1].Largo(), base.size());
            v.Pulsa(fg4, 3, Qt::ControlModifier);
            v.Pulsa(fg4, 4, Qt::ControlModifier);
            QVERIFY(v.w.FilaMarcada(4, 4));
            if (std::string(eje) == "Y") {
                v.Pulsa(fg5, adicional, Qt::NoModifier, true);
            } else {
                v.Pulsa(fg5, adicional);
                v.w.Accion("MnuVariablesEjeX")->trigger();
            }
            const DatosEje& cargado = std::string(eje) == "Y" ? v.s.Constructor.EjeY : v.s.Constructor.EjeX;
            QCOMPARE(cargado.Neje, primero.Neje);
            QCOMPARE(v.Columna(fg4), (QStringList{u"TOTAL"_s, u"Primero"_s}));
            QVERIFY(!v.w.FilaMarcada(4, 1));
            v.ui.mensajes.clear();
            v.w.Accion("MnuElementosOperacionesUnion")->trigger();
            QCOMPARE(v.ui.UltimoMensaje(), std::string("Seleccione los elementos sobre los que quiere operar"));
            QCOMPARE(v.s.Constructor.EjeF.Neje, primero.Neje);
        }

        // A file whose masks do not cover the base's cases is refused as damaged.
        const DatosEje y = v.s.Constructor.EjeY;
        v.ui.mensajes.clear();
        v.Pulsa(fg5, danada, Qt::NoModifier, true);
        QVERIFY2(v.ui.UltimoMensaje().find("dañado") != std::string::npos, v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.s.Constructor.EjeY, y);
    }

    void operacionesConLaBaseMarcada() {
        VentanaConstructor v;
        QVERIFY(v.cargada);
        v.ui.cajas = true;
        v.w.show();
        v.Navega();
        QTableWidget* fg4 = v.Grilla("Fg4");
        QMenu* operaciones = v.w.Menu("MnuElementosOperaciones");
        // Clicks the item of the open submenu, as the user does.
        auto elige = [&](const char* item) {
            QTRY_VERIFY(operaciones->isVisible());
            QTest::mouseClick(operaciones, Qt::LeftButton, {},
                              operaciones->actionGeometry(v.w.Accion(item)).center());
            QTRY_VERIFY(!operaciones->isVisible());
        };

        // Shift+Ctrl+Down marks every row, the base too; the Operac button warns
        // and opens the submenu all the same; Unión leaves the base out.
        v.EditaSexo();
        v.Pulsa(fg4, 1);
        QTest::keyClick(fg4, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(v.w.FilaMarcada(4, 0));
        QPushButton* operac = v.w.findChild<QPushButton*>(u"BotEle3"_s);
        QVERIFY(operac && operac->isVisible());
        QCOMPARE(operac->text(), u"Operac"_s);
        QTest::mouseClick(operac, Qt::LeftButton);
        QTRY_COMPARE(v.ui.UltimoMensaje(), std::string("No se puede operar sobre el elemento base"));
        elige("MnuElementosOperacionesUnion");
        QCOMPARE(v.Columna(fg4), (QStringList{u"TOTAL"_s, u" [ Sexo ]  y/o  [  ]  y/o  [ Hombre ]  y/o  [ Mujer ] "_s,
                                              u"Sexo"_s, QString(), u"Hombre"_s, u"Mujer"_s}));

        // Ctrl+click on TOTAL and two elements, the grid's menu by the right button,
        // Operaciones by the keys: the warning, then the net of the two, the base left out.
        const std::pair<const char*, QString> casos[] = {
            {"MnuElementosOperacionesInterseccion", u" [ Hombre ]  y  [ Mujer ] "_s},
            {"MnuElementosOperacionesComplemento", u"No [ [ Hombre ]  y/o  [ Mujer ] ]"_s},
        };
        for (const auto& [item, neto] : casos) {
            v.EditaSexo();
            for (int fila : {0, 3, 4}) v.Pulsa(fg4, fila, Qt::ControlModifier);
            v.ui.mensajes.clear();
            QTest::mouseClick(fg4->viewport(), Qt::RightButton, {}, fg4->visualItemRect(fg4->item(3, 0)).center());
            QMenu* elementos = v.w.Menu("MnuElementos");
            QTRY_VERIFY(elementos->isVisible());
            for (int i = 0; i < 20 && elementos->activeAction() != operaciones->menuAction(); ++i)
                QTest::keyClick(elementos, Qt::Key_Down);
            QTest::keyClick(elementos, Qt::Key_Right);
            QTRY_COMPARE(v.ui.UltimoMensaje(), std::string("No se puede operar sobre el elemento base"));
            elige(item);
            // The warning once; the operation itself has nothing to say.
            QCOMPARE(v.ui.mensajes.size(), size_t(1));
            QCOMPARE(v.Columna(fg4), (QStringList{u"TOTAL"_s, u"Sexo"_s, QString(), neto, u"Hombre"_s, u"Mujer"_s}));
        }
    }

    void lasTeclasDeLosElementos() {
        VentanaConstructor v;
        QVERIFY(v.cargada);
        v.Navega();
        v.EditaSexo();
        QTableWidget* fg4 = v.Grilla("Fg4");

        // Shift+Ctrl+Down marks every row, the base too; Unión joins the
        // elements after the base and leaves the base first.
        v.Pulsa(fg4, 1);
        QTest::keyClick(fg4, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(v.w.FilaMarcada(4, 0) && v.w.FilaMarcada(4, 2));
        v.ui.mensajes.clear();
        v.w.Accion("MnuElementosOperacionesUnion")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string());
        QCOMPARE(v.Columna(fg4), (QStringList{u"TOTAL"_s, u" [ Sexo ]  y/o  [  ]  y/o  [ Hombre ]  y/o  [ Mujer ] "_s,
                                              u"Sexo"_s, QString(), u"Hombre"_s, u"Mujer"_s}));

        // F2 renames the current element (Mostrar Estructura stays shut).
        v.Pulsa(fg4, 4);
        v.ui.textos = {"Varones"};
        QTest::keyClick(fg4, Qt::Key_F2);
        QCOMPARE(v.ui.preguntasTexto, std::vector<std::string>{"Ingrese nuevo nombre"});
        QCOMPARE(fg4->item(4, 0)->text(), u"Varones"_s);
        auto* etiquetas = v.w.findChild<QWidget*>(u"frmMostrarEtiquetas"_s);
        QVERIFY(!etiquetas || !etiquetas->isVisible());
    }
};

ORVA_PRUEBA_DE_VENTANAS(ConstructorTest)
#include "constructor_test.moc"
