// The geometry of the main window for the current mode, in twips: the two panes
// and their splitters, the syntax boxes, the four grids, the button rows and what
// the right pane shows. Plain arithmetic, so it is tested without a display.
#pragma once

#include <array>
#include <cstdint>

#include "platform/twips.h"

namespace orva {

struct Rectangulo {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
};

struct EntradaDisposicion {
    double Ancho = 0;             // outer width W
    double Alto = 0;              // outer height
    double AltoBarraEstado = 0;   // current height of the status bar
    bool MostrarBotones = false;  // setting Orvawin_MostrarBotones = 1
    int16_t Proceso = 0;
    int16_t TemasVisibles = 0;
    float PosicionDivisorVertical = 0;
    float PosicionDivisorHorizontal = 0;
};

struct Disposicion {
    bool Aplicada = false;   // false: panes under 10 twips high, nothing is placed
    double T0 = 0, H = 0, X1 = 0, W1 = 0, X2 = 0, W2 = 0;
    float PosicionDivisorVertical = 0;     // as corrected
    float PosicionDivisorHorizontal = 0;   // as corrected

    Rectangulo Cajas;   // every syntax box
    Rectangulo Fg3, Fg4, Fg5, Fg6;
    std::array<Rectangulo, 6> BotGen{};
    std::array<Rectangulo, 7> BotTab{};
    std::array<Rectangulo, 7> BotVar{};
    std::array<Rectangulo, 6> BotEle{};
    std::array<Rectangulo, 3> BotPri{};
    Rectangulo Image1, Image2;

    // What is visible once the panes are filled.
    bool Fg3Visible = false;
    int16_t CajaVisible = 0;   // the syntax box shown in the right pane, 0 none
    bool Fg4Visible = false, Fg5Visible = false, Fg6Visible = false;
};

// Width fractions of the four status-bar panels.
constexpr std::array<double, 4> ProporcionPaneles{0.25, 0.44, 0.23, 0.08};

// The outer size that a client area of the given pixels stands for.
EntradaDisposicion EntradaDesdeCliente(int anchoPixeles, int altoPixeles, int altoBarraEstadoPixeles);

Disposicion CalculaDisposicion(const EntradaDisposicion& e);

// The smallest client area, in pixels, at which no control of any mode lies on
// another or outside the window.
struct TamanoPixeles {
    int Ancho = 0, Alto = 0;
};
TamanoPixeles ClienteMinimo();

} // namespace orva
