// Form_Resize: the window applies the geometry, the visibility and the menus
// that the core computes for the current mode.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QWindow>

#include "mainwindow/form1.h"
#include "mainwindow/geometria.h"
#include "mainwindow/menus.h"
#include "mainwindow/procesos.h"
#include "mainwindow/rotulos.h"
#include "platform/qt_colores.h"
#include "platform/qt_controles.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// Each value is rounded on its own to the nearest pixel: a quotient of 10.4 gives 10 and one of
// 10.5 gives 11. A negative width or height, which a very small window can produce, becomes 0, so
// the rectangle never turns inside out.
QRect Pixeles(const Rectangulo& r) {
    auto px = [](double t) { return static_cast<int>(t / TwipsPorPixel + 0.5); };
    return QRect(px(r.Left), px(r.Top), std::max(0, px(r.Width)), std::max(0, px(r.Height)));
}

// Base also fills the area below the last row. Cells with their own background brush keep it, so a
// repaint of the rows is not undone here.
void ColoreaFijas(QTableWidget* g, QColor color) {
    QPalette p = g->palette();
    p.setColor(QPalette::Base, color);
    g->setPalette(p);
}

} // namespace

void form1::Form_Resize() {
    Sesion& s = sesion_;
    EstadoVentana& v = s.Ventana;
    const bool botones = MuestraBotones(s);
    const QColor colorBotones = QColorDeWindows(ColorBotones(s));
    setWindowTitle(ACadenaQt(TituloVentana(s)));

    EntradaDisposicion e = EntradaDesdeCliente(centro_->width(), centro_->height(),
                                               statusBar()->isVisible() ? statusBar()->height() : 0);
    // The window's real size: a project open puts the divider at half its width.
    v.Width = e.Ancho;
    e.MostrarBotones = botones;
    e.Proceso = v.ProcesoActual;
    e.TemasVisibles = v.TemasVisibles;
    e.PosicionDivisorVertical = v.PosicionDivisorVertical;
    e.PosicionDivisorHorizontal = v.PosicionDivisorHorizontal;
    const Disposicion d = CalculaDisposicion(e);
    // A layout that is not applied leaves every control, divider and menu as it was. Only the
    // title and the stored width have changed by now.
    if (!d.Aplicada) return;
    // The core may have moved the dividers to fit, so its positions are stored as the input of the
    // next resize.
    v.PosicionDivisorVertical = d.PosicionDivisorVertical;
    v.PosicionDivisorHorizontal = d.PosicionDivisorHorizontal;

    // Everything is hidden first, so that no control of the previous mode stays.
    for (int i = 1; i <= 9; ++i) {
        // All nine boxes share one rectangle because at most one of them, d.CajaVisible, is shown
        // further down.
        TextBox(i)->setGeometry(Pixeles(d.Cajas));
        TextBox(i)->hide();
    }
    for (auto& [fila, lista] : botones_)
        for (QPushButton* b : lista) {
            b->setStyleSheet(u"background-color: %1"_s.arg(colorBotones.name()));
            b->hide();
        }
    // The shorter of the two lists decides: with 5 buttons and 4 rectangles, the fifth button
    // keeps its old geometry.
    auto coloca = [](const auto& botones, const auto& rects) {
        for (size_t i = 0; i < botones.size() && i < rects.size(); ++i) botones[i]->setGeometry(Pixeles(rects[i]));
    };
    coloca(botones_["BotGen"], d.BotGen);
    coloca(botones_["BotTab"], d.BotTab);
    coloca(botones_["BotVar"], d.BotVar);
    coloca(botones_["BotEle"], d.BotEle);
    coloca(botones_["BotPri"], d.BotPri);

    const QColor titulo = QColorDeWindows(v.ColorTitulo);
    Fg3_->setGeometry(Pixeles(d.Fg3));
    Fg5_->setGeometry(Pixeles(d.Fg5));
    Fg6_->setGeometry(Pixeles(d.Fg6));
    Fg4_->setGeometry(Pixeles(d.Fg4));
    for (QTableWidget* g : {Fg4_.data(), Fg5_.data(), Fg6_.data()}) {
        // The width comes from Fg5 for all three grids, less the frame on both sides, so that
        // column 0 fills the inside without a horizontal scroll.
        g->setColumnWidth(0, std::max(0, Pixeles(d.Fg5).width() - 2 * g->frameWidth()));
        ColoreaFijas(g, titulo);
        g->hide();
    }
    Fg6_->setColumnWidth(1, 0);
    Fg6_->setColumnWidth(2, 0);
    for (QTableWidget* g : {Fg5_.data(), Fg6_.data()}) AltoDeFilas(g, Pixeles(Rectangulo{0, 0, 0, 300}).height());
    Fg3_->hide();
    if (d.Fg3Visible) Fg3_->show();

    if (d.W2 > 0) {
        PonPanel(1, TextoPanelProceso(s));
        if (v.ProcesoActual == ProcesoNavegacion) {
            Fg4_->setVisible(d.Fg4Visible);
            Fg5_->setVisible(d.Fg5Visible);
            Fg6_->setVisible(d.Fg6Visible);
            if (d.Fg5Visible) Fg5_->setFocus();
        } else {
            if (QWidget* caja = TextBox(d.CajaVisible)) {
                caja->show();
                caja->setFocus();
            }
            MuestraEnPanel(Panel(2), QRutaVisible(RutaPanelArchivo(s)));
        }
    }

    // The menu state has the last word on visibility. It has to come after the block above,
    // because it can only hide Fg3, Fg4 or the box again, never show them.
    const EstadoMenus m = CalculaMenus(v.ProcesoActual, !s.Proyecto.CarpetaProyecto.empty(), botones, d);
    if (!m.MuestraFg3) Fg3_->hide();
    if (!m.MuestraFg4) Fg4_->hide();
    if (!m.MuestraCaja)
        if (QWidget* caja = TextBox(d.CajaVisible)) caja->hide();
    ColocaDivisores(d, e.Ancho);
    AplicaMenus(m);
    ColocaEtiquetas();
}

} // namespace orva
