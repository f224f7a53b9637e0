// The structure editor driven as a user does: MÓDULO > Editar Estructura opens
// it over the main window, Buscar finds words, Esc leaves asking about unsaved
// changes, Generar (F1) saves and compiles, and the data editor's F6 opens it too.
#include <QtTest/QtTest>

#include <QAction>
#include <QTextEdit>
#include <algorithm>

#include "comun/prueba.h"
#include "dataeditor/frmDatos.h"
#include "widgets/qt_editor.h"
#include "mainwindow/form1.h"
#include "platform/finales_linea.h"
#include "platform/qt_texto.h"
#include "project/estructura_anterior.h"
#include "sesion/sesion.h"
#include "structure_editor/frmNombres.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

struct VentanaEstructura : prueba::VentanaConProyecto<> {
    fs::path Estructura() const { return s.Proyecto.CarpetaProyecto / "ENCUER.QDX"; }
    // Opens the editor from the menu; the editor, active.
    frmNombres* Abre() {
        w.Accion("MnuModuloEditarEstructura")->trigger();
        frmNombres* e = frmNombres::Instancia(s, &w);
        e->activateWindow();
        if (!QTest::qWaitForWindowActive(e)) return nullptr;
        e->RText1()->setFocus();
        return e;
    }
};

void TeclaEstructura(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) { QTest::keyClick(w, k, m); }

} // namespace

class EstructuraTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void abreBuscaYSaleConYSinGrabar() {
        VentanaEstructura v;
        QVERIFY(v.cargada);
        v.w.show();
        const std::string original = prueba::LeeTodo(v.Estructura());
        frmNombres* e = v.Abre();
        QVERIFY(e);
        QVERIFY(e->isVisible());
        QVERIFY(!v.w.isVisible());
        QCOMPARE(e->Texto(), original);
        QCOMPARE(e->Accion("MnuEstructuraSalir")->text(), u"Salir   [ESC]"_s);

        // Desde posición actual finds from the caret; Siguiente walks on.
        v.ui.textos = {"nom"};
        TeclaEstructura(e->RText1(), Qt::Key_B);
        QCOMPARE(v.ui.preguntasTexto.back(), std::string("Buscar"));
        const long primera = static_cast<long>(original.find("NOM"));
        QCOMPARE(e->SelStart(), primera);
        TeclaEstructura(e->RText1(), Qt::Key_S);
        QCOMPARE(e->SelStart(), static_cast<long>(original.find("NOM", primera + 1)));
        v.ui.textos = {"no existe"};
        TeclaEstructura(e->RText1(), Qt::Key_B);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("PALABRA NO ENCONTRADA"));
        v.ui.cancelaciones = {true};
        TeclaEstructura(e->RText1(), Qt::Key_B);
        TeclaEstructura(e->RText1(), Qt::Key_S);
        QCOMPARE(v.ui.UltimoMensaje(), std::string("NO HAY NADA QUE BUSCAR"));

        // Unchanged: Esc leaves without a question and the main window comes back.
        const size_t mensajes = v.ui.mensajes.size();
        TeclaEstructura(e->RText1(), Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!e->isVisible());
        QVERIFY(v.w.isVisible());
        QCOMPARE(v.ui.mensajes.size(), mensajes);

        // Changed, answered No: left, nothing saved; the next opening shows the file.
        e = v.Abre();
        QVERIFY(e);
        QTest::keyClicks(e->RText1(), u"xyz"_s);
        v.ui.respuestas = {Respuesta::No};
        TeclaEstructura(e->RText1(), Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(v.ui.UltimoMensaje().starts_with("¿Guarda cambios en "));
        QVERIFY(v.ui.UltimoMensaje().ends_with("ENCUER.QDX ?"));
        QVERIFY(!e->isVisible());
        QCOMPARE(prueba::LeeTodo(v.Estructura()), original);
        e = v.Abre();
        QVERIFY(e);
        QCOMPARE(e->Texto(), original);

        // Changed, answered Yes: saved and compiled as Generar does, and left.
        QTest::keyClick(e->RText1(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(e->RText1(), Qt::Key_Return);
        QTest::keyClicks(e->RText1(), u"-20 Nueva"_s);
        QTest::keyClick(e->RText1(), Qt::Key_Return);
        v.ui.respuestas = {Respuesta::Si};
        TeclaEstructura(e->RText1(), Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!e->isVisible());
        QVERIFY(v.w.isVisible());
        QVERIFY(prueba::LeeTodo(v.Estructura()).ends_with("\r\n-20 Nueva\r\n"));
        QCOMPARE(v.s.Proyecto.Estructura.TituloColumna[20], std::string("Nueva"));
    }

    // A structure text holds any byte (a no-break blank pasted from a word
    // processor, a lone CR or LF, the bytes Windows-1252 leaves undefined): the
    // editor opened with F6 and left with Esc, nothing typed, asks nothing and
    // writes nothing; Generar with nothing typed writes the same bytes (each TAB
    // a blank, as the editor shows it); what is typed leaves the rest as it was.
    // The viewer (Visor) shows and finds the same bytes.
    void cadaByteVuelveComoEstaba() {
        VentanaEstructura v;
        QVERIFY(v.cargada);
        v.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        std::string todos;
        for (int c = 0; c < 256; ++c) todos.push_back(static_cast<char>(c));
        const std::string texto = prueba::LeeTodo(v.Estructura()) + "-11 Marca\r\n1\xA0" "Coca\r\n¡" + todos +
                                  "\r\nA\nB\rC\r\r\nD\n\r\xA0";
        prueba::EscribeArchivo(v.Estructura(), texto);
        std::string mostrado = texto;
        std::replace(mostrado.begin(), mostrado.end(), '\t', ' ');
        // MÓDULO > Editar Estructura by its key; the editor, with the keys.
        const auto activa = [](QWidget* w) {
            w->activateWindow();
            return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 60000);
        };
        const auto abre = [&]() -> frmNombres* {
            if (!activa(&v.w)) return nullptr;
            QTest::keyClick(&v.w, Qt::Key_F6);
            frmNombres* e = frmNombres::Instancia(v.s, &v.w);
            if (!e->isVisible() || !activa(e)) return nullptr;
            e->RText1()->setFocus();
            return e;
        };

        frmNombres* e = abre();
        QVERIFY(e);
        QCOMPARE(e->Texto(), mostrado);
        const size_t vistos = v.ui.mensajes.size();
        TeclaEstructura(e->RText1(), Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!e->isVisible());
        QCOMPARE(v.ui.mensajes.size(), vistos);
        QVERIFY(prueba::LeeTodo(v.Estructura()) == texto);

        e = abre();
        QVERIFY(e);
        // Codes 1 to 5 are the preprocessor's own: the text is saved, then refused.
        TeclaEstructura(e->RText1(), Qt::Key_F1, Qt::NoModifier);
        QVERIFY(prueba::LeeTodo(v.Estructura()) == mostrado);

        // A line typed at the end: every byte before it stays.
        QTest::keyClick(e->RText1(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(e->RText1(), Qt::Key_Return);
        QTest::keyClicks(e->RText1(), u"-20 Nueva"_s);
        QCOMPARE(e->SelStart(), static_cast<long>(mostrado.size() + 11));
        TeclaEstructura(e->RText1(), Qt::Key_F1, Qt::NoModifier);
        const std::string escrito = mostrado + "\r\n-20 Nueva";
        QVERIFY(prueba::LeeTodo(v.Estructura()) == escrito);

        e->Accion("MnuUtilVentana")->trigger();
        frmEditor* visor = frmEditor::Abierto(v.s);
        QVERIFY(visor);
        QVERIFY(visor->Texto() == escrito + "\r\n");
        QCOMPARE(visor->Busca("1\xA0" "Coca", 0), static_cast<long>(ALf(escrito).find("1\xA0" "Coca")));
    }

    void generarConErrorSigueEnElEditor() {
        VentanaEstructura v;
        QVERIFY(v.cargada);
        v.w.show();
        const std::string original = prueba::LeeTodo(v.Estructura());
        frmNombres* e = v.Abre();
        QVERIFY(e);
        // Paths as this system writes them, in the caption and in the question.
        const QString carpeta = QString::fromStdString(v.s.Proyecto.CarpetaProyecto.string());
        QCOMPARE(e->windowTitle(), carpeta + u"/ENCUE Encuesta de prueba"_s);

        // A text that does not compile: told, saved, and the editor stays with the structure as it was.
        QTest::keyClick(e->RText1(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(e->RText1(), u"-20 Don't know"_s);
        QTest::keyClick(e->RText1(), Qt::Key_Return);
        TeclaEstructura(e->RText1(), Qt::Key_F1, Qt::NoModifier);
        QVERIFY2(v.ui.UltimoMensaje().find("LA ESTRUCTURA NO SE CARGÓ") != std::string::npos, v.ui.UltimoMensaje().c_str());
        QVERIFY(e->isVisible());
        QVERIFY(!v.w.isVisible());
        QCOMPARE(v.s.Proyecto.TituloEstudio, std::string("Encuesta de prueba"));
        QCOMPARE(v.s.Proyecto.Estructura.TituloColumna[2], std::string("Edad"));
        QCOMPARE(prueba::LeeTodo(v.s.Proyecto.CarpetaProyecto / "ENCUER_ANTERIOR.QDX"), original);
        QCOMPARE(prueba::LeeTodo(v.Estructura()), e->Texto());
        QCOMPARE(e->windowTitle(), carpeta + u"/ENCUE Encuesta de prueba"_s);

        QTest::keyClicks(e->RText1(), u"x"_s);
        v.ui.respuestas = {Respuesta::No, Respuesta::Si};
        const size_t antes = v.ui.mensajes.size();
        TeclaEstructura(e->RText1(), Qt::Key_Escape, Qt::NoModifier);
        QCOMPARE(v.ui.mensajes.at(antes).texto,
                 "¿Guarda cambios en " + v.s.Proyecto.CarpetaProyecto.string() + "/ENCUER.QDX ?");
        QVERIFY(!e->isVisible());
        QVERIFY(v.w.isVisible());
    }

    // A saved text that does not load: leaving the editor and the program ask
    // first, and the next start offers the previous text instead of opening the
    // project without a structure.
    void unaEstructuraQueNoCargaSePreguntaYSeRecupera() {
        VentanaEstructura v;
        QVERIFY(v.cargada);
        v.w.show();
        const std::string original = prueba::LeeTodo(v.Estructura());
        frmNombres* e = v.Abre();
        QVERIFY(e);
        QTest::keyClick(e->RText1(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(e->RText1(), Qt::Key_Return);
        QTest::keyClicks(e->RText1(), u"LIS 4 x 6"_s);
        TeclaEstructura(e->RText1(), Qt::Key_F1, Qt::NoModifier);
        QVERIFY(v.ui.UltimoMensaje().find("LA ESTRUCTURA NO SE CARGÓ") != std::string::npos);
        const std::string roto = prueba::LeeTodo(v.Estructura());
        QVERIFY(roto.ends_with("LIS 4 x 6"));

        // Esc: the text is saved, but it does not load: asked, No stays (the default).
        v.ui.respuestas = {Respuesta::No};
        TeclaEstructura(e->RText1(), Qt::Key_Escape, Qt::NoModifier);
        const MensajeMostrado pregunta = v.ui.mensajes.back();
        QVERIFY2(pregunta.texto.starts_with("La estructura grabada en " + v.Estructura().string() + " no se carga"),
                 pregunta.texto.c_str());
        QVERIFY(pregunta.texto.ends_with("¿ Sale de todos modos ?"));
        QCOMPARE(pregunta.botones, Botones::SiNo);
        QCOMPARE(pregunta.defecto, 1);
        QVERIFY(e->isVisible());
        QVERIFY(!v.w.isVisible());
        // Closing the window is Salir: Yes leaves.
        v.ui.respuestas = {Respuesta::Si};
        e->close();
        QVERIFY(!e->isVisible());
        QVERIFY(v.w.isVisible());

        // SALIR asks the same; No keeps the program.
        QSignalSpy termina(&v.w, &form1::terminar);
        v.ui.respuestas = {Respuesta::No};
        v.w.Accion("MnuSalir")->trigger();
        QVERIFY(v.ui.UltimoMensaje().starts_with("La estructura grabada en "));
        QCOMPARE(termina.count(), 0);
        QVERIFY(v.w.isVisible());
        // So does leaving the project for another: PROYECTO > Nuevo, No keeps it open.
        v.ui.mensajes.clear();
        v.ui.respuestas = {Respuesta::No};
        v.w.Accion("MnuProyectoNuevo")->trigger();
        QVERIFY(!v.ui.mensajes.empty());
        QVERIFY(v.ui.UltimoMensaje().starts_with("La estructura grabada en "));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ENCUE"));

        // The next start: the compiler's message, then the offer of the previous text; Yes
        // loads it and keeps the text that did not load in its place.
        v.s.Proyecto.CandadoProyecto.Suelta();
        v.s.Proyecto.Carpetas.CandadoVentana.Suelta();
        InteraccionGuion ui2;
        Sesion otra{ui2};
        form1 w2{otra};
        QVERIFY(w2.Form_Load());
        QCOMPARE(otra.Proyecto.CodigoProyecto, std::string("ENCUE"));
        QVERIFY(ui2.mensajes.size() >= 2);
        QVERIFY(ui2.mensajes.at(0).texto.find("LA ESTRUCTURA NO SE CARGÓ") != std::string::npos);
        QVERIFY2(ui2.mensajes.at(1).texto.find("ENCUER_ANTERIOR.QDX") != std::string::npos, ui2.mensajes.at(1).texto.c_str());
        QCOMPARE(ui2.mensajes.at(1).botones, Botones::SiNo);
        QCOMPARE(otra.Proyecto.TituloEstudio, std::string("Encuesta de prueba"));
        QCOMPARE(otra.Proyecto.Estructura.TituloColumna[2], std::string("Edad"));
        QCOMPARE(prueba::LeeTodo(otra.Proyecto.CarpetaProyecto / "ENCUER.QDX"), original);
        QCOMPARE(prueba::LeeTodo(otra.Proyecto.CarpetaProyecto / "ENCUER_ANTERIOR.QDX"), roto);
        // Nothing is left to ask on leaving.
        const size_t vistos = ui2.mensajes.size();
        QVERIFY(AceptaSalirConEstructuraNoCargada(otra));
        QCOMPARE(ui2.mensajes.size(), vistos);
    }

    void utilitariosMuestranSuResultadoEnElVisor() {
        VentanaEstructura v;
        QVERIFY(v.cargada);
        v.w.show();
        frmNombres* e = v.Abre();
        QVERIFY(e);
        // Estructura de ZEFI: a name that does not exist asks again; the script's conversion in the viewer.
        const fs::path script = v.carpeta.Ruta() / "guion.qst";
        prueba::EscribeArchivo(script, "{TI1 Edad\r\nNOM P2\r\nNUM 18 99 ##\r\n}\r\n");
        v.ui.archivosElegidos = {v.carpeta.Ruta() / "falta.qst", script};
        e->Accion("MnuUtilZEFI")->trigger();
        QVERIFY(v.ui.mensajes.at(0).texto.starts_with("No existe "));
        QCOMPARE(v.ui.selectores.back().titulo, std::string("QST de ZEFI"));
        frmEditor* visor = frmEditor::Abierto(v.s);
        QVERIFY(visor);
        QCOMPARE(visor->windowTitle(), u"ZEFI"_s);
        QVERIFY(visor->Texto().find("-81 Edad\r\n\r\n nom P2\r\n num 18/99\r\n lon 2\r\n") != std::string::npos);

        // Generador de netos over the selected lines; without a selection, its message.
        e->PonSeleccion(0, 0);
        e->Accion("MnuUtilNetos")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Debe seleccionar el texto con los netos"));
        const std::string texto = e->Texto();
        const long desde = static_cast<long>(texto.find("-4 Marcas conocidas"));
        e->PonSeleccion(desde, static_cast<long>(texto.find("-10 ")) - desde);
        e->Accion("MnuUtilNetos")->trigger();
        QCOMPARE(frmEditor::Abierto(v.s)->Texto(), std::string("-4 \r\n NOM P5 @j0 ()\r\n LIS 4 5 6 (1 2 3)"));
        // (a title line whose first word is a number is a code line)
    }

    void generarDesdeElEditorDeDatosVuelveAEl() {
        VentanaEstructura v;
        QVERIFY(v.cargada);
        v.w.show();
        v.w.Accion("MnuModuloDatos")->trigger();
        auto* datos = v.w.findChild<frmDatos*>();
        QVERIFY(datos && datos->isVisible());
        v.s.Datos.ColumnaActual = 2;
        datos->Accion("MnuEstructuraEditar")->trigger();
        frmNombres* e = frmNombres::Instancia(v.s, &v.w);
        QVERIFY(e->isVisible());
        QVERIFY(!datos->isVisible());
        QCOMPARE(v.s.EditorEstructura.MePadre, int16_t(2));
        // Opened at the data editor's column.
        QCOMPARE(e->SelStart(), static_cast<long>(e->Texto().find("-2 Edad")));
        e->Accion("MnuGenerarGenerar")->trigger();
        QVERIFY(!e->isVisible());
        QVERIFY(datos->isVisible());
        QVERIFY(!v.w.isVisible());
    }
};

ORVA_PRUEBA_DE_VENTANAS(EstructuraTest)
#include "estructura_test.moc"
