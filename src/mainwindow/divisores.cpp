/*
 * Turns splitter releases and window width changes into new divisions held in EstadoVentana, and
 * computes the half-screen rectangles. Positions are in twips, and none is clamped here.
 */
#include "mainwindow/divisores.h"

#include "sesion/estado_ventana.h"

namespace orva {

void SueltaDivisorVertical(EstadoVentana& v, double x, double anchoVentana) {
    // A release at x = 500 moves the division 300 twips right; one at 200 leaves it alone.
    v.PosicionDivisorVertical += static_cast<float>(x - DesplazamientoDivisorVertical);
    if (anchoVentana > 0)
        v.ProporcionDivisorVertical = v.PosicionDivisorVertical / static_cast<float>(anchoVentana);
}

void SueltaDivisorHorizontal(EstadoVentana& v, double y) {
    v.PosicionDivisorHorizontal += static_cast<float>(DesplazamientoDivisorHorizontal - y);
}

void AjustaDivisorAlAncho(EstadoVentana& v, double anterior, double nuevo) {
    if (anterior <= 0 || nuevo <= 0 || anterior == nuevo) return;
    v.PosicionDivisorVertical = static_cast<float>(v.PosicionDivisorVertical * (nuevo / anterior));
}

Rectangulo MitadPantalla(double W, double H, bool derecha) {
    return {derecha ? W / 2 : 0, 0, W / 2, H - 100};
}

} // namespace orva
