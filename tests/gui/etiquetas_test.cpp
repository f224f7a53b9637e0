// The table builder's windows over the project ENCUE: the labels viewer from
// MÓDULO > Mostrar Estructura (search, Col<>Nom, jumps), the additional-variable
// files from Elementos > Variable Adicional, and the properties panel.
#include <QtTest/QtTest>

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include "builder/carga_eje.h"
#include "builder/frmMostrarEtiquetas.h"
#include "builder/frmTablaPropiedades.h"
#include "builder/variable_adicional.h"
#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "builder/frmMostrarVariables.h"
#include "sesion/sesion.h"
#include "dialogos_prueba.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

using prueba::Dispara;
using prueba::EnDialogo;
using prueba::Items;

// The slots share no session: each builds its own VentanaConProyecto, with a project folder, a
// main window and a scripted user. A slot queues the user's replies in v.ui (textos, respuestas),
// then triggers a menu action or sends keys and mouse events, and afterwards reads the result from
// the widgets, the session v.s, the files on disk and the messages v.ui collected. Within a slot
// the steps build on one another, so moving one changes what the later checks see.
class EtiquetasTest : public QObject {
    Q_OBJECT
private slots:
    void elVisorBuscaYSalta() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        QVERIFY(v.w.isMaximized());
        v.w.Accion("MnuModuloMostrarEstructura")->trigger();
        frmMostrarEtiquetas* e = v.w.findChild<frmMostrarEtiquetas*>();
        QVERIFY(e && e->isVisible());
        // The viewer covers exactly the area of grid 3, so a change to that grid's layout moves
        // the viewer too.
        QCOMPARE(e->geometry(), v.w.Grilla(3)->geometry());
        QVERIFY(e->List1->count() >= 3);
        QCOMPARE(e->List1->item(2)->text(), u"\"P5     Marcas conocidas"_s);

        // Ctrl+B in the list: the line of the text found, and its description.
        e->List1->setFocus();
        // The reply has to be queued before the key, because the search asks for its text while
        // the key event is still being handled.
        v.ui.textos = {"marcas"};
        QTest::keyClick(e->List1, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(v.ui.preguntasTexto.back(), std::string("Buscar"));
        QCOMPARE(e->List1->currentRow(), 2);
        // Columna holds the variable's first column, not its row: row 2 is the variable whose
        // description lists columns 4 5 6, so 4 is expected.
        QCOMPARE(e->Columna, int16_t(4));
        QVERIFY(e->RText1->toPlainText().contains(u" Lis: (3) 4 5 6"_s));
        // Seguir goes on below and does not wrap.
        QTest::keyClick(e->List1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Palabra no encontrada"));
        // A search that finds nothing leaves the selected row where it was.
        QCOMPARE(e->List1->currentRow(), 2);

        // In the description the search selects the text.
        e->RText1->setFocus();
        // Typed in lower case and found as "Tres": the search ignores case, and the selection
        // keeps the spelling of the description.
        v.ui.textos = {"tres"};
        Dispara(e, "MnuBuscarComenzar");
        QCOMPARE(e->RText1->textCursor().selectedText(), u"Tres"_s);

        // Col<>Nom: column numbers, the same variable selected.
        Dispara(e, "MnuColNom");
        QCOMPARE(e->List1->item(0)->text(), u"     1  Sexo"_s);
        // Only the labels change. Losing the row here would leave the description showing one
        // variable and the list another.
        QCOMPARE(e->List1->currentRow(), 2);
        // A click describes another variable.
        const QRect r = e->List1->visualItemRect(e->List1->item(0));
        // Item views take mouse events on their viewport, and visualItemRect gives coordinates of
        // that viewport, so the click goes there and not to List1 itself.
        QTest::mouseClick(e->List1->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(e->Columna, int16_t(1));
        QVERIFY(e->RText1->toPlainText().contains(u" 2 Mujer"_s));

        // Visor: the description in the text viewer.
        Dispara(e, "MnuVisor");
        // Visor.txt is written in the work folder with CRLF line ends, and holds the variable just
        // clicked, that of column 1.
        const std::string visor = prueba::LeeTodo(v.s.Proyecto.Carpetas.CarpetaTrabajo / "Visor.txt");
        QVERIFY(visor.find(" 2 Mujer\r\n") != std::string::npos);

        // F7: the data editor at the variable; the viewer steps aside.
        e->List1->setFocus();
        QTest::keyClick(e->List1, Qt::Key_F7);
        QVERIFY(!e->isVisible());
        QCOMPARE(v.s.Datos.MePadre, int16_t(2));
        // The jump carries the column of the clicked variable: 1, where the earlier search had
        // left 4.
        QCOMPARE(v.s.Datos.ColumnaActual, 1);

        // F6: the structure editor at the variable, opened over the viewer.
        v.w.show();
        e->show();
        e->List1->setFocus();
        QTest::keyClick(e->List1, Qt::Key_F6);
        QVERIFY(!e->isVisible());
        QCOMPARE(v.s.EditorEstructura.MePadre, int16_t(4));
        // The search key is the column number, a byte 1 as separator, and that column's title. The
        // literal ends right after \x01 because a hex escape would take in any hex digits that
        // followed it.
        QCOMPARE(v.s.EditorEstructura.MeBuscar, "1\x01" + v.s.Proyecto.Estructura.TituloColumna[1]);

        // Cerrar hides it; not maximised, the command refuses.
        v.w.show();
        e->show();
        Dispara(e, "MnuCerrar");
        QVERIFY(!e->isVisible());
        // Leaving the maximised state is what makes the command refuse. The viewer was closed just
        // before, so finding it still hidden proves that the refused command did not show it.
        v.w.showNormal();
        v.w.Accion("MnuModuloMostrarEstructura")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Opción disponible sólo con ventana maximizada"));
        QVERIFY(!e->isVisible());
    }

    void elVisorTieneSusTeclasYBuscaDesdeElCursor() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        // Qt matches menu shortcuts against the active window. Without one, the check below that
        // Abrir never ran would pass without proving anything.
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        v.w.Accion("MnuModuloMostrarEstructura")->trigger();
        frmMostrarEtiquetas* e = v.w.findChild<frmMostrarEtiquetas*>();
        QVERIFY(e && e->isVisible());
        const QRect r = e->List1->visualItemRect(e->List1->item(0));
        QTest::mouseClick(e->List1->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(e->Columna, int16_t(1));

        // Ctrl+A and Ctrl+C act on the description: Archivo > Abrir does not run.
        QAction* abrir = v.w.Accion("MnuArchivoAbrir");
        // A disabled action would not emit triggered either, so the count of 0 further down has a
        // meaning only if Abrir is enabled here.
        QVERIFY(abrir->isEnabled());
        QSignalSpy abiertos(abrir, &QAction::triggered);
        e->RText1->setFocus();
        const QString texto = e->RText1->toPlainText();
        QTest::keyClick(e->RText1, Qt::Key_A, Qt::ControlModifier);
        // The selection is measured by positions because selectedText gives paragraph breaks as
        // U+2029, while toPlainText gives them as newlines. Both count one unit per break, so a
        // full selection is as long as texto.
        QCOMPARE(e->RText1->textCursor().selectionEnd() - e->RText1->textCursor().selectionStart(),
                 static_cast<int>(texto.size()));
        // Emptied first, so that text left over from an earlier copy cannot satisfy the
        // comparison.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(e->RText1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), texto);
        QCOMPARE(abiertos.count(), 0);
        QVERIFY(v.ui.selectores.empty());

        // Comenzar from the caret, the start of the selection: at the text's start
        // the first match; Seguir one character further; Comenzar again the same.
        QTest::keyClick(e->RText1, Qt::Key_Home, Qt::ControlModifier);
        // The expected positions are worked out from the text itself. Two matches are required,
        // since with a single one Seguir could not be told from a repeated Comenzar.
        const int primera = static_cast<int>(texto.indexOf(u"o"_s, 0, Qt::CaseInsensitive));
        const int segunda = static_cast<int>(texto.indexOf(u"o"_s, primera + 1, Qt::CaseInsensitive));
        QVERIFY(primera >= 0 && segunda > primera);
        v.ui.textos = {"o"};
        QTest::keyClick(e->RText1, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(e->RText1->textCursor().selectionStart(), primera);
        QTest::keyClick(e->RText1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(e->RText1->textCursor().selectionStart(), segunda);
        v.ui.textos = {"o"};
        QTest::keyClick(e->RText1, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(e->RText1->textCursor().selectionStart(), segunda);
        // Only one character is selected, in the case it has in the text, which may differ from
        // the "o" typed.
        QCOMPARE(e->RText1->textCursor().selectedText(), texto.mid(segunda, 1));
    }

    // The first dialog saves, renames and loads; the second deletes. Both work on files named
    // project code, underscore, variable name and the extension VAR, and the last check is made on
    // the disk.
    void variablesAdicionalesGuardaYCarga() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        const fs::path carpeta = v.carpeta.Ruta() / "adicionales";
        fs::create_directories(carpeta);
        // The prefix and the extension match in any case, so this file is listed as "edad". The
        // next one carries another prefix and must not appear.
        prueba::EscribeArchivo(carpeta / "encue_edad.var", "");
        prueba::EscribeArchivo(carpeta / "OTROS_Otra.VAR", "");
        // The dialog lists the folder in CarpetaLocal, so this has to be set before it is opened.
        v.s.Proyecto.CarpetaLocal = carpeta;
        v.w.Accion("MnuModuloNavegar")->trigger();
        // An axis is loaded beforehand; the dialog is then given nothing but a name and still has
        // a variable to write.
        CargaEje(v.s, "YN SEXO", "F");
        QCOMPARE(v.s.MensajeError, std::string());

        // The lambda runs while the modal dialog is open, and visto tells whether the dialog
        // appeared. A QCOMPARE that fails inside returns from the lambda only, not from the test.
        bool visto = EnDialogo<frmMostrarVariables>(v, "MnuElementosAdicional", [&](frmMostrarVariables* d) {
            QCOMPARE(d->windowTitle(), u"Variables Adicionales"_s);
            QCOMPARE(d->Text1->text(), u"Nueva"_s);
            QCOMPARE(Items(d->List1), QStringList{u"edad"_s});
            d->Text1->setText(u"a/b"_s);
            Dispara(d, "MnuGuardar");
            QCOMPARE(v.ui.UltimoMensaje(), std::string("El nombre tiene caracteres no válidos"));
            // The spaces around the name are trimmed: the list, the file and the later label all
            // show "Sexo neto".
            d->Text1->setText(u" Sexo neto "_s);
            Dispara(d, "MnuGuardar");
            QCOMPARE(Items(d->List1), (QStringList{u"edad"_s, u"Sexo neto"_s}));
            // The name exists: No keeps the file.
            v.ui.respuestas = {Respuesta::No};
            // "EDAD" clashes with "edad", as names are compared without regard to case. The file
            // was created empty, so finding it empty after the No proves that nothing was written.
            d->Text1->setText(u"EDAD"_s);
            Dispara(d, "MnuGuardar");
            QCOMPARE(v.ui.UltimoMensaje(), std::string("Existe una variable con ese nombre\n¿ Desea reemplazarla ?\n"));
            QCOMPARE(prueba::LeeTodo(carpeta / "encue_edad.var"), std::string());
            // Nombre to a name that exists, then to a free one.
            const QRect r = d->List1->visualItemRect(d->List1->item(0));
            // Nombre renames the selected variable, so a row has to be clicked first; the click
            // also copies its name into Text1.
            QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(d->Text1->text(), u"edad"_s);
            d->Text1->setText(u"sexo NETO"_s);
            Dispara(d, "MnuNombre");
            QCOMPARE(v.ui.UltimoMensaje(), std::string("Ya existe una variable\nsexo NETO"));
            d->Text1->setText(u"Edades"_s);
            Dispara(d, "MnuNombre");
            QCOMPARE(Items(d->List1), (QStringList{u"Edades"_s, u"Sexo neto"_s}));
            // Loading closes the dialog by itself, which is why no reject follows here, unlike in
            // the second dialog.
            Dispara(d, "MnuCargar");
        });
        QVERIFY(visto);
        QVERIFY(fs::exists(carpeta / "ENCUE_Sexo neto.VAR"));
        const auto& filas = v.s.Tablas.Navegacion;
        // This also protects the size() - 2 below, which is unsigned and would wrap round in a
        // list of fewer than two rows.
        QVERIFY(filas.size() >= 5);
        QCOMPARE(filas[filas.size() - 2].Etiqueta, std::string(" Sexo neto"));
        // The row's command carries the full path of the file, so the variable can be opened later
        // without the dialog.
        QCOMPARE(filas[filas.size() - 2].Comando, "Y@VAR" + TextoDeRuta(carpeta / "ENCUE_Sexo neto.VAR"));
        QTableWidget* fg5 = v.w.Grilla(5);
        QCOMPARE(fg5->item(fg5->rowCount() - 2, 0)->text(), u" Sexo neto"_s);

        // Eliminar asks first; Cancelar keeps it, Aceptar deletes it.
        visto = EnDialogo<frmMostrarVariables>(v, "MnuElementosAdicional", [&](frmMostrarVariables* d) {
            QCOMPARE(d->Text1->text(), u"Nueva"_s);
            // Nothing is selected in a newly opened dialog, so Eliminar only asks for a selection
            // and uses up no reply.
            Dispara(d, "MnuEliminar");
            QCOMPARE(v.ui.UltimoMensaje(), std::string("Seleccione la variable que desea eliminar"));
            const QRect r = d->List1->visualItemRect(d->List1->item(1));
            QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, r.center());
            // The replies are taken in order, one for each Eliminar: the first leaves both
            // variables listed, the second removes the selected one.
            v.ui.respuestas = {Respuesta::Cancelar, Respuesta::Aceptar};
            Dispara(d, "MnuEliminar");
            QCOMPARE(v.ui.UltimoMensaje(), std::string("La variable\n\nSexo neto\n\nserá eliminada"));
            QCOMPARE(d->List1->count(), 2);
            Dispara(d, "MnuEliminar");
            QCOMPARE(Items(d->List1), QStringList{u"Edades"_s});
            // Eliminar leaves the dialog open, so the test has to close it for the menu action to
            // return.
            d->reject();
        });
        QVERIFY(visto);
        QVERIFY(!fs::exists(carpeta / "ENCUE_Sexo neto.VAR"));
    }

    void variablesConNombresQueWindows1252NoEscribe() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        // Two variables of the project beside it, named in Greek letters.
        const QString ab = u"αβ"_s, gd = u"γδ"_s;
        const fs::path carpeta = v.s.Proyecto.CarpetaProyecto;
        v.s.Proyecto.CarpetaLocal = carpeta;
        // One character per case. With 3 cases base is "111", and the category's row below is
        // "100", the first case alone. The project needs at least one case, or base.size() - 1
        // would wrap round.
        const std::string base(static_cast<size_t>(v.s.Proyecto.NumCasos), '1');
        for (const auto& [archivo, etiqueta] : {std::pair{u"ENCUE_"_s + ab + u".VAR"_s, "Alfa"}, std::pair{u"encue_"_s + gd + u".var"_s, "Gamma"}}) {
            DatosEje eje;
            eje.Peje = ",o 0,im 0";
            // Position 0 is left empty in the three lists and the rows start at 1: TOTAL is row 1
            // and the label row 2, the one read back at the end as Neje[2].
            eje.Neje = {"", "TOTAL", etiqueta};
            eje.Feje = {"", "+", "1"};
            eje.Meje = std::vector<std::string>{"", base, "1" + std::string(base.size() - 1, '0')};
            QCOMPARE(GrabaVariableAdicional(carpeta / DeQRuta(archivo), eje), std::string());
        }
        v.w.Accion("MnuModuloNavegar")->trigger();

        // Listed by their own names, in the dialog and in the navigation list.
        const bool visto = EnDialogo<frmMostrarVariables>(v, "MnuElementosAdicional", [&](frmMostrarVariables* d) {
            // A failed check leaves no modal dialog open behind it.
            const auto cierra = qScopeGuard([d] { d->reject(); });
            QCOMPARE(Items(d->List1), (QStringList{ab, gd}));
            QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, d->List1->visualItemRect(d->List1->item(1)).center());
            QCOMPARE(d->Text1->text(), gd);
            // Only the second name was clicked, yet both variables are expected in the navigation
            // list afterwards: Cargar brings in the whole list, not just the selection.
            Dispara(d, "MnuCargar");
        });
        QVERIFY(visto);
        QTableWidget* fg5 = v.w.Grilla(5);
        QStringList filas;
        // A cell that was never filled has no item. An empty string takes its place so that
        // positions in filas stay equal to grid rows.
        for (int r = 0; r < fg5->rowCount(); ++r) filas << (fg5->item(r, 0) ? fg5->item(r, 0)->text() : QString());
        const int alfa = static_cast<int>(filas.indexOf(u" "_s + ab)), gamma = static_cast<int>(filas.indexOf(u" "_s + gd));
        QVERIFY2(alfa > 0 && gamma == alfa + 1, qPrintable(filas.join(u'|')));

        // A double click opens the one clicked into Y; Variables > Eje X the other into X.
        v.ui.mensajes.clear();
        const QPoint g = fg5->visualItemRect(fg5->item(gamma, 0)).center();
        QTest::mouseClick(fg5->viewport(), Qt::LeftButton, {}, g);
        QTest::mouseDClick(fg5->viewport(), Qt::LeftButton, {}, g);
        QCOMPARE(v.ui.UltimoMensaje(), std::string());
        // The label comes from inside the file, so it shows which file was opened, independently
        // of its Greek name.
        QCOMPARE(v.s.Constructor.EjeY.Neje[2], std::string("Gamma"));
        QTest::mouseClick(fg5->viewport(), Qt::LeftButton, {}, fg5->visualItemRect(fg5->item(alfa, 0)).center());
        v.w.Accion("MnuVariablesEjeX")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string());
        QCOMPARE(v.s.Constructor.EjeX.Neje[2], std::string("Alfa"));
    }

    void elPanelDePropiedadesAplica() {
        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        // Emptied first because applying adds to this string, and the whole of it is compared
        // below.
        v.s.Tablas.PropiedadesTabla.clear();
        v.w.Accion("MnuTablaConfigurarPanel")->trigger();
        auto* p = v.w.findChild<frmTablaPropiedades*>();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->windowTitle(), u"Propiedades de la tabla"_s);
        QCOMPARE(p->List_Test->count(), 6);
        // Absolutos and Horizontales, Media, no test, 1 and 2 decimals, Creciente.
        p->List_AVH->clearSelection();
        p->List_AVH->item(0)->setSelected(true);
        p->List_AVH->item(2)->setSelected(true);
        p->List_Media->clearSelection();
        p->List_Media->item(1)->setSelected(true);
        p->List_Test->setCurrentRow(0);
        p->List_DecPor->setCurrentRow(1);
        p->List_DecMed->setCurrentRow(2);
        p->List_Orden->setCurrentRow(2);
        QTest::mouseClick(p->BotAplicar, Qt::LeftButton);
        // The multiple-choice lists give item number plus one: Absolutos and Horizontales, items 0
        // and 2, make "avh 13", and Media's item 1 makes "bmd 2". Test and the decimals give the
        // row itself. The Orden choice adds no entry here.
        QCOMPARE(v.s.Tablas.PropiedadesTabla, std::string(",decm 2,decp 1,test 0,bmd 2,avh 13"));
        QVERIFY(p->isVisible());
        QTest::mouseClick(p->BotAbsolutos, Qt::LeftButton);
        // New entries go in front of the earlier ones, so only the start is compared. The
        // twentieth character is the comma after "avh 1", which tells it from the older "avh 13".
        QCOMPARE(v.s.Tablas.PropiedadesTabla.substr(0, 20), std::string(",bmd 2,test 0,avh 1,"));
        // This button also closes the panel. The check is repeated while events are processed, so
        // a deferred deletion has time to happen.
        QTRY_VERIFY(!v.w.findChild<frmTablaPropiedades*>());

        // The menu's Configurar items and X<>Y.
        v.w.Accion("MnuTablaConfigurarPredeterminadas")->trigger();
        QCOMPARE(v.s.Tablas.PropiedadesTabla, std::string());
        QAction* resaltar = v.w.Accion("MnuTablaConfigurarResaltar");
        resaltar->trigger();
        QVERIFY(resaltar->isChecked());
        QCOMPARE(v.s.Tablas.PropiedadesTabla, std::string(",md 13434879"));
        resaltar->trigger();
        QVERIFY(!resaltar->isChecked());
        // Switching off removes nothing: it puts "md 0" in front of the older entry. The unchecked
        // action shows that the first entry of a name is the one that counts.
        QCOMPARE(v.s.Tablas.PropiedadesTabla, std::string(",md 0,md 13434879"));
    }
};

// The class is declared in a .cpp file, so the moc output included below has to be compiled with
// it; without that, its meta-object would be undefined at link time.
ORVA_PRUEBA_DE_VENTANAS(EtiquetasTest)
#include "etiquetas_test.moc"
