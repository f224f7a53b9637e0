#include "mainwindow/geometria.h"

#include <algorithm>

#include "mainwindow/procesos.h"
#include "sesion/estado_ventana.h"

namespace orva {

namespace {

constexpr double AltoBoton = 300;
constexpr double AnchoBoton = 750;
constexpr double PasoBoton = 780;
constexpr double AnchoBotonPri = 800;
constexpr double PasoBotonPri = 830;

// Rows of 300 that the navigation grid keeps above the elements grid at the
// smallest size.
constexpr double FilasNavegacionMinimas = 5;

} // namespace

TamanoPixeles ClienteMinimo() {
    // Width: Navegación's right row of seven buttons whole, right of the panes' left
    // margin; the table row's buttons that would run into it give way (CalculaMenus),
    // their commands stay in the Tabla menu. Narrower would not let VENTANA >
    // Izquierda and Derecha halve a small screen.
    const double ancho = 200 + 7 * PasoBoton + 300;
    // Height: in Navegación with the button bar (the lowest panes, H = client - 1200,
    // and 250 less in a window narrower than 10545), the elements grid at the height
    // it starts with under the navigation grid's rows.
    const double alto = AltoElementosNavegacion + FilasNavegacionMinimas * 300 + 1200 + 250;
    TamanoPixeles t;
    t.Ancho = static_cast<int>((ancho - MarcoHorizontal) / TwipsPorPixel) + 1;   // strictly wider
    t.Alto = static_cast<int>((alto + TwipsPorPixel - 1) / TwipsPorPixel);
    return t;
}

EntradaDisposicion EntradaDesdeCliente(int anchoPixeles, int altoPixeles, int altoBarraEstadoPixeles) {
    EntradaDisposicion e;
    e.Ancho = anchoPixeles * TwipsPorPixel + MarcoHorizontal;
    e.AltoBarraEstado = altoBarraEstadoPixeles * TwipsPorPixel;
    e.Alto = altoPixeles * TwipsPorPixel + e.AltoBarraEstado + MarcoVertical;
    return e;
}

Disposicion CalculaDisposicion(const EntradaDisposicion& e) {
    Disposicion d;
    const double W = e.Ancho;
    const bool navegacion = e.Proceso == ProcesoNavegacion;
    d.PosicionDivisorVertical = e.PosicionDivisorVertical;
    d.PosicionDivisorHorizontal = e.PosicionDivisorHorizontal;

    // The height counts as if the panes started at 200, so that the button bar
    // moves their bottom down (or up, in Navegación, for the lower row).
    double H = e.Alto - e.AltoBarraEstado - 200 - 1000;
    if (W < 10545) H -= 250;
    if (H < 10) return d;
    double T0 = 200;
    if (e.MostrarBotones) {
        T0 = 500;
        if (navegacion) H -= 600;
    }

    float pdv = std::max(d.PosicionDivisorVertical, 500.0f);
    pdv = std::min(pdv, static_cast<float>(W - 900));
    d.PosicionDivisorVertical = pdv;
    double X1 = 200, W1 = pdv, X2 = pdv + 300, W2 = W - X2 - 300;
    if (pdv < 500) {
        W1 = 0;
        X2 = 200;
        W2 = W - 500;
    }

    d.Cajas = {X2, T0, W2, H};
    for (int i = 0; i < 6; ++i) d.BotGen[i] = {X2 + W2 - 6 * PasoBoton + i * PasoBoton, T0 - 400, AnchoBoton, AltoBoton};
    d.Fg3 = {X1, T0, W1, (e.MostrarBotones && !navegacion) ? H - 300 : H};
    for (int i = 0; i < 7; ++i) d.BotTab[i] = {X1 + i * PasoBoton, T0 - 400, AnchoBoton, AltoBoton};

    float pdh = std::min(d.PosicionDivisorHorizontal, static_cast<float>(H - 100));
    pdh = std::max(pdh, 200.0f);
    d.PosicionDivisorHorizontal = pdh;

    d.Fg5 = {X2, T0, W2, H - pdh};
    d.Fg6 = d.Fg5;
    for (int i = 0; i < 7; ++i) d.BotVar[i] = {X2 + W2 - PasoBoton * (i + 1), T0 - 400, AnchoBoton, AltoBoton};
    d.Fg4 = {X2, T0 + (H - pdh) + 130, W2, pdh - 130};
    for (int i = 0; i < 6; ++i) d.BotEle[i] = {X2 + W2 - PasoBoton * (i + 1), T0 + H + 100, AnchoBoton, AltoBoton};
    for (int i = 0; i < 3; ++i) d.BotPri[i] = {X1 + i * PasoBotonPri, T0 + H + 100, AnchoBotonPri, AltoBoton};
    d.Image1 = {pdv, T0, 1000, H};
    d.Image2 = {X2, T0 + (H - pdh), W2, 1000};

    d.Fg3Visible = W1 > 0;
    if (W2 > 0) {
        if (navegacion) {
            d.Fg4Visible = true;
            d.Fg5Visible = e.TemasVisibles == 0;
            d.Fg6Visible = !d.Fg5Visible;
        } else {
            d.CajaVisible = DefinicionDe(e.Proceso).caja;
        }
    }
    d.T0 = T0;
    d.H = H;
    d.X1 = X1;
    d.W1 = W1;
    d.X2 = X2;
    d.W2 = W2;
    d.Aplicada = true;
    return d;
}

} // namespace orva
