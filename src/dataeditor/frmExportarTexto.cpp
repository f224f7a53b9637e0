/*
 * Asks for a range of questionnaires and a target file, and hands both to ExportaTextoParcial.
 * Total holds the mode, 1 for all the questionnaires and 0 for a range, and Parcial_Click switches
 * it together with the texts and the range box. Explorar only fills in the file name; the export
 * starts in Aceptar_Click, which closes the dialog when it succeeds and leaves it open otherwise.
 */
#include "dataeditor/frmExportarTexto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <exception>

#include "dataeditor/texto_casos.h"
#include "platform/qt_comandos.h"
#include "platform/twips.h"
#include "platform/numeros.h"
#include "platform/qt_controles.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

frmExportarTexto::frmExportarTexto(Sesion& sesion, QWidget* editor)
    : QDialog(editor, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint), sesion_(sesion) {
    setObjectName(u"frmExportarTexto"_s);
    setWindowTitle(u"Exportar datos en formato texto"_s);
    Label1_ = new QLabel(this);
    Label1_->setObjectName(u"Label1"_s);
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(u"Text1"_s);
    Parcial_ = new QPushButton(this);
    Parcial_->setObjectName(u"Parcial"_s);
    Label2_ = new QLabel(u"al achivo"_s, this);
    Label2_->setObjectName(u"Label2"_s);
    Text2_ = new QLineEdit(this);
    Text2_->setObjectName(u"Text2"_s);
    Explorar_ = new QPushButton(u"Explorar"_s, this);
    Explorar_->setObjectName(u"Explorar"_s);
    Aceptar_ = new QPushButton(u"Aceptar"_s, this);
    Aceptar_->setObjectName(u"Aceptar"_s);
    Cancelar_ = new QPushButton(u"Salir"_s, this);
    Cancelar_->setObjectName(u"Cancelar"_s);
    // In a QDialog push buttons are auto-default, so Enter in a text box would click one of them;
    // turning this off keeps Enter from starting an export or leaving.
    for (QPushButton* b : {Parcial_, Explorar_, Aceptar_, Cancelar_}) b->setAutoDefault(false);
    Label1_->setGeometry(Px(600), Px(400), Px(2600), Px(350));
    Text1_->setGeometry(Px(3300), Px(400), Px(2200), Px(350));
    Parcial_->setGeometry(Px(5730), Px(400), Px(1500), Px(350));
    Label2_->setGeometry(Px(600), Px(900), Px(750), Px(350));
    Text2_->setGeometry(Px(1450), Px(900), Px(4100), Px(350));
    Explorar_->setGeometry(Px(5750), Px(900), Px(1500), Px(350));
    Aceptar_->setGeometry(Px(5500), Px(1700), Px(1000), Px(350));
    Cancelar_->setGeometry(Px(6600), Px(1700), Px(1000), Px(350));
    setFixedSize(Px(8000), Px(3000) - Px(400));
    // Room for the longer of the two texts that Label1 and Parcial take.
    Label1_->setText(u"Exportar cuestionarios en posiciones"_s);
    Parcial_->setText(u"Total < PARCIAL"_s);
    // Has to come after the widest texts are in place and before Parcial_Click below swaps them
    // for those of the starting mode.
    AjustaAnchosATextos(this);
    move(Px(2000), Px(2000));
    ConectaOrden(sesion_.UI, Parcial_, &QPushButton::clicked, this, [this] { Parcial_Click(); });
    ConectaOrden(sesion_.UI, Explorar_, &QPushButton::clicked, this, [this] { Explorar_Click(); });
    ConectaOrden(sesion_.UI, Aceptar_, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    ConectaOrden(sesion_.UI, Cancelar_, &QPushButton::clicked, this, [this] { reject(); });
    // Opens in the all-questionnaires mode, with the range of every position ready for the other.
    Total = 0;
    Text1_->setText(ACadenaQt("1/" + TextoEntero(std::lround(sesion_.Proyecto.NumCasos))));
    Text2_->setText(ACadenaQt(ArchivoTextoPropuesto(sesion_)));
    Parcial_Click();
}

// The word in capitals on the button is the mode in force. Hiding the range box does not clear it,
// so a range already typed is still there on returning to the partial mode.
void frmExportarTexto::Parcial_Click() {
    if (Total == 1) {
        Total = 0;
        Parcial_->setText(u"Total < PARCIAL"_s);
        Label1_->setText(u"Exportar cuestionarios en posiciones"_s);
        Text1_->show();
        Text1_->setFocus();
        Text1_->selectAll();
    } else {
        Total = 1;
        Parcial_->setText(u"TOTAL > Parcial"_s);
        Label1_->setText(u"Exportar TODOS los cuestionarios"_s);
        Text1_->hide();
    }
}

void frmExportarTexto::Explorar_Click() {
    fs::path inicial, elegido;
    const fs::path& local = sesion_.Proyecto.CarpetaLocal;
    std::error_code ec;
    // Browsing starts in the parent of the local folder, so "C:/datos/estudio" opens "C:/datos".
    // If the folder is unset or does not exist, inicial stays empty; the error code overload keeps
    // a failed check from throwing.
    if (!local.empty() && fs::is_directory(local, ec)) inicial = local.parent_path();
    if (!sesion_.UI->EligeArchivoGrabar("Selección de archivo",
                                        "*.txt |*.txt|*.dat |*.dat|*.asc |*.asc|*.* |*.*", inicial, elegido))
        return;
    Text2_->setText(ACadenaQt(TextoDeRuta(elegido)));
}

// A false result or an exception leaves the dialog open with its fields intact, so the user can
// correct them and try again. The range text is passed in both modes, and the flag tells the
// export which one applies.
void frmExportarTexto::Aceptar_Click() {
    bool hecho = false;
    try {
        hecho = ExportaTextoParcial(sesion_, Total == 1, DeCadenaQt(Text1_->text()), DeCadenaQt(Text2_->text()));
    } catch (const std::exception& e) {
        sesion_.UI->Mensaje(std::string("Error durante la exportación: ") + e.what());
    }
    if (hecho) accept();
}

void frmExportarTexto::keyPressEvent(QKeyEvent* e) {
    // Escape leaves as Salir does, whatever modifiers are held with it.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace orva
