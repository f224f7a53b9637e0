// PROYECTO > Actualizar Datos de Tablets over the fixture project ENCUE, with
// the Inicio syntax naming a Survey To Go survey and a stand-in exporter that
// writes its workbook with openpyxl; UTILITARIOS > Survey To Go.
#include <QtTest/QtTest>

#include <QAction>
#include <QMenu>
#include <QTextEdit>

#include "comun/exportador_stg.h"
#include "mainwindow/form1.h"
#include "widgets/qt_editor.h"
#include "platform/rutas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

class TabletsTest : public QObject {
    Q_OBJECT
private slots:
    void actualizarDatosDeTabletsReemplazaLosCasos() {
        prueba::VentanaConProyecto<prueba::GuionExportador> v;
        QVERIFY(v.cargada);
        prueba::ExportadorStg stg(v.carpeta.Ruta() / "stg");
        v.ui.listo = stg.Listo();
        stg.Libros(R"([["encuesta.xlsx", [["ID", "SEXO", "EDAD", "P5_O2", "NADA"],
                                           [7, 2, 41, 3, "x"], [8, 1, 9, null, "y"]]]])");

        // Item disabled until the Inicio syntax names a tablet survey.
        QMenu* proyecto = v.w.Menu("MnuProyecto");
        // Raised by hand, here and after the typing, because the test does not pop the menu up.
        emit proyecto->aboutToShow();
        QVERIFY(!v.w.Accion("MnuProyectoActualizarDatosSTG")->isEnabled());
        v.w.Accion("MnuProcesoInicio")->trigger();
        auto* inicio = v.w.findChild<QTextEdit*>(u"RText2"_s);
        QVERIFY(inicio && inicio->isVisible());
        inicio->setFocus();
        QTest::keyClicks(inicio, u"BASE STG, user u, pass p, org o, surveyid 9"_s);
        emit proyecto->aboutToShow();
        QAction* actualizar = v.w.Accion("MnuProyectoActualizarDatosSTG");
        QVERIFY(actualizar->isEnabled());

        v.ui.archivosElegidos = {stg.Programa()};
        actualizar->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.ui.selectores.back().titulo, std::string("Abra el exportador de STG"));
        QCOMPARE(v.ui.preguntasTexto,
                 std::vector<std::string>{"Continúe una vez que termine el proceso que acaba de comenzar"});
        QCOMPARE(stg.Entrada(), std::string("p\n"));
        // The password appears as - and travels on standard input; the absent url clause still
        // gives an empty /url=.
        QVERIFY(stg.Argumentos().starts_with("/action=export\n/user=u\n/pass=-\n/org=o\n/url=\n/surveyid=9\n"));

        QCOMPARE(v.s.Proyecto.NumCasos, 2.0f);
        const std::string datos = prueba::LeeTodo(v.s.Proyecto.CarpetaProyecto / "ENCUED.QDX");
        // Each record has 34 positions. The first row puts SEXO 2 at 5, EDAD 41 at 6-7 and P5_O2 3
        // at 9; in the second, EDAD 9 is right-aligned and the null leaves a blank. ID and NADA
        // reach no field.
        QCOMPARE(datos, "    241 3" + std::string(25, ' ') + "    1 9" + std::string(27, ' '));
        frmEditor* e = frmEditor::Abierto(v.s);
        QVERIFY(e && e->isVisible());
        QVERIFY(e->RText1()->toPlainText().startsWith(u"La operación se realizó correctamente:"_s));
        e->close();

        // UTILITARIOS > Survey To Go starts the stored exporter alone.
        stg.Libros("[]");
        v.w.Accion("MNuOpcionesUtilSTG")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        // Polls for up to 24000 x 5 ms, two minutes, since the exporter runs as its own process.
        for (int i = 0; i < 24000 && !fs::exists(stg.Listo()); ++i) ::usleep(5000);
        QCOMPARE(stg.Argumentos(), std::string());
    }
};

ORVA_PRUEBA_DE_VENTANAS(TabletsTest)
#include "tablets_test.moc"
