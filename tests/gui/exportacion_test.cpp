// The exports from the main window over the fixture project ENCUE: F1 in mode
// Exportación, UTILITARIOS > Exportar with the project's fixed export file, the
// other UTILITARIOS exports, and PROYECTO > Exportar Proyecto, offered only when
// the project has an export definition.
#include <QtTest/QtTest>

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/archivos.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "project/compilador_estructura.h"
#include "project/guarda_proyecto.h"
#include "records/cambio_proyecto.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// The window these tests share in kind: active, so that keys and shortcuts reach it, and with an
// empty output folder inside the project's temporary one. cargada becomes false also when the
// window does not become active, so the QVERIFY that opens each test covers both conditions.
struct VentanaExportacion : prueba::VentanaConProyecto<> {
    VentanaExportacion() {
        w.activateWindow();
        cargada = cargada && QTest::qWaitForWindowActive(&w);
        fs::create_directories(Salida());
    }
    // Returns null when the window has no text box of that object name.
    QPlainTextEdit* Caja(const char* nombre) { return w.findChild<QPlainTextEdit*>(QString::fromLatin1(nombre)); }
    fs::path Salida() const { return carpeta.Ruta() / "salida"; }
    std::string Lee(const char* nombre) const { return prueba::LeeTodo(Salida() / nombre); }
};

} // namespace

// Each slot opens its own window and queues in archivosElegidos what the file chooser will answer
// before it triggers an export. Success is then judged twice, by the messages the export gave and
// by the files it left. Most exports must finish without a message, so the last one is printed
// when a check fails.
class ExportacionTest : public QObject {
    Q_OBJECT
private slots:
    void f1EnExportacionEscribeLosArchivosSpss() {
        VentanaExportacion v;
        QVERIFY(v.cargada);
        v.w.Accion("MnuProcesoExporta")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoExportacion));
        QPlainTextEdit* caja = v.Caja("Text3");
        QVERIFY(caja->isVisible());
        caja->setFocus();
        QTest::keyClicks(caja, u"SALIDA SPS"_s);
        QTest::keyClick(caja, Qt::Key_Return);
        QTest::keyClicks(caja, u"Y SEXO,NOM sexo"_s);
        // The chooser's answer here is a folder; the export names the files itself, orva.dat and
        // orva.sps.
        v.ui.archivosElegidos = {v.Salida()};
        QTest::keyClick(&v.w, Qt::Key_F1);
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.ui.paneles[3], std::string("Preparado"));
        // One line per case holding only the variable asked for: three cases with SEXO 1, 2 and 1.
        // In the syntax file, NOM gives the variable its new name, and "1-1" is its first and last
        // column.
        QCOMPARE(v.Lee("orva.dat"), std::string("1\r\n2\r\n1\r\n"));
        QVERIFY(v.Lee("orva.sps").find("sexo 1-1 (f)\r\n") != std::string::npos);
    }

    void utilitariosExportarPoneElArchivoFijoEnLaCaja() {
        VentanaExportacion v;
        QVERIFY(v.cargada);
        // The fixed file lies in the project's folder. It has to exist before the action runs,
        // since the action reads it.
        const fs::path fijo = v.s.Proyecto.CarpetaProyecto / "zx193_sps.exp";
        QCOMPARE(GrabaArchivoSintaxis(TextoDeRuta(fijo), "SALIDA SPS\r\nY SEXO"), std::string());
        v.ui.archivosElegidos = {v.Salida()};
        v.w.Accion("MNuOpcionesUtilExportar")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        // No F1 is sent: the action both fills the box and runs the export. The box gives back
        // plain newlines where the file had CRLF.
        QCOMPARE(v.Caja("Text3")->toPlainText(), u"SALIDA SPS\nY SEXO"_s);
        QCOMPARE(v.Lee("orva.dat"), std::string("1\r\n2\r\n1\r\n"));
    }

    void proyectoExportarSeOfreceConUnaEspecificacion() {
        VentanaExportacion v;
        QVERIFY(v.cargada);
        QMenu* proyecto = v.w.Menu("MnuProyecto");
        QAction* exportar = v.w.Accion("MnuProyectoExportar");
        // The item's state is worked out when the menu is about to open. Emitting the signal does
        // the same without showing the menu, and it has to be emitted again once the definition
        // exists.
        emit proyecto->aboutToShow();
        QVERIFY(!exportar->isEnabled());

        // The definition is found by name: the project code followed by "sps.exp".
        const fs::path especificacion = v.s.Proyecto.CarpetaProyecto / "ENCUEsps.exp";
        QCOMPARE(GrabaArchivoSintaxis(TextoDeRuta(especificacion), "Y SEXO\r\nY EDAD"), std::string());
        emit proyecto->aboutToShow();
        QVERIFY(exportar->isEnabled());
        // Here the answer is a file, and its stem names both results, estudio.sps and estudio.DAT.
        v.ui.archivosElegidos = {v.Salida() / "estudio.sps"};
        exportar->trigger();
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QVERIFY(v.ui.UltimoMensaje().rfind("Se generaron dos archivos: ", 0) == 0);
        QVERIFY(v.Lee("estudio.sps").find("DATA LIST FILE='estudio.DAT'/\r\n SEXO 1-1 (f)\r\n") != std::string::npos);
        // Each record is SEXO in column 1 followed by EDAD: "125" is a SEXO of 1 and an EDAD of
        // 25.
        QCOMPARE(v.Lee("estudio.DAT"), std::string("125\r\n240\r\n133\r\n"));
    }

    void f1SinSalidaExportaAExcelYDatosAbreElTexto() {
        VentanaExportacion v;
        QVERIFY(v.cargada);
        std::vector<fs::path> libros;
        std::vector<std::string> textos;
        // The hooks are replaced so that no outside program opens; the test keeps the paths they
        // would have been given.
        v.s.Hooks.MuestraLibro = [&libros](Sesion&, const fs::path& r) { libros.push_back(r); };
        v.s.Hooks.AbreEnEditorExterno = [&textos](Sesion&, const std::string& t) { textos.push_back(t); };
        v.w.Accion("MnuProcesoExporta")->trigger();
        QPlainTextEdit* caja = v.Caja("Text3");
        caja->setFocus();
        QTest::keyClicks(caja, u"Y SEXO"_s);
        QTest::keyClick(&v.w, Qt::Key_F1);
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(libros.size(), size_t(1));
        QVERIFY(fs::exists(libros[0]));
        QVERIFY(textos.empty());

        // With everything selected, the first key typed replaces the previous specification.
        caja->selectAll();
        QTest::keyClicks(caja, u"SALIDA DATOS"_s);
        QTest::keyClick(caja, Qt::Key_Return);
        QTest::keyClicks(caja, u"Y SEXO"_s);
        QTest::keyClick(&v.w, Qt::Key_F1);
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        // SALIDA DATOS shows a workbook as well, hence two in all, and in addition hands one text
        // file to the external editor.
        QCOMPARE(libros.size(), size_t(2));
        QCOMPARE(textos.size(), size_t(1));
        QCOMPARE(prueba::LeeTodo(RutaDeTexto(textos[0])), std::string("1\r\n2\r\n1\r\n"));
    }

    void utilitariosEscribenEstructuraListaYProyectoDos() {
        VentanaExportacion v;
        QVERIFY(v.cargada);
        std::vector<fs::path> libros;
        v.s.Hooks.MuestraLibro = [&libros](Sesion&, const fs::path& r) { libros.push_back(r); };
        v.w.Accion("MNuOpcionesUtilQuantum")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QVERIFY(fs::exists(v.s.Proyecto.CarpetaProyecto / "ENCUES.QDX"));

        v.w.Accion("MNuOpcionesUtilListaVariables")->trigger();
        QCOMPARE(libros.size(), size_t(1));

        // The extension is dropped and a letter is added to the stem for each of the five files,
        // so NUEVO.qdx gives NUEVOT.QDX and so on.
        v.ui.archivosElegidos = {v.Salida() / "NUEVO.qdx"};
        v.w.Accion("MNuOpcionesUtilOrvaDOS")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        for (const char* sufijo : {"T.QDX", "D.QDX", "N.QDX", "E.QDX", "L.QDX"})
            QVERIFY2(fs::exists(v.Salida() / (std::string("NUEVO") + sufijo)), sufijo);
    }

    // A structure that only the NOMBRES dialect holds, a code without a label:
    // UTILITARIOS > Archivo S.QDX para Quantum writes every code line and names,
    // in its one message, what the file read back as the structure would lose.
    void quantumNombraLoQueElArchivoNoGuarda() {
        VentanaExportacion v;
        QVERIFY(v.cargada);
        const fs::path carpeta = v.s.Proyecto.CarpetaProyecto;
        // The structure file is rewritten and then loaded again, because the export works from the
        // structure in the session. Code 1 of SEXO is the one left without a label.
        QCOMPARE(GrabaArchivoSeguro(carpeta / "ENCUER.QDX",
                                    "-0 Encuesta\r\nCOL 1\r\nNOM SEXO\r\nCAT 1= 2=Mujer\r\nCOL 2(2)\r\nNOM EDAD\r\n"),
                 std::string());
        QVERIFY(CargaEstructura(v.s));
        // Messages from the reload are dropped, so that the count of one below belongs to the
        // export alone.
        v.ui.mensajes.clear();
        v.w.Accion("MNuOpcionesUtilQuantum")->trigger();
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.UltimoMensaje(), "Se grabó " + TextoDeRuta(carpeta / "ENCUE") +
                                           "S.QDX, pero la forma de columnas no guarda todo lo de la estructura. "
                                           "Leído de nuevo como estructura:\nColumna 1: los códigos serían \"2\" en "
                                           "lugar de \"1 | 2\"");
        // The line of code 1 is written with nothing after it. It is present in the file even
        // though reading the file back as a structure would give only code 2.
        QVERIFY(prueba::LeeTodo(carpeta / "ENCUES.QDX").find("\r\n 1 \r\n 2 Mujer\r\n") != std::string::npos);
    }

    // Another window saving a copy as NUEVP in that folder holds the code's claim:
    // the export to NUEVP is refused with the save's own words and writes nothing.
    void exportarDosAUnCodigoQueOtraVentanaGuardaSeRehusa() {
        VentanaExportacion v;
        QVERIFY(v.cargada);
        // The claim is held by an object in this same process, which is enough to stand for the
        // other window.
        Reserva otraVentana;
        QVERIFY(otraVentana.Toma(ArchivoReserva(v.Salida() / "NUEVP")) == Reserva::Resultado::Tomada);
        // Chosen in lower case against a claim on NUEVP: the code is matched without regard to
        // case, while the message's last part and the files written keep the spelling chosen.
        v.ui.archivosElegidos = {v.Salida() / "nuevp.qdx"};
        v.w.Accion("MNuOpcionesUtilOrvaDOS")->trigger();
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.UltimoMensaje(), "Otra ventana de ORVAwin está guardando o abriendo el proyecto NUEVP en " +
                                           TextoDeRuta(v.Salida()) +
                                           ": vuelva a intentarlo cuando termine\nNo se exportó el proyecto: no "
                                           "quedó ningún archivo nuevp en " + TextoDeRuta(v.Salida()));
        // The single entry is the claim's own file; a second one would mean that the refused
        // export had left something behind.
        QCOMPARE(std::distance(fs::directory_iterator(v.Salida()), {}), 1);
        // Once that window is done, the export goes ahead.
        otraVentana.Suelta();
        v.ui.mensajes.clear();
        // The first attempt used up the chooser's answer, so it has to be queued again.
        v.ui.archivosElegidos = {v.Salida() / "nuevp.qdx"};
        v.w.Accion("MNuOpcionesUtilOrvaDOS")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QVERIFY(fs::exists(v.Salida() / "nuevpT.QDX"));
    }

    // A save of this project as NUEVP there, killed: before its journal it left
    // hidden copies, which go when the export claims the code; after it, the
    // change is NUEVP's (its open completes it), and the export writes nothing
    // beside it.
    void exportarDosJuntoAUnGuardadoMatado() {
        VentanaExportacion v;
        QVERIFY(v.cargada);
        // The save in a child, ended at the `vez`-th step `paso` as a kill ends it.
        const auto guardaMatada = [&v](std::string_view paso, int vez) {
            // The buffers are emptied before the fork, so the child does not inherit pending
            // output that could be written twice.
            std::fflush(nullptr);
            const pid_t hijo = ::fork();
            if (hijo == 0) {
                PlanFallas plan;
                // The counter lives in the lambda and counts only the steps named paso, so
                // ("copia", 3) stops the save as its third copy step is reported.
                plan.alPaso = [paso, vez, n = 0](std::string_view p) mutable {
                    // _exit runs no destructors, so the claim and the hidden copies stay on disk
                    // as they would after a kill.
                    if (p == paso && ++n == vez) ::_exit(0);
                };
                InyeccionFallas inyeccion(plan);
                // If the save returns, the step was not reached. The child then ends with 1 and
                // guardaMatada gives false, so a renamed step fails the test instead of passing
                // unnoticed.
                GuardaProyectoComo(v.s, v.Salida(), "NUEVP");
                ::_exit(1);
            }
            int estado = 0;
            return ::waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
        };
        const auto nombres = [&v] {
            std::vector<std::string> n;
            for (const auto& e : fs::directory_iterator(v.Salida())) n.push_back(e.path().filename().string());
            // Directory order is unspecified; sorting makes two listings comparable.
            std::sort(n.begin(), n.end());
            return n;
        };
        QVERIFY(guardaMatada("copia", 3));
        const std::vector<std::string> dejados = nombres();
        const auto copias = std::count_if(dejados.begin(), dejados.end(), [](const std::string& n) {
            return n.starts_with(".NUEVP") && !n.ends_with(".TOMADO");
        });
        // Stopped at the third copy step, the save leaves the two copies before it. The claim's
        // file also starts with ".NUEVP", so it is left out by its ending.
        QCOMPARE(copias, 2);
        v.ui.archivosElegidos = {v.Salida() / "NUEVP"};
        v.w.Accion("MNuOpcionesUtilOrvaDOS")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        // Exactly the five exported files: the hidden copies and both claims, the killed save's
        // and the export's, are gone.
        QCOMPARE(nombres(), (std::vector<std::string>{"NUEVPD.QDX", "NUEVPE.QDX", "NUEVPL.QDX", "NUEVPN.QDX",
                                                      "NUEVPT.QDX"}));

        // The second case starts from an empty folder, so the files just exported do not affect
        // it.
        fs::remove_all(v.Salida());
        fs::create_directories(v.Salida());
        QVERIFY(guardaMatada("diario grabado", 1));
        // Only the killed save's claim goes, taken over by the export.
        std::vector<std::string> antes = nombres();
        std::erase(antes, ".NUEVPCAMBIO.QDX.TOMADO");
        // Makes sure the journal was really written before the kill; without it the export would
        // have no reason to refuse.
        QVERIFY(std::find(antes.begin(), antes.end(), "NUEVPCAMBIO.QDX") != antes.end());
        // After the refusal the chooser is shown again, and nullopt cancels it. With a single
        // answer the second request would have nothing to take.
        v.ui.archivosElegidos = {v.Salida() / "NUEVP", std::nullopt};
        v.w.Accion("MNuOpcionesUtilOrvaDOS")->trigger();
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QCOMPARE(v.ui.UltimoMensaje(), "Ya existe la encuesta NUEVP: tiene un cambio sin terminar (" +
                                           TextoDeRuta(v.Salida() / "NUEVPCAMBIO.QDX") +
                                           "), que se completa al abrirla");
        QCOMPARE(v.ui.archivosElegidos.size(), size_t(0));   // the chooser came back, and was cancelled
        QCOMPARE(nombres(), antes);
    }
};

ORVA_PRUEBA_DE_VENTANAS(ExportacionTest)
#include "exportacion_test.moc"
