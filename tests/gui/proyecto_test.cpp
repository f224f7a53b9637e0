// The project dialogs from the main window: PROYECTO > Local with its search,
// PROYECTO > Guardar Como under a new code, and Variables > Listas de Variables.
#include <QtTest/QtTest>

#include <QAction>
#include <QComboBox>
#include <QFileSystemModel>
#include <QTreeView>
#include <QMenu>
#include <QTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "project/Form2.h"
#include "project/frmGuardarProyecto.h"
#include "project/frmMostrarListas.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"
#include "dialogos_prueba.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

using prueba::Dispara;
using prueba::EnDialogo;
using prueba::Items;

// A copy of the fixture project under another code and title in `carpeta`.
void CopiaComo(const fs::path& carpeta, const std::string& codigo, const std::string& titulo) {
    // The source is the fixture itself, not the copy that a test's window has open, so a test can
    // make more projects without touching its own.
    const fs::path origen = prueba::Fixtures() / "proyectos" / "ENCUE";
    // An existing folder is accepted here, which lets several calls fill the same folder, as with
    // MARCA, PRECI and ZONAS.
    fs::create_directories(carpeta);
    // These two files are copied byte for byte and only their names change. copy_file throws if
    // the target exists, so a code can be used once per folder.
    for (const char* sufijo : {"T.QDX", "D.QDX"})
        fs::copy_file(origen / (std::string("ENCUE") + sufijo), carpeta / (codigo + sufijo));
    // The third file is rewritten instead of copied, because its first line carries the title that
    // the project lists show after the code.
    std::string estructura = prueba::LeeTodo(origen / "ENCUER.QDX");
    // Replaces the first line only: the substring starts at the first CRLF, so the line end and
    // everything after it are kept. With "Zonas del mar" the file begins "-0 Zonas del mar" and
    // goes on as in ENCUE. The fixture must contain a CRLF, since substr throws when find returns
    // npos.
    estructura = "-0 " + titulo + estructura.substr(estructura.find("\r\n"));
    prueba::EscribeArchivo(carpeta / (codigo + "R.QDX"), estructura);
}

} // namespace

// Each test function builds its own window over its own project, so none depends on the order they
// run in. The dialogs are driven from lambdas given to EnDialogo, and the effects on the session,
// the disk and the main window are checked once it has returned.
class ProyectoTest : public QObject {
    Q_OBJECT
private slots:
    // Follows a search from the box to the opened project. Row 1 is selected and the word is
    // "MAR": "Precios del mercado" does not contain it, "Zonas del mar" in row 2 does, whatever
    // the case. MARCA in row 0 matches too but lies before the start, so landing on it would mean
    // that the search wrapped around.
    void localAbreElProyectoBuscadoEnLaLista() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        const fs::path otros = v.carpeta.Ruta() / "otros";
        CopiaComo(otros, "MARCA", "Marcas de cerveza");
        CopiaComo(otros, "PRECI", "Precios del mercado");
        CopiaComo(otros, "ZONAS", "Zonas del mar");
        // Folder and code must be set before the dialog opens, because it takes its list and its
        // first selection from them.
        v.s.Proyecto.CarpetaLocal = otros;
        v.s.Proyecto.CodigoLocal = "PRECI";
        // The scripted answer for the search box; it has to be in place before MnuBuscar asks.
        v.ui.textos = {"MAR"};

        const bool visto = EnDialogo<Form2>(v, "MnuProyectoLocal", [&](Form2* f) {
            QCOMPARE(f->windowTitle(), u"ORVAWIN - Abrir Proyecto Local"_s);
            // The list shows code, a space and the title from the structure file, in order of
            // code. The outer parentheses keep the commas inside the braces from being read as
            // further macro arguments.
            QCOMPARE(Items(f->List1), (QStringList{u"MARCA Marcas de cerveza"_s, u"PRECI Precios del mercado"_s,
                                                   u"ZONAS Zonas del mar"_s}));
            QCOMPARE(f->List1->currentRow(), 1);   // the last local project
            Dispara(f, "MnuBuscar");                // from the selected item on
            QCOMPARE(f->List1->currentRow(), 2);
            QCOMPARE(v.s.Ventana.PalabraBuscada, std::string("MAR"));
            // Ctrl+S repeats the search with the stored word and asks for nothing. Row 2 is the
            // last, so staying there shows that the search does not start again at MARCA.
            QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);   // nothing further: it stays
            QCOMPARE(f->List1->currentRow(), 2);
            f->List1->setFocus();
            QTest::keyClick(f->List1, Qt::Key_Return);
        });
        // Checked apart from the comparisons inside, because a QCOMPARE that fails in the lambda
        // returns from the lambda only and the test function carries on.
        QVERIFY(visto);
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ZONAS"));
        QCOMPARE(v.s.Proyecto.CarpetaProyecto, otros);
        // Opening also replaces the last local project, which was PRECI when the dialog came up.
        QCOMPARE(v.s.Proyecto.CodigoLocal, std::string("ZONAS"));
        const fs::path parametros = v.s.Proyecto.Carpetas.CarpetaParametros;
        // The code reaches the disk as well, as a single line ended by CRLF.
        QCOMPARE(prueba::LeeTodo(parametros / "Orvawin_CodigoEncuesta.ini"), std::string("ZONAS\r\n"));
        QVERIFY(v.w.windowTitle().contains(u"ZONAS"_s));
    }

    void abrirSinProyectosLoDiceYCancelarNoCambiaNada() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        const fs::path vacia = v.carpeta.Ruta() / "vacia";
        fs::create_directories(vacia);
        // The folder exists but holds no project, so the dialog opens with an empty list instead
        // of failing on its path.
        v.s.Proyecto.CarpetaLocal = vacia;
        const bool visto = EnDialogo<Form2>(v, "MnuProyectoLocal", [&](Form2* f) {
            QCOMPARE(f->List1->count(), 0);
            Dispara(f, "MnuAbrir");
            // Opening with nothing to open gives the message and leaves the dialog up, so Esc is
            // what ends it and ENCUE stays open.
            QVERIFY(f->isVisible());
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QVERIFY(visto);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("No hay proyectos seleccionados"));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ENCUE"));
    }

    void guardarComoCopiaElProyectoYAbreLaCopia() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        const fs::path destino = v.carpeta.Ruta() / "copias";
        // A project already in the destination gives the dialog's list something to show, and a
        // neighbour that the save must leave alone.
        CopiaComo(destino, "VIEJO", "Un proyecto que ya estaba");
        const bool visto = EnDialogo<frmGuardarProyecto>(v, "MnuProyectoGuardarComo", [&](frmGuardarProyecto* g) {
            QCOMPARE(g->windowTitle(), u"Guardar Proyecto"_s);
            // The destination chosen in the folder tree.
            auto* modelo = qobject_cast<QFileSystemModel*>(g->Dir1->model());
            QVERIFY(modelo);
            // Selecting the folder in the tree drives the rest: Carpeta(), the path in Text2 and
            // the list of projects all have to follow it.
            g->Dir1->setCurrentIndex(modelo->index(QString::fromStdString(destino.string())));
            QCOMPARE(g->Carpeta(), destino);
            QCOMPARE(g->Text2->text(), QString::fromStdString(destino.string()));
            QCOMPARE(Items(g->List1), QStringList{u"VIEJO Un proyecto que ya estaba"_s});
            // Three characters where five are required. The message quotes the code in capitals,
            // ABC, although the box holds it as typed.
            QTest::keyClicks(g->Text1, u"abc"_s);
            Dispara(g, "MnuGuardar");   // too short: the dialog stays
            QVERIFY(g->isVisible());
            // The keys are added to what the refused attempt left in the box, so the code becomes
            // "abcde", five characters, and the second save goes through.
            QTest::keyClicks(g->Text1, u"de"_s);
            Dispara(g, "MnuGuardar");
        });
        QVERIFY(visto);
        // One message in all: the refusal. The save that succeeds says nothing.
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.mensajes[0].texto, std::string("ABC no tiene 5 caracteres"));
        // The files take the code as it was typed, in small letters, unlike the capitals of the
        // message.
        for (const char* n : {"abcdeT.QDX", "abcdeD.QDX", "abcdeR.QDX"}) QVERIFY(fs::exists(destino / n));
        // The first five bytes of "-0 Un proyecto que ya estaba": the neighbour still has its own
        // title line.
        QCOMPARE(prueba::LeeTodo(destino / "VIEJOR.QDX").substr(0, 5), std::string("-0 Un"));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("abcde"));
        QCOMPARE(v.s.Proyecto.CarpetaProyecto, destino);
        // The copy has been opened and its cases counted; it has the three of the fixture.
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);
        QVERIFY(v.w.windowTitle().contains(u"abcde"_s));
    }

    void guardarComoConservaLosNombresFueraDeWindows1252YRehusaLosQueChocan() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        const fs::path origen = v.s.Proyecto.CarpetaProyecto;
        // Greek letters, which Windows-1252 lacks, as the file system writes them.
        prueba::EscribeArchivo(origen / "ENCUE_\xCE\xB1\xCE\xB2.VAR", "alfa beta");
        // As long as the first name, so a conversion that put one mark in place of each letter it
        // lacks would give both files the same name. The different contents show which file ended
        // where.
        prueba::EscribeArchivo(origen / "ENCUE_\xCE\xB3\xCE\xB4.VAR", "gamma delta");
        const fs::path destino = v.carpeta.Ruta() / "copias";
        fs::create_directories(destino);
        // Runs the whole dialog for one code and returns whether it was seen, not whether the
        // project was saved. A refused save also returns true, so callers look at the messages and
        // the disk.
        auto guarda = [&](const QString& codigo) {
            return EnDialogo<frmGuardarProyecto>(v, "MnuProyectoGuardarComo", [&](frmGuardarProyecto* g) {
                auto* modelo = qobject_cast<QFileSystemModel*>(g->Dir1->model());
                QVERIFY(modelo);
                g->Dir1->setCurrentIndex(modelo->index(QString::fromStdString(destino.string())));
                // Empties the box first so that the code typed is its whole text.
                g->Text1->clear();
                QTest::keyClicks(g->Text1, codigo);
                Dispara(g, "MnuGuardar");
                // A refused save keeps the dialog open; Esc closes it so that the call can return.
                if (g->isVisible()) QTest::keyClick(g, Qt::Key_Escape);
            });
        };
        QVERIFY(guarda(u"ABCDE"_s));
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(prueba::LeeTodo(destino / "ABCDE_\xCE\xB1\xCE\xB2.VAR"), std::string("alfa beta"));
        QCOMPARE(prueba::LeeTodo(destino / "ABCDE_\xCE\xB3\xCE\xB4.VAR"), std::string("gamma delta"));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ABCDE"));

        // Two files that would get one name: refused, nothing copied, the project stays.
        prueba::EscribeArchivo(destino / "ABCDE notas.TAB", "una");
        // The first save made ABCDE the current project, in this same folder. A new code replaces
        // the old one and a space after it is dropped, so "ABCDE notas.TAB" and "ABCDEnotas.TAB"
        // would both become "FGHIJnotas.TAB".
        prueba::EscribeArchivo(destino / "ABCDEnotas.TAB", "otra");
        QVERIFY(guarda(u"FGHIJ"_s));
        QCOMPARE(v.ui.UltimoMensaje(), std::string("No se pudo guardar el proyecto\nLos archivos ABCDE notas.TAB y "
                                                   "ABCDEnotas.TAB se copiarían con el mismo nombre FGHIJnotas.TAB\n"
                                                   "No se copió ningún archivo"));
        // Looks at the whole folder, since the clash must be found before the first file is
        // copied: even those whose names do not clash must be absent.
        for (const auto& e : fs::directory_iterator(destino))
            QVERIFY(!e.path().filename().string().starts_with("FGHIJ"));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ABCDE"));
    }

    // The project's folder removed under the program: the save says that it
    // failed and why, and the window keeps its project.
    void guardarComoSinLaCarpetaDelProyectoLoDiceYConservaElProyecto() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        const fs::path origen = v.s.Proyecto.CarpetaProyecto;
        const fs::path destino = v.carpeta.Ruta() / "copias";
        fs::create_directories(destino);
        // Removed while the project is open, so the session still holds a path that no longer
        // leads anywhere.
        fs::remove_all(origen);
        const bool visto = EnDialogo<frmGuardarProyecto>(v, "MnuProyectoGuardarComo", [&](frmGuardarProyecto* g) {
            auto* modelo = qobject_cast<QFileSystemModel*>(g->Dir1->model());
            QVERIFY(modelo);
            g->Dir1->setCurrentIndex(modelo->index(QString::fromStdString(destino.string())));
            g->Text1->clear();
            QTest::keyClicks(g->Text1, u"COPIA"_s);
            Dispara(g, "MnuGuardar");
            if (g->isVisible()) QTest::keyClick(g, Qt::Key_Escape);
        });
        QVERIFY(visto);
        QCOMPARE(v.ui.UltimoMensaje(), "No se pudo guardar el proyecto\nNo existe la carpeta del proyecto " +
                                           TextoDeRuta(origen) + "\nNo se copió ningún archivo");
        // No partial copy is left in the destination.
        QVERIFY(fs::is_empty(destino));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ENCUE"));
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);
        QVERIFY(v.w.windowTitle().contains(u"ENCUE"_s));
    }

    void elMenuProyectoSigueAlBaseDeInicioYNuevoDejaElProyectoVacio() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuProcesoInicio")->trigger();
        auto* inicio = v.w.findChild<QTextEdit*>(u"RText2"_s);
        QVERIFY(inicio && inicio->isVisible());
        inicio->setFocus();
        QTest::keyClicks(inicio, u"BASE STG,user ana,org ACME"_s);
        QMenu* proyecto = v.w.Menu("MnuProyecto");
        // The signal is emitted by hand because the items are enabled or disabled as the menu is
        // about to show; the text typed in the Inicio box has no effect on them until then.
        emit proyecto->aboutToShow();
        QVERIFY(v.w.Accion("MnuProyectoActualizarDatosSTG")->isEnabled());
        QVERIFY(!v.w.Accion("MnuProyectoActualizarDatosORVAweb")->isEnabled());
        // What follows "BASE STG" is kept with its leading comma.
        QCOMPARE(v.s.Ventana.MeSTGbase, std::string(",user ana,org ACME"));
        // The password-bearing parameters appear in no panel.
        for (int i = 1; i <= 4; ++i) QVERIFY(!v.w.Panel(i)->text().contains(u"ana"_s));
        // A statement that the preprocessor refuses is shown with its password masked.
        QTest::keyClicks(inicio, u",pass se'&creto"_s);
        // Cleared so that the count below covers only the second showing of the menu.
        v.ui.mensajes.clear();
        emit proyecto->aboutToShow();
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.mensajes[0].texto,
                 std::string("BASE STG,user ana,org ACME,pass **** : Lista generadora no cerrada"));

        // The answer must be queued before the action runs, because the question about the unsaved
        // text comes up inside it.
        v.ui.respuestas = {Respuesta::Si};   // lose the Inicio changes
        v.w.Accion("MnuProyectoNuevo")->trigger();
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("NUEVO"));
        // A new project has no folder of its own: it stands in the auxiliary folder, which is why
        // a list is written there further on.
        QCOMPARE(v.s.Proyecto.CarpetaProyecto, v.s.Proyecto.Carpetas.CarpetaAuxiliar);
        QCOMPARE(v.s.Ventana.MeSTGbase, std::string());
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoTablas));

        // A project of the window's own folder offers only its own lists.
        prueba::EscribeArchivo(v.s.Proyecto.Carpetas.CarpetaAuxiliar / "NUEVO.TAB", "\tY SEXO");
        // The lists are reached from Navegación, and the new project has just left the window in
        // Tablas.
        v.w.Accion("MnuModuloNavegar")->trigger();
        const bool visto = EnDialogo<frmMostrarListas>(v, "MnuVariablesListas", [&](frmMostrarListas* d) {
            QVERIFY(!d->Drive1->isVisible() && !d->Dir1->isVisible());
            // A list file named by the code alone appears as " Principal"; one with a suffix, such
            // as ENCUE_marcas.TAB, appears by its suffix.
            QCOMPARE(Items(d->List1), QStringList{u" Principal"_s});
            Dispara(d, "MnuSalir");
        });
        QVERIFY(visto);
        QVERIFY(v.s.Proyecto.ListaElegida.empty());
    }

    void listasDeVariablesCargaLaListaElegida() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        const fs::path lista = v.s.Proyecto.CarpetaProyecto / "ENCUE_marcas.TAB";
        // An empty string means that the file was written; otherwise the comparison shows the
        // reason.
        QCOMPARE(GrabaArchivoSintaxis(TextoDeRuta(lista), "Y SEXO\r\nY EDAD"), std::string());
        // The item is offered in mode Navegación, whose list is then built again.
        v.w.Accion("MnuModuloNavegar")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        const bool visto = EnDialogo<frmMostrarListas>(v, "MnuVariablesListas", [&](frmMostrarListas* d) {
            QCOMPARE(d->windowTitle(), u"Listas de variables"_s);
            QCOMPARE(Items(d->List1), QStringList{u" marcas"_s});
            // Gives the message checked at the end and leaves the dialog open, so the clicks that
            // follow still find the list.
            Dispara(d, "MnuCargar");   // nothing selected yet
            const QRect r = d->List1->visualItemRect(d->List1->item(0));
            // The click selects the item and the double click loads it. Both go to the viewport,
            // because visualItemRect gives its coordinates.
            QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
        });
        QVERIFY(visto);
        // Still the last message, so loading the list afterwards raised no box of its own.
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Seleccione un lista"));
        QCOMPARE(v.s.Proyecto.ListaElegida, lista);
        auto* caja = v.w.findChild<QPlainTextEdit*>(u"Text1"_s);
        // The file was saved with CRLF, while toPlainText separates lines with a single newline.
        QCOMPARE(caja->toPlainText(), u"Y SEXO\nY EDAD"_s);
        QCOMPARE(v.s.Ventana.ArchivoSintaxis[1], TextoDeRuta(lista));
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        bool edad = false;
        // The loaded lines must have reached the navigation list too, where "Y EDAD" stands as the
        // command "YN EDAD".
        for (const FilaNavegacion& f : v.s.Tablas.Navegacion) edad = edad || f.Comando == "YN EDAD";
        QVERIFY(edad);
    }

    void listasConNombresQueWindows1252NoEscribe() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        // Two lists named in Greek letters: each under its own name, and the one clicked loads.
        const QString ab = u"αβ"_s, gd = u"γδ"_s;
        const fs::path carpeta = v.s.Proyecto.CarpetaProyecto;
        prueba::EscribeArchivo(carpeta / DeQRuta(u"ENCUE_"_s + ab + u".TAB"_s), "Y SEXO");
        const fs::path gamma = carpeta / DeQRuta(u"ENCUE_"_s + gd + u".TAB"_s);
        prueba::EscribeArchivo(gamma, "Y EDAD");
        v.w.Accion("MnuModuloNavegar")->trigger();
        const bool visto = EnDialogo<frmMostrarListas>(v, "MnuVariablesListas", [&](frmMostrarListas* d) {
            // A comparison that fails below leaves the lambda at once; the guard closes the dialog
            // on that path too, which would otherwise stay open and hold up the test.
            const auto cierra = qScopeGuard([d] { d->reject(); });
            QCOMPARE(Items(d->List1), (QStringList{u" "_s + ab, u" "_s + gd}));
            // The second item is used because a lookup by a name with its letters lost could stop
            // at the first file and still seem right.
            const QRect r = d->List1->visualItemRect(d->List1->item(1));
            QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
        });
        QVERIFY(visto);
        QCOMPARE(v.s.Proyecto.ListaElegida, gamma);
        QCOMPARE(v.w.findChild<QPlainTextEdit*>(u"Text1"_s)->toPlainText(), u"Y EDAD"_s);
    }

    // A list named in Greek letters beside one named "ENCUE_??.TAB" as written:
    // the box that says another editor wrote it and status panel 2 name it by its
    // own name, so that the user cannot take it for the other.
    void unNombreQueWindows1252NoEscribeEnElAvisoYElPanel() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        const fs::path carpeta = v.s.Proyecto.CarpetaProyecto;
        const QString nombre = u"ENCUE_αβ.TAB"_s;
        // The second file has real question marks in its name, the very text that the Greek name
        // would become if each letter were replaced by one. Windows does not allow such a file
        // name, so the test needs a file system that does.
        const fs::path griega = carpeta / DeQRuta(nombre), literal = carpeta / "ENCUE_??.TAB";
        // Written by another editor: no integrity header.
        prueba::EscribeArchivo(griega, "Y SEXO");
        prueba::EscribeArchivo(literal, "Y EDAD");
        v.w.Accion("MnuModuloNavegar")->trigger();
        const bool visto = EnDialogo<frmMostrarListas>(v, "MnuVariablesListas", [&](frmMostrarListas* d) {
            const auto cierra = qScopeGuard([d] { d->reject(); });
            // Found by its text and not by row, so the test does not depend on how the two names
            // are sorted.
            const QList<QListWidgetItem*> items = d->List1->findItems(u" αβ"_s, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            const QRect r = d->List1->visualItemRect(items[0]);
            QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
        });
        QVERIFY(visto);
        QCOMPARE(v.s.Proyecto.ListaElegida, griega);
        const std::string aviso = " fue modificado con un editor externo, guárdelo antes de salir de ORVA";
        QVERIFY2(v.ui.UltimoMensaje().ends_with(aviso), v.ui.UltimoMensaje().c_str());
        // Takes the fixed ending off the message, which leaves just the file as the box names it.
        const std::string nombrado = v.ui.UltimoMensaje().substr(0, v.ui.UltimoMensaje().size() - aviso.size());
        // The name shown must lead back to the Greek file exactly; resembling it is not enough.
        QCOMPARE(RutaDeTextoExacto(nombrado), griega);
        QVERIFY(nombrado != TextoDeRuta(literal));
        // Back in Tablas, the box's file in status panel 2, the literal one nowhere.
        v.w.Accion("MnuModuloNavegar")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoTablas));
        QLabel* panel = v.w.Panel(2);
        QVERIFY2(panel->text().contains(nombre), qPrintable(panel->text()));
        QCOMPARE(panel->toolTip(), QRuta(griega));
    }

    void abrirUnProyectoPoneElDivisorEnLaMitadDeLaVentana() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        // A window wider than the one the program assumes before it is shown.
        v.w.showNormal();
        v.w.setGeometry(0, 0, 1400, 700);
        // Makes sure the window system granted the width, since the measure at the end is taken
        // against it.
        QCOMPARE(v.w.width(), 1400);
        const fs::path otros = v.carpeta.Ruta() / "otros";
        CopiaComo(otros, "MARCA", "Marcas de cerveza");
        v.s.Proyecto.CarpetaLocal = otros;
        v.s.Proyecto.CodigoLocal = "MARCA";
        const bool visto = EnDialogo<Form2>(v, "MnuProyectoLocal", [&](Form2* f) {
            f->List1->setFocus();
            QTest::keyClick(f->List1, Qt::Key_Return);
        });
        QVERIFY(visto);
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("MARCA"));
        // The table grid fills the left pane, which ends at the middle of the window.
        const QRect tabla = v.w.Grilla(3)->geometry();
        QVERIFY(v.w.Grilla(3)->isVisible());
        // Within a twentieth of the width: at 1400 the middle is 700 and the margin 70, so the
        // grid's right edge must lie between 630 and 770.
        QVERIFY2(qAbs(tabla.right() - v.w.width() / 2) < v.w.width() / 20,
                 qPrintable(QString::number(tabla.right()) + u" / "_s + QString::number(v.w.width())));
    }

    void lasVersionesDeUtilitarios() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        // Cambiar versión: a version of two components is refused; a later one is written to the header.
        v.ui.textos = {"6.12", "7.0.0"};
        // Takes the first scripted answer, "6.12"; the second run of the same action takes
        // "7.0.0".
        v.w.Accion("MNuOpcionesUtilCambiarVersion")->trigger();
        QCOMPARE(v.ui.preguntasTexto, std::vector<std::string>{"Grabar versión"});
        // The box proposes the project's present version, so the refusal of "6.12" is not for lack
        // of a value.
        QCOMPARE(v.ui.defectosTexto, std::vector<std::string>{"6.12.48"});
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Versión no permitida"));
        v.w.Accion("MNuOpcionesUtilCambiarVersion")->trigger();
        QCOMPARE(v.s.Proyecto.VersionProyecto, std::string("7.0.0"));
        const std::string cabecera = prueba::LeeTodo(v.s.Proyecto.CarpetaProyecto / "ENCUET.QDX");
        QCOMPARE(cabecera.substr(145, 30), std::string("Versión 7.0.0") + std::string(17, ' '));

        // Mostrar versión: the two stamps of the open.
        v.w.Accion("MNuOpcionesUtilMostrarVersion")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), "Versión datos: " + std::to_string(v.s.Proyecto.SelloDatos) +
                                           "\nVersión estructura: " + std::to_string(v.s.Proyecto.SelloEstructura));
        // The message is compared with these same fields, so it would also match if the open had
        // left them at zero; this rules that out for the data.
        QVERIFY(v.s.Proyecto.SelloDatos > 0);
    }
};

// Registers the class under "proyecto_test", taken from this file's name without folder or
// extension, which is the first argument that selects it. Renaming the file therefore changes that
// argument.
ORVA_PRUEBA_DE_VENTANAS(ProyectoTest)
#include "proyecto_test.moc"
