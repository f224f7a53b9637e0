// Qt's own dialogs and the input boxes speak Spanish.
#include <QtTest/QtTest>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/qt_interaccion.h"
#include "gui/programa_ventanas.h"

using namespace Qt::StringLiterals;

namespace {

// Hidden buttons are skipped and the mnemonic ampersand is dropped. The sort makes the result
// independent of the order in which the widget tree yields the buttons.
QStringList TextosBotones(QWidget* d) {
    QStringList r;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->isVisible()) r << b->text().remove(u'&');
    r.sort();
    return r;
}

// A missing label gives an empty string, so the caller's comparison fails instead of dereferencing
// null.
QString TextoEtiqueta(QWidget* d, const char* nombre) {
    QLabel* l = d->findChild<QLabel*>(QString::fromLatin1(nombre));
    return l ? l->text().remove(u'&') : QString();
}

} // namespace

class IdiomaTest : public QObject {
    Q_OBJECT
private slots:
    // Runs first, before Qt's translation is loaded: the box sets its own captions.
    void CajaDeTextoConAceptarYCancelar() {
        orva::InteraccionQt ui;
        QStringList botones;
        // PideTexto blocks in a modal loop, so the step is queued beforehand and runs inside that
        // loop, when the box is already the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            botones = TextosBotones(d);
            QLineEdit* e = d->findChild<QLineEdit*>();
            QVERIFY(e);
            e->setText(u"Año"_s);
            // Return accepts the box; until something closes it, PideTexto does not come back.
            QTest::keyClick(e, Qt::Key_Return);
        });
        std::string r;
        QVERIFY(ui.PideTexto("Nombre:", "Nuevo", "", r));
        QCOMPARE(botones, (QStringList{u"Aceptar"_s, u"Cancelar"_s}));
        QCOMPARE(r, std::string("A\xF1o"));
    }

    void ElegirArchivoEnCastellano() {
        // The translation has to be installed before the dialog is created, because its captions
        // are fetched as it is built.
        QVERIFY(orva::CargaTraduccionQt(*QCoreApplication::instance()));
        orva::InteraccionQt ui;
        QStringList botones;
        QString buscar, nombre, tipos;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            botones = TextosBotones(d);
            buscar = TextoEtiqueta(d, "lookInLabel");
            nombre = TextoEtiqueta(d, "fileNameLabel");
            tipos = TextoEtiqueta(d, "fileTypeLabel");
            // Rejecting ends the modal loop and makes EligeArchivoAbrir return false, which the
            // test expects.
            d->reject();
        });
        std::filesystem::path elegido;
        QVERIFY(!ui.EligeArchivoAbrir("Abrir proyecto", "Proyectos (*.prj)|*.prj", {}, elegido));
        QCOMPARE(botones, (QStringList{u"Abrir"_s, u"Cancelar"_s}));
        QCOMPARE(buscar, u"Ver en:"_s);
        QCOMPARE(nombre, u"Nombre de fichero:"_s);
        QCOMPARE(tipos, u"Ficheros de tipo:"_s);
    }
};

ORVA_PRUEBA_DE_VENTANAS(IdiomaTest)
#include "idioma_test.moc"
