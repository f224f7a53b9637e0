/*
 * Lets the user pick a folder and type a code, then saves the project there. Folder handling comes
 * from the base, which calls Dir1_Change after each change to show the path and refill the project
 * list. GUARDAR closes the dialog with Accepted when GuardaProyectoComo returns true; the other
 * exits end in Rejected. The constructor sets no folder, so PonCarpeta has to be called for one to
 * show at the start.
 */
#include "project/frmGuardarProyecto.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "project/guarda_proyecto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

QLabel* Rotulo(const QString& texto, const QString& nombre, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

frmGuardarProyecto::frmGuardarProyecto(Sesion& s, QWidget* padre) : frmCarpetaBase(s, padre, 200) {
    setObjectName(u"frmGuardarProyecto"_s);
    setWindowTitle(u"Guardar Proyecto"_s);
    LetraLista(u"Courier New"_s);
    auto* rejilla = new QGridLayout;
    Label2 = Rotulo(u"Carpeta de destino: "_s, u"Label2"_s, this);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(u"Text2"_s);
    // The path follows the folder chosen in the tree and is not typed.
    Text2->setReadOnly(true);
    Label1 = Rotulo(u"Código (5 caracteres): "_s, u"Label1"_s, this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setMaximumWidth(90);
    rejilla->addWidget(Label2, 0, 0);
    rejilla->addWidget(Text2, 0, 1);
    rejilla->addWidget(Label1, 1, 0);
    rejilla->addWidget(Text1, 1, 1, Qt::AlignLeft);
    Pie()->addLayout(rejilla);
    ConectaOrden(s_.UI, AgregaMenu("MnuGuardar", u"GUARDAR"_s), &QAction::triggered, this,
                 [this] { MnuGuardar_Click(); });
    ConectaOrden(s_.UI, AgregaMenu("MnuCancelar", u"CANCELAR"_s), &QAction::triggered, this,
                 [this] { MnuCancelar_Click(); });
    if (const QScreen* pantalla = QApplication::primaryScreen()) {
        // On a free area of 1000 by 1000 at the origin, the dialog sits at 100, 120 and measures
        // 800 by 700.
        const QRect r = pantalla->availableGeometry();
        setGeometry(r.x() + static_cast<int>(0.1 * r.width()), r.y() + static_cast<int>(0.12 * r.height()),
                    static_cast<int>(0.8 * r.width()), static_cast<int>(0.7 * r.height()));
    }
}

void frmGuardarProyecto::Dir1_Change() {
    Text2->setText(QRuta(Carpeta()));
    // The entry of the open project, if listed, is selected.
    LlenaProyectos(s_.Proyecto.CodigoLocal);
}

void frmGuardarProyecto::MnuGuardar_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool hecho = GuardaProyectoComo(s_, Carpeta(), DeCadenaQt(Text1->text()));
    // Override cursors stack, so each set needs its restore, whether or not the save succeeded.
    QApplication::restoreOverrideCursor();
    // After a failed save the dialog stays open with the folder and code in place for another try.
    if (hecho) {
        hide();
        done(Accepted);
    }
}

void frmGuardarProyecto::MnuCancelar_Click() {
    hide();
    // done() and not reject(), which is overridden below to call this method and would recurse.
    done(Rejected);
}

// Esc and the close box are CANCELAR.
void frmGuardarProyecto::reject() { MnuCancelar_Click(); }

} // namespace orva
