/*
 * Builds the version box and closes it on input. The constructor stacks the labels in one frame
 * and sets the dialog as that frame's event filter, so keys arrive at keyPressEvent and clicks at
 * eventFilter. Both end in close(), which also deletes the window: create it with new and keep no
 * plain pointer to it afterwards.
 */
#include "mainwindow/frmSplash.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "mainwindow/geometria.h"
#include "platform/qt_texto.h"
#include "platform/twips.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// The size goes through setPointSizeF because 15.75 points would not fit an integer size.
QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto, double puntos, bool negrita) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    QFont f(u"Arial"_s);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    l->setFont(f);
    return l;
}

} // namespace

frmSplash::frmSplash(const std::string& version, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(u"frmSplash"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(6540), Px(4320));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(u"Frame1"_s);
    Frame1_->setFrameShape(QFrame::Box);
    // The frame fills the dialog, and plain labels ignore presses, so a click on a text passes up
    // to the frame and meets this filter too.
    Frame1_->installEventFilter(this);
    capa->addWidget(Frame1_);

    auto* contenido = new QVBoxLayout(Frame1_);
    contenido->setContentsMargins(Px(300), Px(300), Px(300), Px(300));
    auto* imgLogo = new QLabel(Frame1_);
    imgLogo->setObjectName(u"imgLogo"_s);
    contenido->addWidget(imgLogo);
    contenido->addWidget(Etiqueta(Frame1_, u"lblProductName"_s, u"ORVAwin"_s, 15.75, true));
    lblVersion_ = Etiqueta(Frame1_, u"lblVersion"_s, u"Versión "_s + ACadenaQt(version), 12, true);
    lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contenido->addWidget(lblVersion_, 0, Qt::AlignRight);
    for (int i = 0; i < 4; ++i) contenido->addWidget(new QLabel(Frame1_));
    contenido->addStretch();
    contenido->addWidget(Etiqueta(Frame1_, u"lblCompany"_s, u"ORVA"_s, 15.75, true));

    // With no screen the position is left to Qt. move() takes the top left corner, hence the half
    // sizes: around a centre at x = 960, a window 400 wide starts at 760.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
    // Any key that types a character closes it.
    if (!e->text().isEmpty()) {
        close();
        return;
    }
    // Keys without text, such as Shift or the arrows, keep QDialog's handling.
    QDialog::keyPressEvent(e);
}

bool frmSplash::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == Frame1_ && e->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}

} // namespace orva
