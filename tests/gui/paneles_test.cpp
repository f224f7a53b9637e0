// What the user reads after a command, in the window where it was given, over
// the fixture project ENCUE: the status panels as the program paints them (the
// program's own interaction, with the boxes answered from a script), the outcome
// of every export and of a failed additional-variable load, the panel that names
// an output, the data editor's status bar after Informes > Errores, and the
// desktop's opener that fails.
#include <QtTest/QtTest>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>

#include <deque>

#include "comun/prueba.h"
#include "dataeditor/frmDatos.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "output/salida_excel.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"
#include "dialogos_prueba.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// The program's interaction (its panels are the windows' labels) with the boxes
// answered from a script.
class InteraccionVista : public InteraccionQt {
public:
    std::vector<std::string> mensajes;
    std::deque<Respuesta> respuestas;
    std::deque<std::string> textos;
    Respuesta Mensaje(const std::string& texto, Botones botones, Icono, int, const std::string&) override {
        mensajes.push_back(texto);
        if (!respuestas.empty()) {
            const Respuesta r = respuestas.front();
            respuestas.pop_front();
            return r;
        }
        return botones == Botones::SiNo || botones == Botones::SiNoCancelar ? Respuesta::Si : Respuesta::Aceptar;
    }
    bool PideTexto(const std::string&, const std::string&, const std::string& defecto, std::string& r) override {
        r = textos.empty() ? defecto : textos.front();
        if (!textos.empty()) textos.pop_front();
        return true;
    }
    std::string Ultimo() const { return mensajes.empty() ? std::string() : mensajes.back(); }
};

void EscribeEnCaja(QPlainTextEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->clear();
    const QStringList lineas = texto.split(u'\n');
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (i > 0) QTest::keyClick(caja, Qt::Key_Return);
        QTest::keyClicks(caja, lineas[i]);
    }
}

// Runs a line of the Tablas box with F1, as the user does.
void EjecutaTabla(form1& w, const QString& linea) {
    auto* caja = qobject_cast<QPlainTextEdit*>(w.TextBox(1));
    EscribeEnCaja(caja, linea);
    caja->moveCursor(QTextCursor::Start);
    QTest::keyClick(caja, Qt::Key_F1);
}

struct VentanaPaneles : prueba::VentanaConProyecto<InteraccionVista> {
    prueba::ProgramasDePrueba programas{carpeta.Ruta()};
    // `abridor`: the shell text of the stand-in for the desktop's opener.
    explicit VentanaPaneles(const std::string& abridor = "exit 0") {
        programas.Pon("xdg-open", abridor);
        w.activateWindow();
        cargada = cargada && QTest::qWaitForWindowActive(&w);
    }

    QLabel* Panel(int i) { return w.Panel(i); }
    // True when the panel's text is all in view.
    static bool CabeEntero(QLabel* l) {
        return QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->contentsRect().width();
    }
    void Escribe(QPlainTextEdit* caja, const QString& texto) { EscribeEnCaja(caja, texto); }
    void Tabla(const QString& linea) { EjecutaTabla(w, linea); }
};

} // namespace

class PanelesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    // Every export ends with its outcome: "Preparado" and no progress, or its reason.
    void cadaExportacionTerminaConSuResultado() {
        VentanaPaneles v;
        QVERIFY(v.cargada);
        const fs::path salida = v.carpeta.Ruta() / "salida";
        fs::create_directories(salida);
        const QString carpeta = ACadenaQt(TextoDeRuta(salida));
        struct Caso {
            QString sintaxis;
            QString actividad;   // the panel's whole text (its tooltip when cut), or its start
            bool empieza;
        } casos[] = {
            {u"SALIDA TEXTO\nARCHIVO "_s + carpeta + u"/t.txt\nY 1"_s, u"Preparado"_s, false},
            {u"SALIDA SPSS\nARCHIVO "_s + carpeta + u"/d.sav\nY SEXO"_s, u"Preparado"_s, false},
            {u"SALIDA XYZ\nY 1"_s, u"El parámetro del comando SALIDA (XYZ) es incorrecto"_s, true},
        };
        v.w.Accion("MnuProcesoExporta")->trigger();
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoExportacion));
        auto* caja = v.w.findChild<QPlainTextEdit*>(u"Text3"_s);
        QVERIFY(caja && caja->isVisible());
        for (const Caso& c : casos) {
            v.ui.mensajes.clear();
            v.Escribe(caja, c.sintaxis);
            QTest::keyClick(&v.w, Qt::Key_F1);
            const QString actividad = v.Panel(3)->text(), progreso = v.Panel(4)->text();
            const QString todo = v.Panel(3)->toolTip().isEmpty() ? actividad : v.Panel(3)->toolTip();
            const QByteArray donde = (c.sintaxis + u" -> "_s + actividad + u" | "_s + progreso + u" / "_s +
                                      ACadenaQt(v.ui.Ultimo()))
                                         .toUtf8();
            if (c.empieza) QVERIFY2(actividad.startsWith(c.actividad), donde.constData());
            else QVERIFY2(actividad == c.actividad, donde.constData());
            QVERIFY2(progreso.isEmpty(), donde.constData());
            // A reason of several lines shows its first one; the whole of it is the tooltip.
            if (c.empieza) {
                QVERIFY2(!actividad.contains(u'\n'), donde.constData());
                QVERIFY2(todo.contains(u"SALIDA spss  > Exporta a SPSS"_s), donde.constData());
            }
        }
        QVERIFY(fs::exists(salida / "t.txt"));
        QVERIFY(fs::exists(salida / "d.sav"));
    }

    // An additional variable whose file is gone: its message, and the status bar says it too.
    void unaVariableAdicionalQueYaNoExisteLoDice() {
        VentanaPaneles v;
        QVERIFY(v.cargada);
        const fs::path archivo = v.s.Proyecto.CarpetaProyecto / "ENCUE_Marcas.VAR";
        prueba::EscribeArchivo(archivo, "");
        QTest::keyClick(&v.w, Qt::Key_F4);
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        QTableWidget* fg5 = v.w.Grilla(5);
        int fila = -1;
        for (int r = 0; r < fg5->rowCount(); ++r)
            if (fg5->item(r, 0) && fg5->item(r, 0)->text() == u" Marcas"_s) fila = r;
        QVERIFY(fila >= 0);
        fs::remove(archivo);
        fg5->setFocus();
        fg5->setCurrentCell(fila, 0);
        QTest::keyClick(fg5, Qt::Key_Return);
        QCOMPARE(v.ui.Ultimo(), std::string("Ya no existe esa variable"));
        QCOMPARE(v.Panel(3)->text(), u"Ya no existe esa variable"_s);
    }

    // A table output that finds nothing to write says so in the status bar too.
    void unaSalidaDeTablasSinLineasLoDice() {
        VentanaPaneles v;
        QVERIFY(v.cargada);
        QTest::keyClick(&v.w, Qt::Key_F4);   // Navegar: nothing marked in the list
        QCOMPARE(v.s.Ventana.ProcesoActual, int16_t(ProcesoNavegacion));
        const std::pair<const char*, QString> casos[] = {
            {"MnuVariablesProcesoLinealHoja", u"NO HAY EJES PARA CALCULAR"_s},
            {"MnuVariablesProcesoEspecial", u"NO HAY TABLAS PARA EXPORTAR"_s},
        };
        for (const auto& [menu, motivo] : casos) {
            v.ui.mensajes.clear();
            v.w.Accion(menu)->trigger();
            QVERIFY2(ACadenaQt(v.ui.Ultimo()).startsWith(motivo), menu);
            QCOMPARE(v.Panel(3)->text(), motivo);
            QVERIFY(v.Panel(4)->text().isEmpty());
        }
    }

    // A table line that names no variable: while the box says so, naming the word
    // as written ("SEXOO: Columna fuera de rango"), and after it, the status bar
    // tells the same, never the step the axis stopped at; so in the new project,
    // whose structure defines nothing. The program's own boxes, answered with Enter.
    void unaTablaRechazadaTerminaConSuMotivo() {
        prueba::VentanaConProyecto<InteraccionQt> v;
        QVERIFY(v.cargada);
        v.w.show();
        QLabel* actividad = v.w.Panel(3);
        QLabel* progreso = v.w.Panel(4);
        auto comprueba = [&](const QString& linea, const QString& motivo) {
            v.w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&v.w));
            const auto cajas = prueba::CajasDe([&] { EjecutaTabla(v.w, linea); }, actividad, progreso);
            QCOMPARE(cajas.size(), size_t(1));
            QCOMPARE(cajas[0].texto, motivo);
            QCOMPARE(cajas[0].actividad, cajas[0].texto);
            QCOMPARE(cajas[0].progreso, QString());
            QCOMPARE(actividad->text(), cajas[0].texto);
            QCOMPARE(progreso->text(), QString());
        };
        comprueba(u"T,XN SEXOO,YN EDAD"_s, u"SEXOO: Columna fuera de rango"_s);
        const auto nuevo = prueba::CajasDe([&] { v.w.Accion("MnuProyectoNuevo")->trigger(); }, nullptr, nullptr,
                                           {u"Sí"_s});   // lose the Tablas box
        QCOMPARE(nuevo.size(), size_t(1));
        QCOMPARE(v.s.Proyecto.CodigoProyecto, std::string("NUEVO"));
        comprueba(u"T,XN SEXO,YN EDAD"_s, u"SEXO: Columna fuera de rango"_s);
    }

    // A grid whose 600 items stand inside as many filters: each item is
    // compiled as an axis, six steps each written to the panels, and each
    // step set the labels' text (3,600 texts set for one F1, a tenth of the
    // window's time for 6,000 items), though a panel is painted a few times
    // a second. The steps of the items are grouped: a label takes its text
    // when it is painted, and at the end the one it had. Seen: the label's
    // text each time the run asks the clock whether to paint (in one
    // interval, a single painting).
    void losPasosDeLosItemsDeUnaGrillaNoSeEscribenUnoPorUno() {
        prueba::VentanaConProyecto<InteraccionQt> v;
        QVERIFY(v.cargada);
        v.w.show();
        v.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.w));
        QLabel* actividad = v.w.Panel(3);
        QString visto;
        int cambios = 0;
        v.ui.Ritmo().FijaReloj([&] {
            if (actividad->text() != visto) ++cambios, visto = actividad->text();
            return int64_t{0};
        });
        auto* caja = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        EscribeEnCaja(caja, u"CG G,TX m\n{F SEXO=1;Y 1;'1/600'}\nFG"_s);
        caja->selectAll();
        const auto cajas = prueba::CajasDe([&] { QTest::keyClick(caja, Qt::Key_F1); }, actividad, nullptr);
        v.ui.Ritmo().FijaReloj([] { return int64_t{0}; });
        QVERIFY2(cajas.empty(), cajas.empty() ? "" : qPrintable(cajas[0].texto));
        QCOMPARE(v.s.Tablas.Cuadro.ColumnasCuadro, 603);   // the labels, the total and the 600 items
        QCOMPARE(actividad->text(), u"Preparado"_s);
        QVERIFY2(cambios < 20, qPrintable(QString::number(cambios)));
    }

    // The workbook shown is named in the status bar by its file's name, with its path as the tooltip.
    void elPanelNombraElLibroPorSuNombre() {
        VentanaPaneles v;
        QVERIFY(v.cargada);
        v.w.resize(1280, v.w.height());
        v.Tabla(u"T,XN 1,YN 10"_s);
        QCOMPARE(v.s.MensajeError, std::string());
        v.w.Accion("MnuTablaExcel")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.Ultimo().c_str());
        const fs::path archivo = RutaSalida(v.s, 1);
        QLabel* panel = v.Panel(3);
        QCOMPARE(panel->toolTip(), ACadenaQt(TextoDeRuta(archivo)));
        QVERIFY2(panel->text().contains(ACadenaQt(TextoDeRuta(archivo.filename()))), qPrintable(panel->text()));
        QVERIFY2(VentanaPaneles::CabeEntero(panel), qPrintable(panel->text()));
        // Where the whole path fits, the whole path.
        v.w.resize(4000, v.w.height());
        QTRY_COMPARE(panel->text(), u"Preparado. Libro grabado en "_s + ACadenaQt(TextoDeRuta(archivo)));
    }

    // The opener ends with an error: nothing opened, and the user learns where the workbook is.
    void elAbridorQueFallaDiceDondeEstaElLibro() {
        VentanaPaneles v("exit 3");
        QVERIFY(v.cargada);
        v.Tabla(u"T,XN 1,YN 10"_s);
        v.w.Accion("MnuTablaExcel")->trigger();
        const std::string archivo = TextoDeRuta(RutaSalida(v.s, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!v.ui.mensajes.empty(), 60000);
        QVERIFY2(v.ui.Ultimo().find("xdg-open terminó con el código 3") != std::string::npos, v.ui.Ultimo().c_str());
        QVERIFY2(v.ui.Ultimo().ends_with("El archivo está en:\n" + archivo), v.ui.Ultimo().c_str());
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
    }

    // Informes > Errores names its workbook in the data editor's own status bar.
    void informeDeErroresEnLaBarraDelEditor() {
        VentanaPaneles v;
        QVERIFY(v.cargada);
        v.s.Ventana.Cajas[6] = {"Y 10", 0, 0};
        fs::path libro;
        v.s.Limpieza.MuestraInforme = [&libro](const fs::path& ruta) {
            libro = ruta;
            return std::string();
        };
        QTest::keyClick(&v.w, Qt::Key_F7);   // MÓDULO > Datos
        auto* datos = v.w.findChild<frmDatos*>();
        QVERIFY(datos && datos->isVisible());
        QVERIFY(!v.w.isVisible());
        v.ui.textos = {"1"};
        datos->Accion("MnuInformeErrores")->trigger();
        QVERIFY(!libro.empty());
        QLabel* panel = datos->findChild<QLabel*>(u"SB1Panel3"_s);
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->toolTip(), ACadenaQt(TextoDeRuta(libro)));
        QVERIFY2(panel->text().contains(ACadenaQt(TextoDeRuta(libro.filename()))), qPrintable(panel->text()));
        QVERIFY2(VentanaPaneles::CabeEntero(panel), qPrintable(panel->text()));
    }
};

ORVA_PRUEBA_DE_VENTANAS(PanelesTest)
#include "paneles_test.moc"
