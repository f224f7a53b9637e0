// The download window driven as a user meets it: a command of the main window
// downloads through it, it shows the kilobytes received and closes itself;
// Cancelar stops the transfer and leaves the old file; the proxy commands.
#include <QtTest/QtTest>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "comun/prueba.h"
#include "comun/rutas_descarga.h"
#include "dialogos_prueba.h"
#include "mainwindow/form1.h"
#include "network/descarga_archivo.h"
#include "network/frmFTPinternet.h"
#include "platform/interaccion_guion.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;
using prueba::AlOcurrir;

namespace {

// Drives the download window against a loopback server and checks both what the user sees and what
// is left on disk. Each test builds its own scene, a session whose target file already holds old
// text, sets the URL in the session and starts the transfer. The call returns only after the
// transfer has ended, so anything to be seen or clicked meanwhile is queued beforehand with
// AlOcurrir. The outcome is then read from the session's EstadoDescarga and from the target file's
// contents.
struct EscenaDescarga {
    // Members are built in the order declared: ui must precede s, and carpeta must precede
    // destino, because the later initializers use them.
    prueba::CarpetaPrueba carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
    prueba::ServidorPrueba sv;
    fs::path destino = carpeta.Ruta() / RutaDeTexto("Encuestas Año 2024") / "ENCUED.QDX";

    EscenaDescarga() {
        prueba::PonRutas(sv);
        prueba::EscribeArchivo(destino, "datos anteriores");
        s.Red.ArchivoDescarga = destino;
    }
};

} // namespace

class DescargaVentanaTest : public QObject {
    Q_OBJECT
private slots:
    void completaMuestraLosKilobytesYSeCierra() {
        EscenaDescarga e;
        // One byte over 1024, so the caption must round up to 2 K; the 1024 bytes of the second
        // download give exactly 1 K.
        e.s.Red.UrlDescarga = e.sv.Anfitrion() + "/b1025";
        frmFTPinternet f(e.s);
        f.Mensaje = "Datos de ENCUE";
        QString titulo;
        // Queued before Descarga, since the title can only be caught while the window is visible
        // and it is hidden again when the call returns.
        AlOcurrir([&] { return f.isVisible(); }, [&] { titulo = f.windowTitle(); });
        f.Descarga();
        QCOMPARE(titulo, u"Conexión a OrvaRed"_s);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.Label1->text(), u"Datos de ENCUE 2 K"_s);
        QCOMPARE(f.Mensaje, std::string());
        QCOMPARE(e.s.Red.EstadoDescarga, int16_t(12));
        QCOMPARE(prueba::LeeTodo(e.destino), prueba::Cuerpo(1025));

        // The caption is set again before each download: without it the counter starts with the blank.
        e.s.Red.UrlDescarga = e.sv.Anfitrion() + "/b1024";
        f.Descarga();
        QCOMPARE(f.Label1->text(), u" 1 K"_s);
    }

    void cancelarDejaElArchivoAnterior() {
        EscenaDescarga e;
        e.s.Red.UrlDescarga = e.sv.Base() + "/lento";
        frmFTPinternet f(e.s);
        f.Mensaje = "Datos";
        // Waiting for the first kilobyte in the caption makes the click land in the middle of a
        // transfer, not before it starts.
        AlOcurrir([&] { return f.Label1->text() == u"Datos 1 K"_s; },
                  [&] { QTest::mouseClick(f.CB1, Qt::LeftButton); });
        f.Descarga();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.Label1->text(), u"Cancelando...Espere..."_s);
        QCOMPARE(e.s.Red.EstadoDescarga, int16_t(0));
        QCOMPARE(prueba::LeeTodo(e.destino), std::string("datos anteriores"));
        // The old file is the folder's one entry, so a cancelled transfer leaves no partial file
        // beside it.
        QCOMPARE(std::distance(fs::directory_iterator(e.destino.parent_path()), fs::directory_iterator()), 1);
    }

    void unErrorDelServidorNoReemplazaElArchivo() {
        EscenaDescarga e;
        e.s.Red.UrlDescarga = e.sv.Base() + "/no";
        frmFTPinternet f(e.s);
        f.Descarga();
        QCOMPARE(e.s.Red.EstadoDescarga, int16_t(11));
        QVERIFY(QString::fromStdString(e.s.Red.ErrorDescarga).contains(u"404"_s));
        QCOMPARE(prueba::LeeTodo(e.destino), std::string("datos anteriores"));
    }

    void laVentanaPrincipalDescargaPorLaVentanaYPideElProxy() {
        EscenaDescarga e;
        form1 w(e.s);
        e.s.Red.UrlDescarga = e.sv.Anfitrion() + "/b10";
        QString visto;
        AlOcurrir(
            [&] {
                // Looked up at each poll, and null is accepted, because the window may not exist
                // until DescargaArchivo runs.
                auto* d = w.findChild<frmFTPinternet*>(u"frmFTPinternet"_s);
                return d && d->isVisible();
            },
            [&] { visto = w.findChild<frmFTPinternet*>(u"frmFTPinternet"_s)->windowTitle(); });
        DescargaArchivo(e.s, "Etiquetas de ENCUE");
        QCOMPARE(visto, u"Conexión a OrvaRed"_s);
        QCOMPARE(e.s.Red.EstadoDescarga, int16_t(12));
        QCOMPARE(prueba::LeeTodo(e.destino), prueba::Cuerpo(10));

        // Utilitarios > Proxy, a menu the window never shows: its items run their commands.
        e.ui.textos = {" proxy.local ", "8080"};
        // Emitting the signal runs the command even if the item is disabled, which trigger() would
        // not. The answers are taken in order, address then port, and the address loses its outer
        // blanks.
        emit w.Accion("MnuUtilProxyDireccion")->triggered();
        emit w.Accion("MnuUtilProxyPuerto")->triggered();
        QCOMPARE(ProxyDescarga(e.s), std::string("proxy.local:8080"));
    }
};

ORVA_PRUEBA_DE_VENTANAS(DescargaVentanaTest)
#include "descarga_test.moc"
