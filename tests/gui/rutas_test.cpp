// The main window with its last project in a folder named with accents: the
// project opens and its title shows the folder as the user wrote it.
#include <QtTest/QtTest>

#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

class RutasTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void elTituloMuestraLaCarpetaComoSeEscribio() {
        prueba::CarpetaPrueba carpeta;
        prueba::FijaUltimoProyecto(carpeta.Ruta(), "Encuestas Año 2024");
        InteraccionGuion ui;
        Sesion s{ui};
        form1 w{s};
        QVERIFY(w.Form_Load());
        QCOMPARE(s.Proyecto.CodigoProyecto, std::string("ENCUE"));
        QVERIFY2(w.windowTitle().contains(u"/Encuestas Año 2024/ENCUE"_s), qPrintable(w.windowTitle()));
        QVERIFY(!w.windowTitle().contains(u"Ã"_s));
    }
};

ORVA_PRUEBA_DE_VENTANAS(RutasTest)
#include "rutas_test.moc"
