// The table output from the main window over the fixture project ENCUE: Tabla >
// Excel after F1, Lineal Hoja Única over rows marked in the navigation list,
// Tabla > Historial > Excel, and Tabla > Power Point with its chart dialog
// driven as the user does. The desktop's opener and the presentation generator
// are stand-ins that write down their arguments.
#include <QtTest/QtTest>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

#include "output/frmPPT.h"
#include "output/salida_excel.h"
#include "platform/openpyxl.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

const char* const kLeeHojas = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print('hojas=' + ','.join(wb.sheetnames))
for ws in wb.worksheets:
    for row in ws.iter_rows(min_col=1, max_col=2):
        for c in row:
            if c.value is not None:
                print(ws.title + '!' + c.coordinate + '=' + str(c.value).replace('\n', '|'))
)PY";

// The scripted user with the program's own file choosers: what the user meets
// in them is what the program shows.
class GuionConElegidoresQt : public InteraccionGuion {
public:
    InteraccionQt qt;
    bool EligeArchivoGrabar(const std::string& t, const std::string& f, const std::filesystem::path& i,
                            std::filesystem::path& e) override {
        return qt.EligeArchivoGrabar(t, f, i, e);
    }
    bool EligeArchivoAbrirONuevo(const std::string& t, const std::string& f, const std::filesystem::path& i,
                                 std::filesystem::path& e) override {
        return qt.EligeArchivoAbrirONuevo(t, f, i, e);
    }
};

struct VentanaSalidaTablas : prueba::VentanaConProyecto<> {
    prueba::ProgramasDePrueba programas{carpeta.Ruta()};
    const fs::path bin = programas.Carpeta();
    const std::string path = programas.PathAnterior();
    VentanaSalidaTablas() {
        for (const char* n : {"xdg-open", "diapo"}) programas.PonQueAnota(n, bin / (std::string(n) + ".txt"));
    }

    // Runs a line of the Tablas box with F1, as the user does.
    void Ejecuta(const QString& texto, const QString& linea) {
        auto* caja = qobject_cast<QPlainTextEdit*>(w.TextBox(1));
        caja->setFocus();
        caja->setPlainText(texto);
        QTextCursor c = caja->textCursor();
        c.setPosition(static_cast<int>(caja->toPlainText().indexOf(linea)));
        caja->setTextCursor(c);
        w.Accion("MnuSintaxisEjecutar")->trigger();
    }
    // What a stand-in was started with (it runs detached: wait for its file).
    std::string Argumentos(const char* programa) {
        const fs::path f = bin / (std::string(programa) + ".txt");
        for (int i = 0; i < 600 && !fs::exists(f); ++i) ::usleep(100000);
        return prueba::LeeTodo(f);
    }
    std::map<std::string, std::string> Libro(const fs::path& ruta) { return prueba::CorrePython(kLeeHojas, {ruta.native()}); }
};

} // namespace

class SalidaTablasTest : public QObject {
    Q_OBJECT
private slots:
    void tablaExcelGrabaYMuestraElLibro() {
        VentanaSalidaTablas v;
        QVERIFY(v.cargada);
        v.Ejecuta(u"T,XN 1,YN 10\n"_s, u"T,XN"_s);
        QCOMPARE(v.s.MensajeError, std::string());
        v.w.Accion("MnuTablaExcel")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        const fs::path archivo = RutaSalida(v.s, 1);
        QCOMPARE(v.ui.paneles[3], "Preparado. Libro grabado en " + archivo.native());
        QCOMPARE(v.Argumentos("xdg-open"), archivo.native() + "\n");
        const auto hojas = v.Libro(archivo);
        QCOMPARE(hojas.at("hojas"), std::string("1"));
        QCOMPARE(hojas.at("1!B4"), std::string("Recomendaria"));
        QCOMPARE(hojas.at("1!B5"), std::string("Si"));
    }

    // The status bar names the workbook; it outlives the clean-up of the next start,
    // and without an opener a message names it.
    void elLibroMostradoSobreviveAlArranqueSiguiente() {
        VentanaSalidaTablas v;
        QVERIFY(v.cargada);
        v.Ejecuta(u"T,XN 1,YN 10\n"_s, u"T,XN"_s);
        fs::remove(v.bin / "xdg-open");
        prueba::FijaEntorno("PATH", v.bin.c_str());
        v.w.Accion("MnuTablaExcel")->trigger();
        const fs::path archivo = RutaSalida(v.s, 1);
        QVERIFY(fs::exists(archivo));
        QCOMPARE(v.ui.mensajes.size(), size_t(1));
        QVERIFY2(v.ui.UltimoMensaje().find(archivo.native()) != std::string::npos, v.ui.UltimoMensaje().c_str());
        prueba::FijaEntorno("PATH", v.path.c_str());
        v.Ejecuta(u"T,XN 1,YN 10\n"_s, u"T,XN"_s);
        v.ui.mensajes.clear();
        v.programas.Pon("xdg-open", "");
        prueba::FijaEntorno("PATH", (v.bin.native() + ":" + v.path).c_str());
        v.w.Accion("MnuTablaExcel")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.ui.paneles[3], "Preparado. Libro grabado en " + archivo.native());

        // The window ends without closing (its folder is left behind) and the program starts again.
        const fs::path auxiliar = v.s.Proyecto.Carpetas.CarpetaAuxiliar;
        v.s.Proyecto.Carpetas.CandadoVentana.Suelta();
        InteraccionGuion ui2;
        Sesion otra{ui2};
        QVERIFY(IniciaCarpetasSesion(otra));
        QVERIFY(!fs::exists(auxiliar));
        QVERIFY(fs::exists(archivo));
    }

    void linealHojaUnicaTomaLasFilasMarcadas() {
        VentanaSalidaTablas v;
        QVERIFY(v.cargada);
        v.Ejecuta(u"XN 1\nYN 10\nYN 1\n"_s, u"XN 1"_s);
        // F4 with nothing selected in the box lists all its lines.
        auto* caja = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        QTextCursor c = caja->textCursor();
        c.clearSelection();
        caja->setTextCursor(c);
        v.w.Accion("MnuModuloNavegar")->trigger();
        auto* fg5 = v.w.findChild<QTableWidget*>(u"Fg5"_s);
        QVERIFY(fg5 && fg5->isVisible());
        int y10 = -1, y1 = -1;
        for (int r = 0; r < fg5->rowCount(); ++r) {
            const QString c = fg5->item(r, 1) ? fg5->item(r, 1)->text() : QString();
            if (c.startsWith(u"YN 10"_s)) y10 = r;
            else if (c.startsWith(u"YN 1"_s)) y1 = r;
        }
        QString filas;
        for (int r = 0; r < fg5->rowCount(); ++r) filas += (fg5->item(r, 1) ? fg5->item(r, 1)->text() : QString()) + u"|"_s;
        QVERIFY2(y10 >= 0 && y1 >= 0, qPrintable(filas));
        // The user marks the two Y rows with Ctrl+click.
        for (int r : {y10, y1}) {
            const QRect celda = fg5->visualRect(fg5->model()->index(r, 0));
            QTest::mouseClick(fg5->viewport(), Qt::LeftButton, Qt::ControlModifier, celda.center());
        }
        for (int r = 0; r < fg5->rowCount(); ++r) QCOMPARE(v.w.FilaMarcada(5, r), r == y10 || r == y1);
        v.ui.mensajes.clear();
        v.w.Accion("MnuVariablesProcesoLinealHoja")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.ui.paneles[3], "Preparado. Libro grabado en " + RutaSalida(v.s, 1).native());
        const auto hojas = v.Libro(RutaSalida(v.s, 1));
        QCOMPARE(hojas.at("hojas"), std::string("1"));
        // Both tables, one below the other, each against the X axis the window holds.
        QCOMPARE(hojas.at("1!B4"), std::string("Recomendaria"));
        bool sexo = false;
        for (const auto& [k, val] : hojas) sexo = sexo || (k.rfind("1!B", 0) == 0 && k != "1!B4" && val == "Sexo");
        QVERIFY(sexo);
    }

    void historialExcelAbrirYCerrarDesdeElMenu() {
        VentanaSalidaTablas v;
        QVERIFY(v.cargada);
        const fs::path ruta = v.carpeta.Ruta() / "historial.xlsx";
        v.ui.archivosElegidos = {ruta};
        v.w.Accion("MnuTablaHistorialExcelAbrir")->trigger();
        QCOMPARE(v.s.Salida.HistorialExcel, TextoDeRuta(ruta));
        v.Ejecuta(u"T,XN 1,YN 10\n"_s, u"T,XN"_s);
        v.ui.mensajes.clear();
        v.w.Accion("MnuTablaExcel")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());
        QCOMPARE(v.Libro(ruta).at("hojas"), std::string("Recomendaria"));
        v.w.Accion("MnuTablaHistorialExcelCerrar")->trigger();
        QCOMPARE(v.ui.UltimoMensaje(), "Se cerró el historial " + TextoDeRuta(ruta));
        QCOMPARE(v.s.Salida.HistorialExcel, std::string());
    }

    void powerPointMuestraElDialogoYGrafica() {
        VentanaSalidaTablas v;
        QVERIFY(v.cargada);
        QCOMPARE(GrabaParametro(v.s, "Orvawin_GeneradorPresentaciones", (v.bin / "diapo").native()), std::string());
        v.Ejecuta(u"T,XN 1,YN 10\n"_s, u"T,XN"_s);
        // A title pasted from a word processor: its no-break blank reaches the script.
        v.s.Proyecto.TituloEstudio = "Encuesta\xA0" "de prueba";
        bool visto = false;
        std::string guion;
        // The dialog is modal: the user's clicks come once it is up.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmPPT*>(QApplication::activeModalWidget());
            if (!d) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* f = qobject_cast<frmPPT*>(w)) d = f;
            }
            if (!d) return;
            visto = true;
            QTest::keyClicks(d->Texto_Archivo, u"modelo.ppt"_s);
            d->ListX->item(1)->setSelected(true);
            d->ListY->item(0)->setSelected(true);
            // As the box holds it, its no-break blank included.
            guion = DeCadenaQt(d->Text1->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'));
            QTest::mouseClick(d->Boton_Graficar, Qt::LeftButton);
            QTest::mouseClick(d->Boton_Salir, Qt::LeftButton);
        });
        v.w.Accion("MnuTablaPPT")->trigger();
        QVERIFY(visto);
        QVERIFY2(guion.find(" $X 4  \n $Y 5  \n") != std::string::npos, guion.c_str());
        const fs::path archivo = RutaSalida(v.s, 1);
        QCOMPARE(v.Argumentos("diapo"), archivo.native() + "\n");
        const auto hojas = v.Libro(archivo);
        std::string celda = guion;
        std::replace(celda.begin(), celda.end(), '\n', ' ');
        QCOMPARE(hojas.at("1!A1"), celda);
        QVERIFY2(guion.find("&proyecto Encuesta\xA0" "de prueba") != std::string::npos, guion.c_str());
    }

    // Choosing an existing history workbook (or presentation) in the program's
    // own chooser asks nothing about replacing it: the output adds to it.
    void unHistorialExistenteSeEligeSinPreguntarSiSeReemplaza() {
        prueba::VentanaConProyecto<GuionConElegidoresQt> v;
        QVERIFY(v.cargada);
        const fs::path libro = v.carpeta.Ruta() / "historial.xlsx", ppt = v.carpeta.Ruta() / "historial.ppt";
        prueba::EscribeArchivo(libro, "libro del usuario");
        prueba::EscribeArchivo(ppt, "presentación del usuario");
        const struct {
            const char* accion;
            fs::path ruta;
            const std::string& elegido;
        } casos[] = {{"MnuTablaHistorialExcelAbrir", libro, v.s.Salida.HistorialExcel},
                     {"MnuTablaHistorialPPTAbrir", ppt, v.s.Salida.HistorialPPT}};
        for (const auto& c : casos) {
            // The user types the name and presses Enter; any box shown is noted and declined.
            QStringList cajas;
            int dialogos = 0;
            QTimer usuario;
            usuario.setInterval(5);
            QObject::connect(&usuario, &QTimer::timeout, [&] {
                QWidget* m = QApplication::activeModalWidget();
                if (auto* caja = qobject_cast<QMessageBox*>(m)) {
                    cajas << caja->text();
                    caja->reject();
                } else if (auto* d = qobject_cast<QFileDialog*>(m)) {
                    if (dialogos++ > 0) return d->reject();
                    auto* nombre = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
                    nombre->setText(QRuta(c.ruta));
                    // Pressed from the dialog's own loop: a box it opens finds this timer free.
                    QMetaObject::invokeMethod(
                        nombre, [nombre] { QTest::keyClick(nombre, Qt::Key_Return); }, Qt::QueuedConnection);
                }
            });
            usuario.start();
            v.ui.respuestas = {Respuesta::Si};
            v.w.Accion(c.accion)->trigger();
            usuario.stop();
            QVERIFY2(cajas.isEmpty(), qPrintable(cajas.join(u"\n"_s)));
            QCOMPARE(c.elegido, TextoDeRuta(c.ruta));
        }
        QCOMPARE(prueba::LeeTodo(libro), std::string("libro del usuario"));
    }
};

ORVA_PRUEBA_DE_VENTANAS(SalidaTablasTest)
#include "salida_tablas_test.moc"
