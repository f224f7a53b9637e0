/*
 * Shows a sorted list of projects and leaves the start of the chosen row in
 * s_.Red.ProyectoRedElegido. Muestra fills the list and blocks in exec(); ABRIR, a double click or
 * CANCELAR hides the window, which ends that loop. Only a successful ABRIR writes the choice, so
 * after a cancel the session still holds the earlier value.
 */
#include "network/frmORVAred.h"

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>

#include "platform/qt_comandos.h"
#include "project/apariencia.h"
#include "widgets/qt_apariencia.h"
#include "platform/twips.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

frmORVAred::frmORVAred(Sesion& s, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), s_(s) {
    setObjectName(u"frmORVAred"_s);
    setWindowTitle(u"Proyectos en ORVAred"_s);
    auto* barra = new QMenuBar(this);
    // Kept because resizeEvent places the bar by hand; no layout manages this window.
    barra_ = barra;
    QAction* abrir = barra->addAction(u"ABRIR"_s);
    abrir->setObjectName(u"MnuAbrir"_s);
    QAction* salir = barra->addAction(u"CANCELAR"_s);
    salir->setObjectName(u"MnuSalir"_s);
    ConectaOrden(s_.UI, abrir, &QAction::triggered, this, [this] { MnuAbrir_Click(); });
    ConectaOrden(s_.UI, salir, &QAction::triggered, this, [this] { MnuSalir_Click(); });

    List1 = new QListWidget(this);
    List1->setObjectName(u"List1"_s);
    List1->setSortingEnabled(true);
    ConectaOrden(s_.UI, List1, &QListWidget::itemDoubleClicked, this, [this] { MnuAbrir_Click(); });
    // The list's margins and five of its rows below the bar (resizeEvent).
    setMinimumSize(Px(230) + Px(4000), barra->sizeHint().height() + Px(200) + Px(1500));

    // Placed once, in the middle of the screen.
    const QScreen* pantalla = padre && padre->screen() ? padre->screen() : QGuiApplication::primaryScreen();
    const QRect area = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
    // On the 1024 x 768 fallback this gives position 102, 92 and size 819 x 537; the minimum size
    // set above still wins on a small screen.
    setGeometry(area.x() + static_cast<int>(0.1 * area.width()), area.y() + static_cast<int>(0.12 * area.height()),
                static_cast<int>(0.8 * area.width()), static_cast<int>(0.7 * area.height()));
}

void frmORVAred::Muestra(const std::string& titulo, const std::vector<std::string>& items) {
    List1->clear();
    for (const std::string& i : items) List1->addItem(ACadenaQt(i));
    // Nothing is preselected, so ABRIR without a choice ends in the message instead of opening the
    // first row.
    List1->setCurrentRow(-1);
    List1->clearSelection();
    setWindowTitle(ACadenaQt(titulo));
    exec();
}

void frmORVAred::MnuAbrir_Click() {
    QListWidgetItem* item = List1->currentItem();
    // Both tests are needed: a row can be current without being selected, for instance when the
    // keyboard focus enters the list.
    if (!item || !item->isSelected()) {
        s_.UI->Mensaje("Ningún proyecto seleccionado");
        return;
    }
    // Each row must begin with its five-character key: "00123 Casa" stores "00123". A shorter row
    // is taken whole.
    s_.Red.ProyectoRedElegido = DeCadenaQt(item->text()).substr(0, 5);
    hide();
}

void frmORVAred::MnuSalir_Click() { hide(); }

void frmORVAred::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The list fills the window below the menu bar, with a margin.
    const int arriba = barra_->sizeHint().height();
    // Of the 230 twips taken from the width, 100 lie to the left and 130 to the right; the 200 of
    // the height split evenly above and below.
    const int ancho = width() - Px(230), alto = height() - arriba - Px(200);
    if (ancho <= 0 || alto <= 0) return;
    barra_->setGeometry(0, 0, width(), arriba);
    List1->setGeometry(Px(100), arriba + Px(100), ancho, alto);
    // Read again at each resize; the first one comes with the first showing, so the constructor
    // sets no font or colours.
    const AparienciaTexto a = LeeAparienciaTexto(s_);
    PonFuente(List1, a);
    PonColores(List1, a);
}

} // namespace orva
