// The data editor's commands on whole cases driven as a user does, on the
// fixture project ENCUE (3 cases of 30 columns): the filter dialog opened by
// Ctrl+F2 and F4 with F5 after it, the column finder (F3), duplicating and
// deleting cases, the partial text export dialog, the sort, and the text export
// and import.
#include <QtTest/QtTest>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <functional>

#include "comun/prueba.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/frmDatosColumna.h"
#include "dataeditor/frmExportarTexto.h"
#include "dataeditor/frmFiltro.h"
#include "mainwindow/form1.h"
#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

struct VentanaRegistros {
    prueba::CarpetaPrueba carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
    form1 w{s};
    frmDatos* e = nullptr;

    VentanaRegistros() {
        prueba::FijaUltimoProyecto(carpeta.Ruta());
        w.Form_Load();
        w.Accion("MnuModuloDatos")->trigger();
        e = w.findChild<frmDatos*>();
        e->activateWindow();
        (void)QTest::qWaitForWindowActive(e);
    }
    // The editor the active window again, for its shortcuts.
    void Activa() {
        e->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), e->windowHandle(), 60000);
    }
    fs::path Proyecto() const { return carpeta.Ruta() / "proyectos" / "ENCUE"; }
    std::string Datos() const { return prueba::LeeTodo(Proyecto() / "ENCUED.QDX"); }
    float Cuenta() const {
        const std::string h = prueba::LeeTodo(Proyecto() / "ENCUET.QDX");
        float v = 0;
        std::memcpy(&v, h.data() + 129, 4);
        return v;
    }
    QString Registro() { return e->findChild<QLabel*>(u"Label2"_s)->text(); }
    // Runs `conDialogo` on the modal dialog the command opens, once it shows.
    template <class Dialogo>
    void ConModal(const char* item, std::function<void(Dialogo*)> conDialogo) {
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Dialogo*>(QApplication::activeModalWidget());
            QVERIFY(d);
            visto = true;
            conDialogo(d);
        });
        e->Accion(item)->trigger();
        QVERIFY(visto);
    }
};

} // namespace

class RegistrosTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void filtroYBusquedaPorRegistro() {
        VentanaRegistros v;
        QCOMPARE(v.Registro(), u" Registro: 1 / 3"_s);
        // Ctrl+F2: "@N = " becomes the editor's filter at once; the position typed and Enter.
        QTest::keyClick(v.e, Qt::Key_F2, Qt::ControlModifier);
        auto* f = v.e->findChild<frmFiltro*>();
        QVERIFY(f && f->isVisible());
        auto* texto = f->findChild<QLineEdit*>(u"Text"_s);
        auto* cuenta = f->findChild<QLabel*>(u"Cuenta"_s);
        QCOMPARE(texto->text(), u"@N = "_s);
        QCOMPARE(cuenta->text(), u"@N es la posición del cuestionario en la base"_s);
        QCOMPARE(v.s.Datos.MeFiltro, std::string("@N = "));
        QTest::keyClicks(texto, u"3"_s);
        QCOMPARE(v.s.Datos.MeFiltro, std::string("@N = 3"));
        QTest::keyClick(texto, Qt::Key_Return);
        QCOMPARE(v.Registro(), u" Registro: 3 / 3"_s);
        QVERIFY(!f->isVisible());

        // F4: a condition on the sex column, counted; F5 then goes from case 1 to the match.
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_F4);
        QVERIFY(f->isVisible());
        QCOMPARE(texto->selectedText(), u"@N = 3"_s);
        QTest::keyClicks(texto, u"1 = 2"_s);
        f->findChild<QPushButton*>(u"Contar"_s)->click();
        QCOMPARE(cuenta->text(), u"HAY 1 CUESTIONARIOS EN ESTE FILTRO"_s);
        QTest::keyClick(texto, Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        v.s.Datos.CasoEditor = 1;
        v.s.Datos.BufferEdicion.clear();
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_F5);
        QCOMPARE(v.Registro(), u" Registro: 2 / 3"_s);
        QTest::keyClick(v.e, Qt::Key_F5);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Cuestionario no encontrado"));

        // F2: the identifier column's condition, which does not touch the editor's filter.
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_F2);
        f = v.e->findChild<frmFiltro*>();
        texto = f->findChild<QLineEdit*>(u"Text"_s);
        QCOMPARE(texto->text(), u"20 = "_s);
        QTest::keyClicks(texto, u"0"_s);
        QCOMPARE(v.s.Datos.MeFiltro, std::string("1 = 2"));
        // A misspelt name says so instead of finding nothing.
        texto->setText(u"NADA = 1"_s);
        f->findChild<QPushButton*>(u"Siguiente"_s)->click();
        QVERIFY(v.ui.UltimoMensaje().find("no es una variable") != std::string::npos);
    }

    void cadaF2EmpiezaLaCondicion() {
        VentanaRegistros v;
        // Every opening, not only the first, leaves "20 = " to be completed.
        for (int vez = 1; vez <= 3; ++vez) {
            qInfo() << "vez" << vez;
            v.Activa();
            QTest::keyClick(v.e, Qt::Key_F2);
            auto* f = v.e->findChild<frmFiltro*>();
            QVERIFY(f && f->isVisible());
            auto* texto = f->findChild<QLineEdit*>(u"Text"_s);
            QVERIFY(!texto->hasSelectedText());
            QTest::keyClicks(texto, u"7"_s);
            QCOMPARE(texto->text(), u"20 = 7"_s);
            QTest::keyClick(texto, Qt::Key_Escape);
            QVERIFY(!f->isVisible());
        }
        // F4 selects the whole filter, each time as well.
        for (int vez = 1; vez <= 2; ++vez) {
            v.Activa();
            QTest::keyClick(v.e, Qt::Key_F4);
            auto* texto = v.e->findChild<frmFiltro*>()->findChild<QLineEdit*>(u"Text"_s);
            QCOMPARE(texto->selectedText(), QString::fromStdString(v.s.Datos.MeFiltro));
            QTest::keyClicks(texto, u"1 = 2"_s);
            QTest::keyClick(texto, Qt::Key_Escape);
        }
        // Back to the editor while the dialog is open, and Esc there: the dialog leaves with the editor.
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_F2);
        auto* f = v.e->findChild<frmFiltro*>();
        QVERIFY(f->isVisible());
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_Escape);
        QVERIFY(!v.e->isVisible());
        QVERIFY(!f->isVisible());
        // F7 and F2 again: the box gets the focus back as it had it, and the condition still waits for the value.
        v.w.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), v.w.windowHandle(), 60000);
        QTest::keyClick(&v.w, Qt::Key_F7);
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_F2);
        auto* texto = f->findChild<QLineEdit*>(u"Text"_s);
        QVERIFY(f->isVisible());
        QVERIFY(!texto->hasSelectedText());
        QTest::keyClicks(texto, u"7"_s);
        QCOMPARE(texto->text(), u"20 = 7"_s);
    }

    void trasUnBotonF2EscribeEnLaCondicion() {
        VentanaRegistros v;
        // Each button of the dialog clicked with the mouse, then F2 again: what the
        // user types reaches the condition, after "20 = ", as it does the first time.
        for (const QString& boton : {u"Contar"_s, u"Siguiente"_s, u"Buscar"_s, u"Salir"_s}) {
            qInfo() << boton;
            v.Activa();
            QTest::keyClick(v.e, Qt::Key_F2);
            auto* f = v.e->findChild<frmFiltro*>();
            QVERIFY(f && f->isVisible());
            f->findChild<QLineEdit*>(u"Text"_s)->setText(u"20 = 1"_s);
            QTest::mouseClick(f->findChild<QPushButton*>(boton), Qt::LeftButton);
            v.Activa();
            QTest::keyClick(v.e, Qt::Key_F2);
            f = v.e->findChild<frmFiltro*>();
            QVERIFY(f && f->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), f->windowHandle(), 60000);
            auto* texto = f->findChild<QLineEdit*>(u"Text"_s);
            QCOMPARE(QApplication::focusWidget(), texto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
            QCOMPARE(texto->text(), u"20 = 7"_s);
            QTest::keyClick(texto, Qt::Key_Escape);
        }
        // F4 after a click: the whole filter selected in the box, for the new one to replace.
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_F4);
        auto* f = v.e->findChild<frmFiltro*>();
        QTest::mouseClick(f->findChild<QPushButton*>(u"Contar"_s), Qt::LeftButton);
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_F4);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), f->windowHandle(), 60000);
        QTest::keyClicks(QApplication::focusWidget(), u"1 = 2"_s);
        QCOMPARE(f->findChild<QLineEdit*>(u"Text"_s)->text(), u"1 = 2"_s);
        QCOMPARE(v.s.Datos.MeFiltro, std::string("1 = 2"));
    }

    void buscarColumna() {
        VentanaRegistros v;
        v.s.Datos.ColumnaActual = 1;
        // A multiple's name: its columns, the editor follows; Esc goes back.
        v.ConModal<frmDatosColumna>("MnuColumnaBuscar", [&](frmDatosColumna* d) {
            auto* t1 = d->findChild<QLineEdit*>(u"Text1"_s);
            auto* t2 = d->findChild<QLineEdit*>(u"Text2"_s);
            auto* lista = d->findChild<QListWidget*>(u"List1"_s);
            QCOMPARE(t1->selectedText(), u"SEXO"_s);
            QVERIFY(lista->count() >= 3);
            t1->clear();
            QTest::keyClicks(t1, u"p5"_s);
            QCOMPARE(t2->text(), u"4 5 6"_s);
            QCOMPARE(v.s.Datos.ColumnaActual, 4);
            QCOMPARE(t1->text(), u"p5"_s);
            QVERIFY(lista->currentItem()->text().startsWith(u"P5"_s));
            QTest::keyClick(t1, Qt::Key_Escape);
        });
        QCOMPARE(v.s.Datos.ColumnaActual, 1);
        // A name and Enter keeps the column; a column outside the sequence is refused.
        v.ConModal<frmDatosColumna>("MnuColumnaBuscar", [&](frmDatosColumna* d) {
            auto* t1 = d->findChild<QLineEdit*>(u"Text1"_s);
            t1->setText(u"29"_s);
            QTest::keyClick(t1, Qt::Key_Return);
            QVERIFY(d->isVisible());
            QCOMPARE(v.ui.UltimoMensaje(), std::string("29 no está en la secuencia"));
            t1->setText(u"EDAD"_s);
            QTest::keyClick(t1, Qt::Key_Return);
        });
        QCOMPARE(v.s.Datos.ColumnaActual, 2);
        std::string ajuste = prueba::LeeTodo(v.s.Proyecto.Carpetas.CarpetaParametros / "Orvawin_Datos_BuscarColumna.ini");
        QCOMPARE(std::count(ajuste.begin(), ajuste.end(), ' '), 4L);
    }

    void duplicaEliminaYOrdena() {
        VentanaRegistros v;
        const std::string antes = v.Datos();
        const size_t largo = 34;
        // Shift+Ins on case 1: a copy after it.
        QTest::keyClick(v.e, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(v.Cuenta(), 4.0f);
        QCOMPARE(v.Datos(), antes.substr(0, largo) + antes);
        QCOMPARE(v.Registro(), u" Registro: 1 / 4"_s);
        // Shift+Del from case 1 to record 2.
        v.ui.textos = {"2"};
        QTest::keyClick(v.e, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(v.Cuenta(), 2.0f);
        QCOMPARE(v.Datos(), antes.substr(largo));
        // Datos > Ordenar by column 1 descending: "2..." before "1...".
        v.ui.textos = {"-1"};
        v.e->Accion("MnuDatosOrdenar")->trigger();
        QCOMPARE(v.Datos(), antes.substr(largo, largo) + antes.substr(2 * largo));
        QCOMPARE(v.Registro(), u" Registro: 1 / 2"_s);
    }

    void exportaEImportaTexto() {
        VentanaRegistros v;
        const fs::path parcial = v.carpeta.Ruta() / "parcial.txt";
        const std::string d = v.Datos();
        auto columnas = [&d](int k) { return d.substr(static_cast<size_t>((k - 1) * 34 + 4), 30) + "\r\n"; };
        v.ConModal<frmExportarTexto>("MnuDatosGuardarParcial", [&](frmExportarTexto* x) {
            QCOMPARE(x->findChild<QLabel*>(u"Label1"_s)->text(), u"Exportar TODOS los cuestionarios"_s);
            QVERIFY(x->findChild<QLineEdit*>(u"Text2"_s)->text().endsWith(u"ENCUE.TXT"_s));
            x->findChild<QPushButton*>(u"Parcial"_s)->click();
            auto* lista = x->findChild<QLineEdit*>(u"Text1"_s);
            QCOMPARE(lista->text(), u"1/3"_s);
            lista->setText(u"0"_s);
            x->findChild<QLineEdit*>(u"Text2"_s)->setText(QString::fromStdString(parcial.string()));
            x->findChild<QPushButton*>(u"Aceptar"_s)->click();
            QCOMPARE(v.ui.UltimoMensaje(), std::string("0: posición no válida\nLas posiciones deben estar entre 1 y 3"));
            QVERIFY(x->isVisible());
            lista->setText(u"3 1/2"_s);
            x->findChild<QPushButton*>(u"Aceptar"_s)->click();
        });
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Exportación terminada"));
        QCOMPARE(prueba::LeeTodo(parcial), columnas(3) + columnas(1) + columnas(2));

        // Ctrl+G writes every case; Ctrl+C appends the lines of a file as new cases.
        const fs::path total = v.carpeta.Ruta() / "total.txt";
        v.ui.archivosElegidos = {total};
        v.Activa();
        QTest::keyClick(v.e, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(prueba::LeeTodo(total), columnas(1) + columnas(2) + columnas(3));
        v.ui.archivosElegidos = {total};
        QTest::keyClick(v.e, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(v.Cuenta(), 6.0f);
        QCOMPARE(v.Datos().substr(3 * 34), "    " + columnas(1).substr(0, 30) + "    " + columnas(2).substr(0, 30) +
                                               "    " + columnas(3).substr(0, 30));
    }
};

ORVA_PRUEBA_DE_VENTANAS(RegistrosTest)
#include "registros_test.moc"
