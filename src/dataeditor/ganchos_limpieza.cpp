// The data editor's side of the cleaning: its keys run the cleaning, and a
// run shows its case on the editor's screen and asks the editor's guard.
#include "cleaning/limpieza.h"
#include "dataeditor/pantalla.h"
#include "dataeditor/secuencia.h"
#include "dataeditor/teclas.h"
#include "sesion/sesion.h"

namespace orva {

void InstalaLimpieza(Sesion& s) {
    s.Hooks.MuestraDatos = [](Sesion& ses) { MuestraDatos(ses); };
    s.Hooks.CambiosNoGrabados = [](Sesion& ses) { return CambiosNoGrabados(ses); };
    s.Hooks.EjecutaClean = [](Sesion& ses, int16_t modo, const std::vector<int32_t>& columnas) {
        EjecutaClean(ses, modo, columnas);
    };
    s.Hooks.LimpiezaAutomatica = [](Sesion& ses) {
        MnuLimpiezaAutomatica(ses);
        // Then a Comenzar, as the "+" key gives it.
        int16_t tecla = TeclaMas, shift = SinModificador;
        Form_KeyDown(ses, tecla, shift);
    };
}

} // namespace orva
