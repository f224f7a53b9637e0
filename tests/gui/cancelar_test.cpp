// Cancelar and Esc in the program's own input boxes (the Qt interaction, the
// boxes answered by keys and clicks) end the command that asked: Informes >
// Errores lists nothing and opens nothing, the TURF syntax is not shown, the
// shift of the data editor's structure shifts nothing, and the tablet update
// replaces no case.
#include <QtTest/QtTest>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <deque>
#include <functional>

#include "comun/exportador_stg.h"
#include "comun/prueba.h"
#include "dataeditor/frmDatos.h"
#include "mainwindow/form1.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "widgets/qt_editor.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

// The program's own boxes; only the file chooser answers from a list.
class InteraccionTeclado : public InteraccionQt {
public:
    std::deque<fs::path> archivos;
    bool EligeArchivoAbrir(const std::string&, const std::string&, const fs::path&, fs::path& elegido) override {
        if (archivos.empty()) return false;
        elegido = archivos.front();
        archivos.pop_front();
        return true;
    }
};

// How the user leaves an input box.
enum class Salida { Esc, BotonCancelar };

// What the user does in each input box, in order: types an answer and presses
// Enter, or leaves it. The prompts of the boxes met are returned; a message box
// met on the way is closed and noted with "caja: " and its text.
struct Paso {
    QString texto;      // typed, then Enter
    bool sale = false;  // leaves the box instead
};

QStringList Responde(const std::function<void()>& orden, std::deque<Paso> pasos, Salida salida,
                     const std::function<void()>& antesDeSalir = {}) {
    QStringList vistas;
    QPointer<QWidget> ultima;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == ultima) return;
        ultima = modal;
        if (auto* caja = qobject_cast<QMessageBox*>(modal)) {
            vistas << u"caja: "_s + caja->text();
            return caja->reject();
        }
        auto* caja = qobject_cast<QInputDialog*>(modal);
        if (!caja) return;
        vistas << caja->labelText();
        auto* linea = caja->findChild<QLineEdit*>();
        if (pasos.empty() || !linea) return caja->reject();
        const Paso r = pasos.front();
        pasos.pop_front();
        if (!r.sale) {
            linea->selectAll();
            QTest::keyClicks(linea, r.texto);
            QTest::keyClick(linea, Qt::Key_Return);
            return;
        }
        if (antesDeSalir) antesDeSalir();
        if (salida == Salida::Esc) return QTest::keyClick(linea, Qt::Key_Escape);
        for (QPushButton* b : caja->findChildren<QPushButton*>())
            if (b->text() == u"Cancelar"_s) return QTest::mouseClick(b, Qt::LeftButton);
        vistas << u"sin botón Cancelar"_s;
        caja->reject();
    });
    t.start();
    orden();
    t.stop();
    return vistas;
}

struct VentanaCancelar : prueba::VentanaConProyecto<InteraccionTeclado> {
    prueba::ProgramasDePrueba programas{carpeta.Ruta()};
    int informesMostrados = 0;

    VentanaCancelar() {
        programas.Pon("xdg-open", "exit 0");
        s.Limpieza.MuestraInforme = [this](const fs::path&) {
            ++informesMostrados;
            return std::string();
        };
        w.activateWindow();
        cargada = cargada && QTest::qWaitForWindowActive(&w);
    }
    frmDatos* AbreEditor() {
        QTest::keyClick(&w, Qt::Key_F7);   // MÓDULO > Datos
        auto* e = w.findChild<frmDatos*>();
        return e && e->isVisible() ? e : nullptr;
    }
    // Every file under the test's folder whose name holds `parte`.
    QStringList Archivos(const std::string& parte) const {
        QStringList r;
        for (const auto& e : fs::recursive_directory_iterator(carpeta.Ruta()))
            if (e.path().filename().native().find(parte) != std::string::npos) r << QRuta(e.path());
        return r;
    }
    std::string Datos() const { return prueba::LeeTodo(s.Proyecto.CarpetaProyecto / "ENCUED.QDX"); }
};

const Paso kSale{QString(), true};

void Salidas() {
    QTest::addColumn<bool>("esc");
    QTest::newRow("Esc") << true;
    QTest::newRow("Cancelar") << false;
}

} // namespace

class CancelarTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    // Informes > Errores: the run starts only on Aceptar; an empty answer still lists no columns.
    void informeDeErrores_data() { Salidas(); }
    void informeDeErrores() {
        QFETCH(bool, esc);
        const Salida salida = esc ? Salida::Esc : Salida::BotonCancelar;
        VentanaCancelar v;
        QVERIFY(v.cargada);
        v.s.Ventana.Cajas[6] = {"Y 10", 0, 0};   // a cleaning rule: Recomendaria answered
        frmDatos* e = v.AbreEditor();
        QVERIFY(e);
        const QStringList vistas = Responde([&] { e->Accion("MnuInformeErrores")->trigger(); }, {kSale}, salida);
        QCOMPARE(vistas, QStringList{u"Escriba las columnas que desea listar junto con los errores"_s});
        QCOMPARE(v.Archivos("Errores"), QStringList());
        QCOMPARE(v.Archivos("Observaciones"), QStringList());
        QCOMPARE(v.informesMostrados, 0);
        // Aceptar with the blank default answer: the report of every case, shown.
        const QStringList otra = Responde([&] { e->Accion("MnuInformeErrores")->trigger(); }, {{QString()}}, salida);
        QVERIFY2(otra == vistas, qPrintable(otra.join(u" / "_s)));
        QCOMPARE(v.Archivos("Errores").size(), 1);
        QCOMPARE(v.informesMostrados, 1);
    }

    // Sintaxis para TURF: no syntax shown, no file of it written.
    void sintaxisTurf_data() { Salidas(); }
    void sintaxisTurf() {
        QFETCH(bool, esc);
        const Salida salida = esc ? Salida::Esc : Salida::BotonCancelar;
        VentanaCancelar v;
        QVERIFY(v.cargada);
        const QStringList vistas = Responde([&] { v.w.Accion("MnuSintaxisTURF")->trigger(); }, {kSale}, salida);
        QCOMPARE(vistas, QStringList{u"Lista de columnas"_s});
        frmEditor* visor = frmEditor::Abierto(v.s);
        QVERIFY(!visor || !visor->isVisible());
        QCOMPARE(v.Archivos("TURF"), QStringList());
    }

    // Estructura > Desplazar, left at the prefix: neither data nor structure change.
    void desplazarColumnas_data() { Salidas(); }
    void desplazarColumnas() {
        QFETCH(bool, esc);
        const Salida salida = esc ? Salida::Esc : Salida::BotonCancelar;
        VentanaCancelar v;
        QVERIFY(v.cargada);
        frmDatos* e = v.AbreEditor();
        QVERIFY(e);
        const fs::path estructura = v.s.Proyecto.CarpetaProyecto / "ENCUER.QDX";
        const std::string texto = prueba::LeeTodo(estructura), datos = v.Datos();
        const QStringList vistas =
            Responde([&] { e->Accion("MnuEstructuraDesplazar")->trigger(); }, {{u"2"_s}, kSale}, salida);
        QCOMPARE(vistas, (QStringList{u"Desplazamiento hacia la derecha (cantidad de columnas):"_s,
                                      u"Agregar el siguiente prefijo a las columnas desplazadas:"_s}));
        QCOMPARE(prueba::LeeTodo(estructura), texto);
        QCOMPARE(v.Datos(), datos);
        QCOMPARE(v.s.Proyecto.NumColumnas, 30.0f);
        QCOMPARE(v.Archivos("ANTERIOR"), QStringList());
    }

    // Actualizar Datos de Tablets, left once the exporter has finished: the cases stay.
    void actualizarDatosDeTablets_data() { Salidas(); }
    void actualizarDatosDeTablets() {
        QFETCH(bool, esc);
        const Salida salida = esc ? Salida::Esc : Salida::BotonCancelar;
        VentanaCancelar v;
        QVERIFY(v.cargada);
        prueba::ExportadorStg stg(v.carpeta.Ruta() / "stg");
        stg.Libros(R"([["encuesta.xlsx", [["ID", "SEXO"], [7, 2], [8, 1]]]])");
        v.w.Accion("MnuProcesoInicio")->trigger();
        auto* inicio = v.w.findChild<QTextEdit*>(u"RText2"_s);
        QVERIFY(inicio && inicio->isVisible());
        inicio->setPlainText(u"BASE STG, user u, pass p, org o, surveyid 9"_s);
        v.ui.archivos = {stg.Programa()};
        const std::string datos = v.Datos();
        // The user waits for the exporter (bounded by a count, not a clock).
        const auto esperaExportador = [&] {
            for (int i = 0; i < 24000 && !fs::exists(stg.Listo()); ++i) QTest::qSleep(5);
        };
        const QStringList vistas = Responde([&] { v.w.Accion("MnuProyectoActualizarDatosSTG")->trigger(); },
                                            {kSale}, salida, esperaExportador);
        QCOMPARE(vistas, QStringList{u"Continúe una vez que termine el proceso que acaba de comenzar"_s});
        QVERIFY(fs::exists(stg.Listo()));
        QCOMPARE(v.Datos(), datos);
        QCOMPARE(v.s.Proyecto.NumCasos, 3.0f);
        frmEditor* visor = frmEditor::Abierto(v.s);
        QVERIFY(!visor || !visor->isVisible());
        QCOMPARE(v.w.Panel(3)->text(), u"Preparado"_s);
    }
};

ORVA_PRUEBA_DE_VENTANAS(CancelarTest)
#include "cancelar_test.moc"
