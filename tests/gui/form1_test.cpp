/*
 * Shows the main window over a scripted interaction and checks its title, then checks that CP1252
 * text survives the trip to QString and back.
 */
#include <QtTest/QtTest>

#include "mainwindow/form1.h"
#include "platform/interaccion_guion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;

class Form1Test : public QObject {
    Q_OBJECT
private slots:
    void abreConElTitulo() {
        orva::InteraccionGuion ui;
        orva::Sesion s(ui);
        orva::form1 w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.windowTitle().startsWith(u"ORVAwin"_s));
    }
    void textoCp1252IdaYVuelta() {
        std::string todos;
        // Byte 0 is left out. Where char is signed, values 128 to 255 arrive negative, and the
        // conversion must still map them one to one.
        for (int i = 1; i < 256; ++i) todos.push_back(static_cast<char>(i));
        QCOMPARE(orva::DeCadenaQt(orva::ACadenaQt(todos)), todos);
        QCOMPARE(orva::ACadenaQt("Edición"), u"Edición"_s);
        QCOMPARE(orva::ACadenaQt("\x80"), u"€"_s);
    }
};

ORVA_PRUEBA_DE_VENTANAS(Form1Test)
#include "form1_test.moc"
