// The data editor's Excel insert dialog, reports, listing and help, driven
// as a user does from the editor's menus over the fixture project ENCUE
// (identifier column 20).
#include <QtTest/QtTest>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <unistd.h>

#include "../platform/openpyxl.h"
#include "comun/prueba.h"
#include "comun/servidor_prueba.h"
#include "ventana_prueba.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/frmInsertarExcel.h"
#include "mainwindow/form1.h"
#include "widgets/qt_editor.h"
#include "platform/interaccion_guion.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// The fixture project open in the main window, and the data editor opened with F7 (MÓDULO > Datos).
struct VentanaInsertarExcel : prueba::VentanaConProyecto<> {
    // Opens the editor with a key press, so a failure shows up as a null or hidden Editor(). Tests
    // check that before they use it.
    VentanaInsertarExcel() {
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
        QTest::keyClick(&w, Qt::Key_F7);
    }
    frmDatos* Editor() { return w.findChild<frmDatos*>(); }
    fs::path Proyecto() const { return carpeta.Ruta() / "proyectos" / "ENCUE"; }
};

// Runs `paso` on the modal dialog once the menu item has opened it.
void EnDialogo(frmDatos* e, const char* item, const std::function<void(frmInsertarExcel*)>& paso) {
    // Set once the step has returned. A QVERIFY that fails in the lambda leaves just the lambda,
    // so the check after the trigger is what reports a dialog that did not open or was of another
    // class.
    bool hecho = false;
    // Queued before the trigger, which blocks while the dialog is modal. The lambda runs inside
    // that loop, so its references to locals of this function are still valid.
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* d = qobject_cast<frmInsertarExcel*>(QApplication::activeModalWidget());
        QVERIFY(d);
        paso(d);
        hecho = true;
        // Cancel closes the dialog and lets the blocked trigger return. It comes after the step,
        // which may still need the dialog's widgets.
        QTest::mouseClick(d->Boton_Cancelar, Qt::LeftButton);
    });
    e->Accion(item)->trigger();
    QVERIFY(hecho);
}

} // namespace

class InsertarExcelTest : public QObject {
    Q_OBJECT
private slots:
    // Set before the first test runs, so that processes started later inherit it.
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    // Adds a sheet's column to the project, matching cases by column 22, and then checks the
    // stored path, the structure and the bytes of each record. The second half checks two refusals
    // of the insert mode.
    void agregaColumnasDesdeElMenu() {
        VentanaInsertarExcel v;
        QVERIFY(v.cargada);
        frmDatos* e = v.Editor();
        QVERIFY(e && e->isVisible());
        const fs::path libro = v.carpeta.Ruta() / "nuevas columnas.xlsx";
        // Row 1 of the sheet holds titles and row 2 holds codes: 22 for the identifier and OP for
        // the new variable. Cases 1 and 3 follow; case 2 is absent on purpose, to see what an
        // unmatched case gets.
        prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = 'Nuevas'\n"
                            "ws.append(['#', 'Opinión'])\nws.append(['22', 'OP'])\n"
                            "ws.append([1, 'si'])\nws.append([3, 'no'])\nwb.save(sys.argv[1])\n",
                            {libro.native()});

        EnDialogo(e, "MnuDatosImportarExcelAgregar", [&](frmInsertarExcel* d) {
            QCOMPARE(d->windowTitle(), u"Insertar datos de planilla Excel"_s);
            QCOMPARE(d->Boton_seleccionar->text(), u"Seleccionar\narchivo"_s);
            QCOMPARE(d->Texto_IDs->text(), u"20"_s);   // the identifier column has no name
            QVERIFY(d->Texto_IDs->isEnabled());
            // The cases are told apart by column 22 (the last of "001", "002", "003").
            d->Texto_IDs->clear();
            QTest::keyClicks(d->Texto_IDs, u"22"_s);
            // A missing file first: the chooser comes back.
            v.ui.archivosElegidos = {v.carpeta.Ruta() / "no esta.xlsx", libro};
            QTest::mouseClick(d->Boton_seleccionar, Qt::LeftButton);
            QCOMPARE(v.ui.mensajes.at(0).texto, "No existe " + TextoDeRuta(v.carpeta.Ruta() / "no esta.xlsx"));
            QCOMPARE(d->Texto_archivo->text(), ACadenaQt(TextoDeRuta(libro)));
            QCOMPARE(d->Lista_hojas->count(), 1);
            QVERIFY(d->Lista_hojas->item(0)->isSelected());   // the only sheet, already selected

            // The report is asked for before the import and must end by calling the sheet
            // insertable; the import then ends the same box with its own closing line.
            QTest::mouseClick(d->Boton_informar, Qt::LeftButton);
            QVERIFY(d->Texto_mensajes->toPlainText().endsWith(u"HOJA INSERTABLE\n"_s));
            QTest::mouseClick(d->Boton_importar, Qt::LeftButton);
            QVERIFY(d->Texto_mensajes->toPlainText().endsWith(u"HOJA INSERTADA\n"_s));
        });
        std::string valor;
        // The import remembers the chosen workbook as a parameter, read back here through the
        // session.
        LeeParametro(v.s, "orvawin_insertarexcel", valor);
        QCOMPARE(valor, TextoDeRuta(libro));
        // Two new columns: the identifier's copy (31) and OP (32-33).
        QCOMPARE(v.s.Proyecto.NumColumnas, 33.0f);
        const std::string datos = prueba::LeeTodo(v.Proyecto() / "ENCUED.QDX");
        // Each of the 3 records is now 37 bytes: 4 in front plus 33 columns, where it was 4 plus
        // 30.
        QCOMPARE(datos.size(), size_t(3 * 37));
        // Column 31 sits at offset 4 + 30 = 34. The three bytes from there are the identifier's
        // copy and the two of OP, so case 1 reads "1si".
        QCOMPARE(datos.substr(34, 3), std::string("1si"));
        // Case 2 is not in the sheet, so its new columns stay blank, yet its record grows like the
        // others and keeps the file's records equal in length.
        QCOMPARE(datos.substr(37 + 34, 3), std::string("   "));
        QCOMPARE(datos.substr(2 * 37 + 34, 3), std::string("3no"));
        QCOMPARE(v.s.Proyecto.Estructura.TituloColumna[32], std::string("Opinión"));
        QCOMPARE(v.s.Proyecto.Estructura.NombreColumna[32], std::string("OP"));

        // Insertar: the identifier box is for the other mode only; Editar without a file is refused.
        EnDialogo(e, "MnuDatosImportarExcelInsertar", [&](frmInsertarExcel* d) {
            QVERIFY(!d->Texto_IDs->isEnabled());
            // Empties the path in the dialog's state directly, since the earlier import left one
            // behind and the next click needs none.
            d->Estado().Texto_archivo.clear();
            QTest::mouseClick(d->Boton_editar, Qt::LeftButton);
            QCOMPARE(v.ui.UltimoMensaje(), std::string("Debe seleccionar un archivo"));
            // Column 20, the identifier, holds 0 in every case: refused before any sheet is read.
            QTest::mouseClick(d->Boton_importar, Qt::LeftButton);
            QCOMPARE(v.ui.UltimoMensaje(), std::string("El identificador ORVA 0 está repetido\r\n"));
        });
    }

    // A formula saved without its value reads empty and the report says so; a
    // workbook with a value in its last cell is read row by row like any other.
    void formulaSinValorYValorEnLaUltimaCelda() {
        VentanaInsertarExcel v;
        frmDatos* e = v.Editor();
        QVERIFY(e && e->isVisible());
        const fs::path formula = v.carpeta.Ruta() / "formula.xlsx", lejos = v.carpeta.Ruta() / "lejos.xlsx";
        // openpyxl stores a formula without a calculated value, which gives the first workbook its
        // case in B3 (row 3, second column). The second has one case and a value in XFD1048576,
        // the last cell an xlsx sheet can have.
        prueba::CorrePython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                            "ws.append(['#', 'Suma'])\nws.append(['22', 'SU'])\nws.append([1, '=1+1'])\n"
                            "ws.append([3, 4])\nwb.save(sys.argv[1])\n"
                            "wb = openpyxl.Workbook()\nws = wb.active\nws.append(['22', 'XX'])\nws.append([1, 5])\n"
                            "ws['XFD1048576'] = 1\nwb.save(sys.argv[2])\n",
                            {formula.native(), lejos.native()});
        // Taken before the dialog opens. The first workbook is just reported on, so the growth
        // checked at the end comes from importing the second.
        const std::string datos = prueba::LeeTodo(v.Proyecto() / "ENCUED.QDX");
        EnDialogo(e, "MnuDatosImportarExcelAgregar", [&](frmInsertarExcel* d) {
            d->Texto_IDs->clear();
            QTest::keyClicks(d->Texto_IDs, u"22"_s);
            v.ui.archivosElegidos = {formula};
            QTest::mouseClick(d->Boton_seleccionar, Qt::LeftButton);
            QTest::mouseClick(d->Boton_informar, Qt::LeftButton);
            QVERIFY2(d->Texto_mensajes->toPlainText().contains(
                         u"La celda B3 tiene una fórmula sin el valor calculado guardado en el libro: se leyó como vacía."_s),
                     qPrintable(d->Texto_mensajes->toPlainText()));
            v.ui.archivosElegidos = {lejos};
            QTest::mouseClick(d->Boton_seleccionar, Qt::LeftButton);
            QTest::mouseClick(d->Boton_importar, Qt::LeftButton);
            // An import that goes through leaves no message, so the text of an unexpected one is
            // shown as the reason for the failure.
            QVERIFY2(v.ui.UltimoMensaje().empty(), v.ui.UltimoMensaje().c_str());
        });
        // The three cases each gained the two columns of XX.
        QCOMPARE(prueba::LeeTodo(v.Proyecto() / "ENCUED.QDX").size(), datos.size() + 3 * 2);
    }

    // Checks which file each command hands to the external editor, using a script in its place,
    // and then reads the help text from a local server.
    void informesListadoYAyuda() {
        VentanaInsertarExcel v;
        frmDatos* e = v.Editor();
        QVERIFY(e && e->isVisible());
        const fs::path ed = v.carpeta.Ruta() / "ed" / "editor.sh";
        // The script writes its arguments one per line to a temporary name and then renames it.
        // The rename is a single step, so whoever waits for args.txt does not find it half
        // written.
        prueba::EscribeArchivo(ed, "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$(dirname \"$0\")/a.tmp\"\n"
                                   "mv \"$(dirname \"$0\")/a.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        // The file was written as plain text and needs the execute permission before it can be
        // started.
        fs::permissions(ed, fs::perms::owner_all);
        QCOMPARE(GrabaParametro(v.s, "Orvawin_EditorTextoExterno", TextoDeRuta(ed)), std::string());
        const fs::path args = ed.parent_path() / "args.txt";
        // The editor runs as a separate process, so its output is polled for: 24000 turns of 5 ms,
        // about two minutes at most. The file is removed after reading; otherwise the next call
        // would return the old arguments at once.
        auto abierto = [&] {
            for (int i = 0; i < 24000 && !fs::exists(args); ++i) ::usleep(5000);
            std::string a = prueba::LeeTodo(args);
            fs::remove(args);
            return a;
        };

        e->Accion("MnuInformeColumnas")->trigger();
        const fs::path informe = v.s.Proyecto.Carpetas.CarpetaTrabajo / "Informe de columnas.txt";
        // The exact match also shows that the path was the sole argument, since another would add
        // a line.
        QCOMPARE(abierto(), informe.native() + "\n");
        QVERIFY(prueba::LeeTodo(informe).find(" 3 cuestionarios\r\n") != std::string::npos);

        // Columna > Listar, column 1.
        v.ui.textos = {"1"};
        e->Accion("MnuColumnaListar")->trigger();
        QVERIFY(!v.ui.preguntasTexto.empty());
        QCOMPARE(v.ui.preguntasTexto.back(), std::string("Listar"));
        const fs::path listado = v.s.Proyecto.Carpetas.CarpetaTrabajo / "Listado de columnas.txt";
        QCOMPARE(abierto(), listado.native() + "\n");
        // Searching backwards from position 0 can match just at the start, so this checks the
        // first line of the listing and the blank line after it.
        QVERIFY(prueba::LeeTodo(listado).rfind("ID:c20    \tc1        \t\r\n\r\n", 0) == 0);

        // Ayuda from the loopback server, in the text viewer.
        prueba::ServidorPrueba sv;
        // The route must exist before the help command asks for it, and sv has to stay alive until
        // the viewer has its text.
        sv.Rutas().Get("/publicos/orvawin_ayuda_datos.rtf", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("{\\rtf1 Ayuda del editor de datos}", "application/rtf");
        });
        // Points the session at the local server by the parameter that names the main one; the
        // help command is triggered after this is saved.
        QCOMPARE(GrabaParametro(v.s, "Orvawin_ServidorPrincipal", sv.Base()), std::string());
        e->Accion("MnuAyuda")->trigger();
        frmEditor* visor = frmEditor::Abierto(v.s);
        QVERIFY(visor && visor->isVisible());
        QCOMPARE(visor->windowTitle(), u"ORVAwin - Ayuda"_s);
        QVERIFY(visor->RText1()->toPlainText().contains(u"Ayuda del editor de datos"_s));
    }
};

ORVA_PRUEBA_DE_VENTANAS(InsertarExcelTest)
#include "insertar_excel_test.moc"
