// The two splitters of the main window and the VENTANA placements, in twips.
// The layout (geometria.h) keeps the divisions within their limits afterwards.
#pragma once

#include "mainwindow/geometria.h"

namespace orva {

struct EstadoVentana;

// Width of the vertical handle's part that the left pane covers: the gap
// between the panes begins this far right of the handle's left edge.
constexpr double DesplazamientoDivisorVertical = 200;
// Where in the horizontal gap a release leaves the division as it was.
constexpr double DesplazamientoDivisorHorizontal = 100;

// Release of the vertical splitter at x (twips from the handle's left edge).
void SueltaDivisorVertical(EstadoVentana& v, double x, double anchoVentana);
// Release of the horizontal splitter at y (twips from the handle's top edge);
// moving down gives the elements grid less room.
void SueltaDivisorHorizontal(EstadoVentana& v, double y);

// The window's outer width went from `anterior` to `nuevo`: the vertical division
// keeps its place in proportion, so that a window made narrow and then wide again
// gets its panes back (the layout's limits would otherwise keep the table pane as
// narrow as the narrow window left it).
void AjustaDivisorAlAncho(EstadoVentana& v, double anterior, double nuevo);

// UTILITARIOS > VENTANA > Izquierda and Derecha: half of the maximized area
// (width W, height H), 100 twips shorter.
Rectangulo MitadPantalla(double W, double H, bool derecha);

} // namespace orva
