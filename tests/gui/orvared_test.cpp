// PROYECTO > ORVAred and ORVAred sin conexión driven as a user meets them: the
// downloads run through the transfer window, the list window shows the user's
// projects, ABRIR without a pick says so, a double click opens the project
// (an extra file the server lacks is named); data cut in their response are
// told and leave the cache as it was.
#include <QtTest/QtTest>

#include <QAction>
#include <QListWidget>
#include <QTimer>

#include "comun/servicio_orvared.h"
#include "dialogos_prueba.h"
#include "network/frmORVAred.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;
using namespace orva::prueba;

namespace {

// Runs `accion` on the list window once it shows (the transfer windows come and go before it).
void EnLista(form1& w, std::function<void(frmORVAred*)> accion, int vueltas = 0) {
    QTimer::singleShot(vueltas < 50 ? 0 : 10, &w, [&w, accion, vueltas] {
        auto* d = w.findChild<frmORVAred*>(u"frmORVAred"_s);
        if (d && d->isVisible()) accion(d);
        else if (vueltas < 60000) EnLista(w, accion, vueltas + 1);
    });
}

} // namespace

class OrvaredVentanaTest : public QObject {
    Q_OBJECT
private slots:
    void abreElProyectoElegidoYLaListaSinConexion() {
        VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        ServicioOrvared sv;
        // Its .lim is in the catalogue but not on the server: named, and the project opens.
        sv.Publica("usuarios/pepe.TXT", PublicaProyecto(sv, "ALFA1") + " p/ALFA1.lim");
        QCOMPARE(GrabaParametro(v.s, "Orvawin_ServidorPrincipal", sv.Anfitrion()), std::string());
        QCOMPARE(GrabaParametro(v.s, "Orvawin_UsuarioRed", "pepe"), std::string());

        QCOMPARE(GrabaParametro(v.s, "Orvawin_NombreFuenteTexto", "Courier"), std::string());
        QCOMPARE(GrabaParametro(v.s, "Orvawin_ColorFondoTexto", "255"), std::string());
        QString titulo, fuente;
        QColor fondo;
        QStringList items;
        bool seguia = false;
        EnLista(v.w, [&](frmORVAred* d) {
            titulo = d->windowTitle();
            items = Items(d->List1);
            fuente = d->List1->font().family();
            fondo = d->List1->palette().color(QPalette::Base);
            Dispara(d, "MnuAbrir");   // nothing picked yet
            seguia = d->isVisible();
            QListWidgetItem* item = d->List1->item(0);
            const QPoint centro = d->List1->visualItemRect(item).center();
            QTest::mouseClick(d->List1->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(d->List1->viewport(), Qt::LeftButton, {}, centro);
        });
        v.w.Accion("MnuProyectoORVAred")->trigger();
        QCOMPARE(titulo, u"Proyectos en ORVAred"_s);
        QCOMPARE(items, QStringList{u"ALFA1  Encuesta de prueba"_s});
        QVERIFY(seguia);
        // The list takes the text appearance of the syntax boxes.
        QCOMPARE(fuente, u"Courier"_s);
        QCOMPARE(fondo, QColor(255, 0, 0));
        QCOMPARE(v.ui.mensajes.at(0).texto, std::string("Ningún proyecto seleccionado"));
        QCOMPARE(v.ui.mensajes.at(1).texto, std::string("Estos archivos del proyecto ALFA1 no están en ORVAred y el "
                                                         "proyecto se abre sin ellos:\np/ALFA1.lim"));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ALFA1"));
        QVERIFY(MismaCarpeta(v.s.Proyecto.CarpetaProyecto, v.s.Proyecto.Carpetas.CarpetaAuxiliar));
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);

        // Offline: CANCELAR leaves the project; ABRIR opens the cached one again.
        v.ui.mensajes.clear();
        EnLista(v.w, [&](frmORVAred* d) {
            titulo = d->windowTitle();
            items = Items(d->List1);
            Dispara(d, "MnuSalir");
        });
        v.w.Accion("MnuProyectoORVAredSinConexion")->trigger();
        QCOMPARE(titulo, u"PROYECTOS EN ORVARED SIN CONEXIÓN"_s);
        QCOMPARE(items, QStringList{u"ALFA1  Encuesta de prueba"_s});
        QCOMPARE(v.ui.UltimoMensaje(),
                 std::string("Los proyectos en ORVAred sin conexión pueden estar desactualizados\n¿Continúa?"));
        QCOMPARE(v.s.Red.ProyectoRedElegido, std::string());

        sv.Pedidos();
        EnLista(v.w, [&](frmORVAred* d) {
            d->List1->setCurrentRow(0);
            Dispara(d, "MnuAbrir");
        });
        v.w.Accion("MnuProyectoORVAredSinConexion")->trigger();
        QCOMPARE(v.s.Red.ProyectoRedElegido, std::string("ALFA1"));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ALFA1"));
        QVERIFY(sv.Pedidos().empty());

        // AYUDA > Restaurar Conexión Orvared empties the cache: nothing left offline.
        v.w.Accion("MnuAyudaRestaurarConexion")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string("La conexión a ORVAred fue restaurada"));
        v.w.Accion("MnuProyectoORVAredSinConexion")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), std::string("No hay proyectos en ORVAred disponibles sin conexión"));
    }

    // A new version of the project whose data come cut right after the status
    // line: the user is told, the cache and the project open stay; once the
    // server answers whole, the next run opens the new version.
    void datosCortadosSeDicenYLaProximaCorridaAbre() {
        VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        ServicioOrvaredCrudo sv;
        sv.Publica("usuarios/pepe.TXT", PublicaProyecto(sv, "ALFA1"));
        QCOMPARE(GrabaParametro(v.s, "Orvawin_ServidorPrincipal", sv.Anfitrion()), std::string());
        QCOMPARE(GrabaParametro(v.s, "Orvawin_UsuarioRed", "pepe"), std::string());
        auto abreAlfa = [&] {
            EnLista(v.w, [](frmORVAred* d) {
                d->List1->setCurrentRow(0);
                Dispara(d, "MnuAbrir");
            });
            v.w.Accion("MnuProyectoORVAred")->trigger();
        };
        abreAlfa();
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ALFA1"));
        const fs::path cache = v.s.Proyecto.Carpetas.CarpetaTempo;
        const std::string datos = LeeTodo(cache / "ALFA1D.QDX"), cabecera = LeeTodo(cache / "ALFA1T.QDX");

        std::string nuevos = datos;
        nuevos[4] = '2';
        sv.Publica("p/ALFA1T.QDX.TXT", CabeceraConSellos(8, 9));
        sv.Publica("p/ALFA1D.QDX.TXT", nuevos);
        sv.Corta("p/ALFA1D.QDX.TXT", std::string("HTTP/1.1 200 OK\r\n").size());
        v.ui.mensajes.clear();
        abreAlfa();
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        const std::string& m = v.ui.mensajes[0].texto;
        QVERIFY2(m.starts_with("No se pudo descargar el proyecto ALFA1 de ORVAred:\nALFA1D.QDX: "), m.c_str());
        QVERIFY2(m.find("se cortó antes de recibir el encabezado entero") != std::string::npos, m.c_str());
        QCOMPARE(LeeTodo(cache / "ALFA1D.QDX"), datos);
        QCOMPARE(LeeTodo(cache / "ALFA1T.QDX"), cabecera);
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ALFA1"));
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);

        sv.Repara();
        v.ui.mensajes.clear();
        abreAlfa();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("ALFA1"));
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);
        QCOMPARE(LeeTodo(cache / "ALFA1D.QDX"), nuevos);
        QCOMPARE(LeeTodo(v.s.Proyecto.CarpetaProyecto / "ALFA1D.QDX"), nuevos);
    }
};

ORVA_PRUEBA_DE_VENTANAS(OrvaredVentanaTest)
#include "orvared_test.moc"
