// A user whose desktop writes numbers with a decimal comma (es_ES): the program
// still writes and reads them with a point. Qt's application takes the user's
// locale for the whole process, printf's numbers included; the test runs itself
// again under such a locale, built for it with localedef, and looks at a table.
#include <QtTest/QtTest>

#include <QAction>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

#include <locale>
#include <vector>

#include "platform/estadistica.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"
#include "ventana_prueba.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;
using namespace orva;

namespace {

const char* const kHijo = "ORVA_PRUEBA_REGIONAL_HIJO";

char ComaDelUsuario() {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
        return '?';
    }
}

// Runs `funcion` of this class in a child process under es_ES.UTF-8.
void EnLocaleConComa(const char* funcion) {
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    QProcess def;
    def.start(u"localedef"_s, {u"-i"_s, u"es_ES"_s, u"-f"_s, u"UTF-8"_s, locales.filePath(u"es_ES.UTF-8"_s)});
    QVERIFY2(def.waitForFinished(-1) && def.exitCode() == 0, def.readAllStandardError().constData());

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"LOCPATH"_s, locales.path());
    entorno.insert(u"LC_ALL"_s, u"es_ES.UTF-8"_s);
    entorno.insert(QString::fromLatin1(kHijo), u"1"_s);
    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(), {u"regional_test"_s, QString::fromLatin1(funcion)});
    QVERIFY(hijo.waitForFinished(-1));
    const QByteArray salida = hijo.readAll();
    QVERIFY2(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0, salida.constData());
}

} // namespace

class RegionalTest : public QObject {
    Q_OBJECT
private slots:
    void laTablaEscribeSusDecimalesConPunto() {
        if (qEnvironmentVariableIsEmpty(kHijo)) return EnLocaleConComa("laTablaEscribeSusDecimalesConPunto");
        QCOMPARE(ComaDelUsuario(), ',');   // the child really runs under the comma locale

        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        auto* texto = qobject_cast<QPlainTextEdit*>(v.w.TextBox(1));
        texto->setPlainText(u"T,XN 1,YN 10"_s);
        v.w.Accion("MnuSintaxisEjecutar")->trigger();
        QCOMPARE(v.s.MensajeError, std::string());
        auto* fg3 = v.w.findChild<QTableWidget*>(u"Fg3"_s);
        QStringList celdas;
        for (int r = 0; r < fg3->rowCount(); ++r)
            for (int c = 0; c < fg3->columnCount(); ++c)
                if (fg3->item(r, c)) celdas << fg3->item(r, c)->text();
        const QString todo = celdas.join(u'|');
        QVERIFY2(todo.contains(u"66.7"_s) && todo.contains(u"33.3"_s), qPrintable(todo));
        QVERIFY2(!todo.contains(u"66,7"_s), qPrintable(todo));
    }

    // SALIDA SPSS runs PSPP, which would take the desktop's comma for its
    // decimals and read none of those the data file writes with a point.
    void laSalidaSpssGuardaSusDecimales() {
        if (qEnvironmentVariableIsEmpty(kHijo)) return EnLocaleConComa("laSalidaSpssGuardaSusDecimales");
        QCOMPARE(ComaDelUsuario(), ',');

        prueba::VentanaConProyecto<> v;
        QVERIFY(v.cargada);
        v.ui.mensajes.clear();   // the start's warning of the desktop's numbers
        v.w.Accion("MnuProcesoPonderacion")->trigger();
        auto* pondera = v.w.findChild<QPlainTextEdit*>(u"Text7"_s);
        pondera->setPlainText(u"Y (SEXO=1)(SEXO=2),E 1 1"_s);
        v.w.Accion("MnuSintaxisEjecutar")->trigger();
        QVERIFY2(v.ui.mensajes.empty(), v.ui.UltimoMensaje().c_str());

        const fs::path sav = v.carpeta.Ruta() / "pesos.sav";
        v.w.Accion("MnuProcesoExporta")->trigger();
        auto* exporta = v.w.findChild<QPlainTextEdit*>(u"Text3"_s);
        exporta->setPlainText(u"SALIDA SPSS\nARCHIVO "_s + ACadenaQt(TextoDeRuta(sav)) + u"\nY SEXO\nY EDAD\nY 10\nY @W"_s);
        v.w.Accion("MnuSintaxisEjecutar")->trigger();
        QVERIFY2(v.ui.UltimoMensaje() == "PSPP guardó los datos en " + TextoDeRuta(sav),
                 qPrintable(ACadenaQt(v.ui.UltimoMensaje())));
        DiccionarioSav d;
        std::vector<double> pesos;
        QCOMPARE(LeeSav(sav, d,
                        [&](const std::vector<ValorSav>& caso) {
                            pesos.push_back(caso.at(3).perdidoSistema ? -1 : caso.at(3).numero);
                            return true;
                        }),
                 std::string());
        QCOMPARE(pesos, (std::vector<double>{0.75, 1.5, 0.75}));
    }
};

ORVA_PRUEBA_DE_VENTANAS_CON(AplicacionOrva, RegionalTest)
#include "regional_test.moc"
