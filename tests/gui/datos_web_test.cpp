// PROYECTO > Actualizar Datos de ORVAweb driven as a user meets it over the
// fixture project ENCUE: the Inicio syntax names the data with BASE, the
// dialog downloads from a loopback server and closes itself, the confirmation
// loads the cases; a server error or a cut response is shown and loads
// nothing; Cancelar asks and stops a download under way.
#include <QtTest/QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "comun/servidor_crudo.h"
#include "comun/servidor_prueba.h"
#include "dialogos_prueba.h"
#include "network/frmHTTPDownload.h"
#include "project/parametros.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;
using prueba::AlOcurrir;

namespace {

// HEADER with record length 10, two data lines and their TRAILER.
const std::string kRespuesta = "HEADER        10\r\n000001ABCD\r\n000002EFGH\r\nTRAILER"
                               "                   2                  20                 560                 567\r\n";

struct Escena {
    prueba::VentanaConProyecto<> v;
    prueba::ServidorPrueba sv;
    int estado = 200;
    bool lento = false;

    Escena() {
        sv.Rutas().Get("/orvaweb01/default.asp", [this](const httplib::Request&, httplib::Response& res) {
            res.status = estado;
            if (!lento) return res.set_content(kRespuesta, "text/plain");
            // Half the response, then nothing until the server is released.
            res.set_content_provider(4096, "text/plain", [this](size_t, size_t, httplib::DataSink& sink) {
                sink.write(kRespuesta.data(), 20);
                sv.EsperaLiberacion();
                return false;
            });
        });
        GrabaParametro(v.s, "Orvawin_ServidorPrincipal", sv.Anfitrion());
    }
    frmHTTPDownload* Dialogo() { return v.w.findChild<frmHTTPDownload*>(u"frmHTTPDownload"_s); }
    bool Abierto() {
        frmHTTPDownload* d = Dialogo();
        return d && d->isVisible();
    }
    // Runs the command that must fail: the status line as the dialog closes itself.
    QString ActualizaFallida() {
        QString estado;
        AlOcurrir([this] { return Abierto(); },
                  [&] {
                      frmHTTPDownload* d = Dialogo();
                      QObject::connect(d, &QDialog::finished, d, [&, d] { estado = d->lblStatus->text(); });
                  });
        if (!Actualiza()) return u"(el comando no está habilitado)"_s;
        return estado;
    }
    // Writes the Inicio syntax, opens PROYECTO and picks the command.
    bool Actualiza() {
        qobject_cast<QTextEdit*>(v.w.TextBox(2))->setPlainText(u"XN 1\nBASE ab12, cd34, 1\n"_s);
        emit v.w.Menu("MnuProyecto")->aboutToShow();
        QAction* a = v.w.Accion("MnuProyectoActualizarDatosORVAweb");
        if (!a->isEnabled()) return false;
        a->trigger();
        return true;
    }
};

} // namespace

class DatosWebVentanaTest : public QObject {
    Q_OBJECT
private slots:
    void losDatosBajadosReemplazanLosCasos() {
        Escena e;
        QVERIFY(e.v.cargada);
        QString titulo, estado;
        int barra = -1;
        AlOcurrir([&] { return e.Abierto(); },
                  [&] {
                      frmHTTPDownload* d = e.Dialogo();
                      titulo = d->windowTitle();
                      // What the dialog shows as it closes itself.
                      QObject::connect(d, &QDialog::finished, d, [&, d] {
                          estado = d->lblStatus->text();
                          barra = d->pgbArchivo->value();
                      });
                  });
        e.v.ui.respuestas = {Respuesta::Aceptar};
        QVERIFY(e.Actualiza());
        QCOMPARE(titulo, u"BAJAR DATOS DE INTERNET"_s);
        QVERIFY(!e.Dialogo());
        QCOMPARE(e.v.ui.mensajes.size(), size_t(1));
        QCOMPARE(e.v.ui.mensajes[0].botones, Botones::AceptarCancelar);
        QCOMPARE(e.v.s.Red.ResultadoDatosWeb, 0);
        QCOMPARE(e.v.s.Proyecto.NumCasos, 2.0f);
        QCOMPARE(e.v.s.Datos.DatosSinExportar, int16_t(0));
        QCOMPARE(barra, 100);
        QCOMPARE(estado, u"La solicitud se completó y se recibieron todos los datos"_s);
    }

    void unErrorDelServidorSeMuestraYNoCargaNada() {
        Escena e;
        QVERIFY(e.v.cargada);
        e.estado = 500;
        const float casos = e.v.s.Proyecto.NumCasos;
        const QString estado = e.ActualizaFallida();
        QVERIFY(!e.Dialogo());
        QCOMPARE(e.v.ui.mensajes.size(), size_t(1));
        // The server's status is named: it is no fault of the user's connection.
        QCOMPARE(e.v.ui.mensajes[0].texto,
                 std::string("ERROR EN EL SERVIDOR\r\nRESPONDIÓ CON EL CODIGO HTTP 500\r\nDESCARGA CANCELADA"));
        QCOMPARE(e.v.ui.mensajes[0].titulo, std::string("BAJAR DATOS DE INTERNET"));
        QCOMPARE(e.v.s.Red.ResultadoDatosWeb, 10500);
        QVERIFY2(estado.startsWith(u"ERROR 500 - "_s), qPrintable(estado));
        QCOMPARE(e.v.s.Proyecto.NumCasos, casos);
    }

    // A response cut in half: the connection's failure and the cut are named,
    // not the status that came before it, and the temporary folder keeps nothing.
    void unaRespuestaCortadaDiceQueSeCorto() {
        Escena e;
        QVERIFY(e.v.cargada);
        const std::string entera = prueba::RespuestaHttp(kRespuesta);
        prueba::ServidorCrudo crudo(entera.substr(0, entera.size() - kRespuesta.size() / 2));
        GrabaParametro(e.v.s, "Orvawin_ServidorPrincipal", crudo.Anfitrion());
        const float casos = e.v.s.Proyecto.NumCasos;
        const QString estado = e.ActualizaFallida();
        QVERIFY(!e.Dialogo());
        QCOMPARE(e.v.ui.mensajes.size(), size_t(1));
        const std::string causa = "La conexión se cortó antes de recibir todo el archivo (" +
                                  std::to_string(kRespuesta.size() - kRespuesta.size() / 2) + " de " +
                                  std::to_string(kRespuesta.size()) + " bytes)";
        QCOMPARE(e.v.ui.mensajes[0].texto, "ERROR EN LA CONEXION CON INTERNET\r\n" + causa + "\r\nDESCARGA CANCELADA");
        QCOMPARE(e.v.s.Red.ResultadoDatosWeb, 10200);
        QVERIFY2(estado.startsWith(u"ERROR 200 - "_s), qPrintable(estado));
        QCOMPARE(e.v.s.Proyecto.NumCasos, casos);
        for (const auto& a : std::filesystem::directory_iterator(e.v.s.Proyecto.Carpetas.CarpetaTemporal))
            QVERIFY2(!a.path().filename().string().starts_with("orvaweb"), a.path().c_str());
    }

    void cancelarPreguntaYDetieneLaDescarga() {
        Escena e;
        QVERIFY(e.v.cargada);
        e.lento = true;
        const float casos = e.v.s.Proyecto.NumCasos;
        int antes = -1, despues = -1;
        AlOcurrir([&] { return e.Abierto() && e.Dialogo()->lblStatus->text().contains(u"recibiendo"_s); },
                  [&] {
                      frmHTTPDownload* d = e.Dialogo();
                      // The timer moves the bar of the phase under way.
                      antes = d->pgbProceso->value();
                      d->Timer1_Timer();
                      despues = d->pgbProceso->value();
                      // "No" first: nothing changes; then "Sí".
                      e.v.ui.respuestas = {Respuesta::No, Respuesta::Si};
                      QTest::mouseClick(d->cmdCancelar, Qt::LeftButton);
                      QVERIFY(d->isVisible());
                      QTest::mouseClick(d->cmdCancelar, Qt::LeftButton);
                  });
        QVERIFY(e.Actualiza());
        e.sv.Libera();
        QCOMPARE(despues, antes + 1);
        QVERIFY(!e.Dialogo());
        QCOMPARE(e.v.ui.mensajes.size(), size_t(2));
        QCOMPARE(e.v.ui.mensajes[0].texto, std::string("¿Está seguro que quiere cancelar?"));
        QCOMPARE(e.v.s.Red.ResultadoDatosWeb, 1);
        QCOMPARE(e.v.s.Proyecto.NumCasos, casos);
    }
};

ORVA_PRUEBA_DE_VENTANAS(DatosWebVentanaTest)
#include "datos_web_test.moc"
