// The imports from the main window over the fixture project ENCUE: F1 in mode
// Importación appends a text file and opens the data editor; PROYECTO > Excel
// and PROYECTO > SPSS build new projects; UTILITARIOS > Lista Archivos shows the
// project's files and Listar variables SPSS hands its listing to the editor.
#include <QtTest/QtTest>

#include <QAction>
#include <QPlainTextEdit>

#include "comun/prueba.h"
#include "dataeditor/frmDatos.h"
#include "mainwindow/form1.h"
#include "widgets/qt_editor.h"
#include "mainwindow/procesos.h"
#include "platform/estadistica.h"
#include "libro/libro_archivos.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// Adds to the shared project window the three things these tests need: a record of the files sent
// to the external editor, text files written into the temporary folder, and a small SPSS file.
struct VentanaImportacion : prueba::VentanaConProyecto<> {
    std::vector<std::string> editados;   // what went to the external editor
    VentanaImportacion() {
        w.activateWindow();
        // A window that loads but does not become active also counts as not loaded, because the
        // tests type into it and need the keyboard focus.
        cargada = cargada && QTest::qWaitForWindowActive(&w);
        // Replaces the launch of an external program with a note of the path. The lambda holds
        // this object's address, so the fixture must not be copied or moved.
        s.Hooks.AbreEnEditorExterno = [this](Sesion&, const std::string& a) { editados.push_back(a); };
    }
    QPlainTextEdit* Caja(const char* nombre) { return w.findChild<QPlainTextEdit*>(QString::fromLatin1(nombre)); }
    fs::path Archivo(const char* nombre, const std::string& contenido) {
        fs::path f = carpeta.Ruta() / nombre;
        prueba::EscribeArchivo(f, contenido);
        return f;
    }
    // A .sav of two variables, one with value labels.
    fs::path Sav() {
        DiccionarioSav d;
        VariableSav sexo;
        sexo.nombre = "sexo";
        sexo.etiqueta = "Sexo";
        sexo.formato = {"F", 1, 0};
        sexo.etiquetasValor = {{ValorSav::Numero(1), "Hombre"}, {ValorSav::Numero(2), "Mujer"}};
        VariableSav edad;
        edad.nombre = "edad";
        edad.formato = {"F", 3, 0};
        d.variables = {sexo, edad};
        const fs::path f = carpeta.Ruta() / "encuesta.sav";
        const std::vector<std::vector<double>> casos = {{1, 34}, {2, 101}};
        // The writer asks for each case by its number, counted from 0, and the callback fills in
        // the values in the order of d.variables. The 2 passed before it must match the rows in
        // casos.
        std::string r = GrabaSav(f, d, 2, [&](long c, std::vector<ValorSav>& v) {
            v = {ValorSav::Numero(casos[static_cast<size_t>(c)][0]), ValorSav::Numero(casos[static_cast<size_t>(c)][1])};
        });
        // GrabaSav returns an error text, empty on success. A failure becomes an empty path, which
        // a test can check before using the file.
        return r.empty() ? f : fs::path();
    }
};

} // namespace

class ImportacionTest : public QObject {
    Q_OBJECT
private slots:
    // Types a three-line import syntax, runs it with F1, and checks the case count, the switch of
    // windows and the bytes written to the data file.
    void f1EnImportacionAgregaYAbreElEditor() {
        VentanaImportacion v;
        QVERIFY(v.cargada);
        // Two lines mean two new cases, which take the fixture from 3 cases to 5.
        const fs::path texto = v.Archivo("casos.txt", "7\r\n8\r\n");
        v.w.Accion("MnuProcesoImporta")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoImportacion));
        QPlainTextEdit* caja = v.Caja("Text5");
        QVERIFY(caja && caja->isVisible());
        caja->setFocus();
        QTest::keyClicks(caja, u"ENTRADA texto"_s);
        QTest::keyClick(caja, Qt::Key_Return);
        QTest::keyClicks(caja, u"ARCHIVO "_s + QString::fromStdString(texto.string()));
        QTest::keyClick(caja, Qt::Key_Return);
        QTest::keyClicks(caja, u"Y 30=1"_s);
        // F1 goes to the window and not to the text box, since it is the window's command to run
        // the current process.
        QTest::keyClick(&v.w, Qt::Key_F1);
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.s.Proyecto.NumCasos, 5.0f);
        frmDatos* editor = v.w.findChild<frmDatos*>();
        QVERIFY(editor && editor->isVisible());
        QVERIFY(!v.w.isVisible());
        QCOMPARE(v.s.Datos.CasoEditor, 1);
        const std::string datos = prueba::LeeTodo(v.s.Proyecto.CarpetaProyecto / "ENCUED.QDX");
        // A record is 34 bytes: 4 in front and then 30 columns, so column 30 is the last byte. The
        // two appended cases are the last 68 bytes, each 33 blanks followed by its value, 7 and 8.
        QCOMPARE(datos.substr(datos.size() - 2 * 34), std::string(33, ' ') + "7" + std::string(33, ' ') + "8");
    }

    // A syntax without ENTRADA must leave the project as it was: two messages come out, the second
    // being the refusal, and the count stays at 3.
    void f1SinEntradaDiceQueNoSeRealizo() {
        VentanaImportacion v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuProcesoImporta")->trigger();
        QPlainTextEdit* caja = v.Caja("Text5");
        caja->setFocus();
        QTest::keyClicks(caja, u"Y 1=1"_s);
        QTest::keyClick(&v.w, Qt::Key_F1);
        QCOMPARE(v.ui.mensajes.size(), size_t(2));
        QCOMPARE(v.ui.mensajes[1].texto, std::string("Importación no realizada"));
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);
    }

    void proyectoExcelAbreElProyectoDeLaHoja() {
        VentanaImportacion v;
        QVERIFY(v.cargada);
        // The scripted interaction hands out these paths in place of a file chooser, so they must
        // be set before the menu item is triggered.
        v.ui.archivosElegidos = {prueba::Fixtures() / "libros" / "proyecto.xls"};
        v.w.Accion("MnuProyectoExcel")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("NUEVO"));
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);
        // The caption is the study title (the workbook's name); the tables box holds the default syntax.
        QVERIFY(v.w.windowTitle().contains(u"proyecto"_s));
        QCOMPARE(v.Caja("Text1")->toPlainText(), u"test 0; avh 1; bmd 2\n\n y   1,\n y   2,\n"_s);
    }

    // A workbook with one value in its last cell: PROYECTO > Excel reads it a
    // row at a time like any other, and says that the value after the blank
    // row that ends the cases was left out.
    void proyectoExcelConValorEnLaUltimaCeldaSeLee() {
        VentanaImportacion v;
        QVERIFY(v.cargada);
        Libro l;
        Hoja& h = l.AgregaHoja("Datos");
        h.PonTexto(1, 1, "edad");
        // Rows 2 to 4 stay empty under the heading and yet row 5 is read as a case, so blanks
        // there do not end the data. Row 6, after the first case, does.
        h.PonNumero(5, 1, 30);
        // The far corner of the sheet holds the one value beyond the blank row. It has to be
        // reported as left out and must not add a case.
        h.PonNumero(kFilasHoja, kColumnasHoja, 1);
        const fs::path libro = v.carpeta.Ruta() / "lejos.xlsx";
        QCOMPARE(GrabaLibro(l, libro), std::string());
        v.ui.archivosElegidos = {libro};
        v.w.Accion("MnuProyectoExcel")->trigger();
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Se leyeron 1 variable y 1 caso de la hoja.\nLos casos terminan en la "
                                                   "fila 5 porque la fila 6 está en blanco: no se leyó la fila con "
                                                   "datos que sigue."));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("NUEVO"));
        QCOMPARE(v.s.Proyecto.NumCasos, 1.0f);
    }

    // Checks the refusal of a wrong extension, the question about multiples and the layout of the
    // project built from the two SPSS variables.
    void proyectoSpssAbreElProyectoDelArchivo() {
        VentanaImportacion v;
        QVERIFY(v.cargada);
        const fs::path sav = v.Sav();
        QVERIFY(!sav.empty());
        // The first file has the wrong extension, so the chooser comes back and takes the second.
        // The answers below follow the same order: Aceptar to the extension message, No to the
        // question about multiples.
        v.ui.archivosElegidos = {v.Archivo("datos.txt", "x"), sav};
        v.ui.respuestas = {Respuesta::Aceptar, Respuesta::No};
        v.w.Accion("MnuProyectoSPSS")->trigger();
        QCOMPARE(v.ui.mensajes.size(), size_t(2));
        QCOMPARE(v.ui.mensajes[0].texto, std::string("El archivo debe tener extensión 'SAV'"));
        QCOMPARE(v.ui.mensajes[1].texto, std::string("¿ Detecta múltiples ?"));
        QCOMPARE(v.ui.selectores[0].titulo, std::string("Importación de Spss"));
        QCOMPARE(v.s.Proyecto.NumCasos, 2.0f);
        QCOMPARE(v.s.Proyecto.NumColumnas, 5.0f);
        QCOMPARE(v.s.Proyecto.Estructura.NombreColumna[3], std::string("edad"));
        // Each record has 4 bytes in front and 5 columns: two for sexo and three for edad. Case 1
        // ends in " 1 34" and case 2 in " 2101", where 101 fills its three columns with no blank
        // between.
        QCOMPARE(prueba::LeeTodo(v.s.Proyecto.CarpetaProyecto / "NUEVOD.QDX"), std::string("     1 34     2101"));
    }

    void proyectoSpssDanadoDejaAbiertoElProyecto() {
        VentanaImportacion v;
        QVERIFY(v.cargada);
        // The name ends in .sav, so the extension check passes and the failure comes from reading
        // the contents.
        const fs::path malo = v.Archivo("malo.sav", "no es un archivo de datos");
        v.ui.archivosElegidos = {malo};
        v.ui.respuestas = {Respuesta::No};
        v.w.Accion("MnuProyectoSPSS")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(),
                 "No se pudo leer el archivo SPSS " + TextoDeRuta(malo) + ": no es un archivo SPSS o está dañado");
        // The status bar says so too, not the step the import had reached.
        QCOMPARE(v.ui.paneles[3], v.ui.UltimoMensaje());
        QCOMPARE(v.ui.paneles[4], std::string());
        // The open project must survive a failed import, with its code and its 3 cases unchanged.
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ENCUE"));
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);
    }

    void listasDeUtilitarios() {
        VentanaImportacion v;
        QVERIFY(v.cargada);
        v.w.Accion("MNuOpcionesUtilListaArchivos")->trigger();
        // The listing appears in the program's own editor, looked up through the session; the SPSS
        // listing further down goes to the external one, through the hook.
        frmEditor* e = frmEditor::Abierto(v.s);
        QVERIFY(e && e->isVisible());
        QCOMPARE(e->windowTitle(), u"Lista de archivos"_s);
        QVERIFY(e->RText1()->toPlainText().startsWith(u"EN/ENCUE/ENCUED.QDX\n"_s));

        const fs::path sav = v.Sav();
        v.ui.archivosElegidos = {sav};
        v.w.Accion("MNuOpcionesUtilListarSPSS")->trigger();
        QCOMPARE(v.editados.size(), size_t(1));
        const std::string listado = prueba::LeeTodo(RutaDeTexto(v.editados[0]));
        // A find result of 0 means that the listing begins with this text: the variable with its
        // label, a blank line, then one line for each value label.
        QVERIFY(listado.find(" sexo: Sexo\r\n\r\n 1      Hombre\r\n 2      Mujer\r\n") == 0);
        QCOMPARE(v.ui.paneles[3], std::string("Extrae etiquetas..."));
    }
};

ORVA_PRUEBA_DE_VENTANAS(ImportacionTest)
#include "importacion_test.moc"
