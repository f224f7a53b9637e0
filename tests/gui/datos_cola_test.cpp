// A new case saved in the data editor by keys, over a data file that holds
// more than its header counts (five whole records a crash left uncounted, or
// the start of one cut off): the case goes after the counted ones and what
// followed them stays after it, byte for byte, as the window shows and the
// header counts.
#include <QtTest/QtTest>

#include <QLabel>

#include "comun/prueba.h"
#include "dataeditor/frmDatos.h"
#include "mainwindow/form1.h"
#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

class DatosColaTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }

    void unCasoNuevoDejaLaColaTrasEl() {
        for (int cola : {5 * 34, 17}) {
            qInfo() << "bytes past the count:" << cola;
            prueba::CarpetaPrueba carpeta;
            prueba::FijaUltimoProyecto(carpeta.Ruta());
            const fs::path datos = carpeta.Ruta() / "proyectos" / "ENCUE" / "ENCUED.QDX";
            const std::string casos = prueba::LeeTodo(datos);
            // The tail: bytes no case holds, so that any of them written over shows.
            std::string bytes;
            for (int i = 0; i < cola; ++i) bytes += static_cast<char>('a' + i % 26);
            prueba::EscribeArchivo(datos, casos + bytes);

            InteraccionGuion ui;
            Sesion s{ui};
            form1 w{s};
            QVERIFY(w.Form_Load());
            w.activateWindow();
            (void)QTest::qWaitForWindowActive(&w);
            QTest::keyClick(&w, Qt::Key_F7);   // MÓDULO > Datos
            frmDatos* e = w.findChild<frmDatos*>();
            QVERIFY(e && e->isVisible());
            auto tecla = [e](int t, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(e, static_cast<Qt::Key>(t), m);
            };
            tecla(Qt::Key_End);
            tecla(Qt::Key_F1);
            for (int t : {Qt::Key_2, Qt::Key_3, Qt::Key_5}) tecla(t, Qt::KeypadModifier);
            tecla(Qt::Key_F1);
            QVERIFY2(ui.mensajes.empty(), ui.mensajes.empty() ? "" : ui.UltimoMensaje().c_str());
            const std::string despues = prueba::LeeTodo(datos);
            QCOMPARE(despues.size(), casos.size() + 34 + bytes.size());
            QCOMPARE(despues.substr(0, casos.size()), casos);
            QCOMPARE(despues.substr(casos.size(), 7), std::string("    235"));
            QCOMPARE(despues.substr(casos.size() + 34), bytes);
            // The header counts 4 cases: the 4-byte real 4.0, little-endian, at position 130.
            QCOMPARE(prueba::LeeTodo(carpeta.Ruta() / "proyectos" / "ENCUE" / "ENCUET.QDX").substr(129, 4),
                     std::string("\x00\x00\x80\x40", 4));
            QCOMPARE(e->findChild<QLabel*>(u"Label2"_s)->text(), u" Caso: NUEVO / 4"_s);
            // The case saved is the one the editor shows as case 4.
            tecla(Qt::Key_Up);
            QCOMPARE(e->findChild<QLabel*>(u"Label2"_s)->text(), u" Registro: 4 / 4"_s);
        }
    }
};

ORVA_PRUEBA_DE_VENTANAS(DatosColaTest)
#include "datos_cola_test.moc"
