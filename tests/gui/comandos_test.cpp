// A command that throws ends in a box that names it and its cause, and the
// program goes on: a menu item of the main window, one of the data editor, a
// button of each of two dialogs, each made to throw where it talks to the user (memory
// run out, a failure no rule foresaw); and a handler of the window's events that
// throws stops at the application, which tells it and keeps delivering.
#include <QtTest/QtTest>

#include <QAction>
#include <QPushButton>
#include <functional>
#include <new>
#include <stdexcept>
#include <utility>

#include "dataeditor/frmDatos.h"
#include "dataeditor/frmExportarTexto.h"
#include "dataeditor/frmInsertarExcel.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "dialogos_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// The user's side, which throws once where the test says: at the next box,
// chooser or input box a command asks for.
class GuionQueFalla : public InteraccionGuion {
public:
    std::function<void()> falla;
    Respuesta Mensaje(const std::string& texto, Botones b, Icono i, int d, const std::string& t) override {
        Lanza();
        return InteraccionGuion::Mensaje(texto, b, i, d, t);
    }
    bool PideTexto(const std::string& p, const std::string& t, const std::string& d, std::string& r) override {
        Lanza();
        return InteraccionGuion::PideTexto(p, t, d, r);
    }
    bool EligeArchivoAbrir(const std::string& t, const std::string& f, const std::filesystem::path& i,
                           std::filesystem::path& e) override {
        Lanza();
        return InteraccionGuion::EligeArchivoAbrir(t, f, i, e);
    }
    bool EligeArchivoGrabar(const std::string& t, const std::string& f, const std::filesystem::path& i,
                            std::filesystem::path& e) override {
        Lanza();
        return InteraccionGuion::EligeArchivoGrabar(t, f, i, e);
    }
    bool EligeArchivoAbrirONuevo(const std::string& t, const std::string& f, const std::filesystem::path& i,
                                 std::filesystem::path& e) override {
        Lanza();
        return InteraccionGuion::EligeArchivoAbrirONuevo(t, f, i, e);
    }

private:
    void Lanza() {
        if (auto f = std::exchange(falla, nullptr)) f();
    }
};

using VentanaComandos = prueba::VentanaConProyecto<GuionQueFalla>;

const std::function<void()> kSinMemoria = [] { throw std::bad_alloc(); };
const std::function<void()> kFallaRara = [] { throw std::runtime_error("el disco dejó de responder"); };

// An event of the window whose handler throws.
const auto kEventoQueFalla = static_cast<QEvent::Type>(QEvent::registerEventType());
class ManejadorQueFalla : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == kEventoQueFalla) throw std::runtime_error("el manejador falló");
        return false;
    }
};

} // namespace

class ComandosTest : public QObject {
    Q_OBJECT
private slots:
    // Each command fails once and is told; run again, it does its work.
    void unComandoQueLanzaSeDiceYElProgramaSigue() {
        VentanaComandos v;
        QVERIFY(v.cargada);
        v.w.show();
        const std::string memoria = ": No hay memoria suficiente para esta operación";

        // PROYECTO > SPSS, its chooser out of memory: the project open stays open.
        v.ui.falla = kSinMemoria;
        v.w.Accion("MnuProyectoSPSS")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), "Error en PROYECTO > SPSS" + memoria);
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ENCUE"));
        QVERIFY(!v.s.Ventana.ProcesoEnCurso);
        // Again: the chooser shows, is cancelled, and nothing more is said.
        const size_t cajas = v.ui.mensajes.size();
        v.w.Accion("MnuProyectoSPSS")->trigger();
        QCOMPARE(v.ui.selectores.size(), size_t(1));
        QCOMPARE(v.ui.mensajes.size(), cajas);

        // Opciones > Identificador of the data editor: its input box fails.
        v.w.Accion("MnuModuloDatos")->trigger();
        auto* e = v.w.findChild<frmDatos*>();
        QVERIFY(e && e->isVisible());
        v.ui.falla = kFallaRara;
        e->Accion("MnuOpcionesIdentificador")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string("Error en Opciones > Identificador: el disco dejó de responder"));
        v.ui.textos = {"2"};
        e->Accion("MnuOpcionesIdentificador")->trigger();
        QCOMPARE(v.s.Proyecto.ColumnaIdentificador, 2);

        // The Explorar button of the text export's dialog: its chooser out of memory;
        // the dialog stays, and Explorar works again.
        bool visto = false;
        prueba::AlOcurrir([] { return qobject_cast<frmExportarTexto*>(QApplication::activeModalWidget()) != nullptr; },
                          [&] {
                              auto* d = qobject_cast<frmExportarTexto*>(QApplication::activeModalWidget());
                              auto* explorar = d->findChild<QPushButton*>(u"Explorar"_s);
                              v.ui.falla = kSinMemoria;
                              QTest::mouseClick(explorar, Qt::LeftButton);
                              visto = v.ui.UltimoMensaje() ==
                                      "Error en Exportar datos en formato texto > Explorar" + memoria;
                              v.ui.archivosElegidos = {v.carpeta.Ruta() / "casos.txt"};
                              QTest::mouseClick(explorar, Qt::LeftButton);
                              visto = visto && d->isVisible() && v.ui.archivosElegidos.empty();
                              d->reject();
                          });
        e->Accion("MnuDatosGuardarParcial")->trigger();
        QVERIFY(visto);

        // Seleccionar archivo of the Excel insert, its chooser out of memory: told
        // as the button's (its own catch said "std::bad_alloc"), and it works again.
        visto = false;
        prueba::AlOcurrir([] { return qobject_cast<frmInsertarExcel*>(QApplication::activeModalWidget()) != nullptr; },
                          [&] {
                              auto* d = qobject_cast<frmInsertarExcel*>(QApplication::activeModalWidget());
                              v.ui.falla = kSinMemoria;
                              QTest::mouseClick(d->Boton_seleccionar, Qt::LeftButton);
                              visto = v.ui.UltimoMensaje() ==
                                      "Error en " + DeCadenaQt(d->windowTitle()) + " > Seleccionar archivo" + memoria;
                              const size_t selectores = v.ui.selectores.size();
                              QTest::mouseClick(d->Boton_seleccionar, Qt::LeftButton);
                              visto = visto && v.ui.selectores.size() == selectores + 1;
                              d->accept();
                          });
        e->Accion("MnuDatosImportarExcelAgregar")->trigger();
        QVERIFY(visto);
        e->close();
    }

    // An event handler that throws: the application tells it, naming the
    // window, and the next event reaches the window as before.
    void unManejadorQueLanzaSeDetieneEnLaAplicacion() {
        VentanaComandos v;
        QVERIFY(v.cargada);
        v.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        static_cast<AplicacionOrva*>(qApp)->FijaInteraccion(&v.ui);
        ManejadorQueFalla filtro;
        v.w.installEventFilter(&filtro);
        // Sent straight to the window: on its way from a key or a click, Qt's own
        // delivery would keep some of its state, which the test would count as lost.
        QEvent evento(kEventoQueFalla);
        QCoreApplication::sendEvent(&v.w, &evento);
        QVERIFY(!v.ui.mensajes.empty());
        QCOMPARE(v.ui.UltimoMensaje(), "Error en " + DeCadenaQt(v.w.windowTitle()) + ": el manejador falló");
        v.w.removeEventFilter(&filtro);
        // A command runs as before.
        v.w.Accion("MnuModuloDatos")->trigger();
        QVERIFY(v.w.findChild<frmDatos*>() && v.w.findChild<frmDatos*>()->isVisible());
        static_cast<AplicacionOrva*>(qApp)->FijaInteraccion(nullptr);
    }
};

// The program's own application, whose delivery of events is under test.
ORVA_PRUEBA_DE_VENTANAS_CON(AplicacionOrva, ComandosTest)
#include "comandos_test.moc"
