// The data editor's keys: one handler for everything typed in the editor (and
// forwarded by its companion window), working on Windows virtual-key codes and
// the shift state 0 none, 1 Shift, 2 Ctrl (4 Alt; any other combination does
// nothing). The window turns its key events into these codes.
#pragma once

#include <cstdint>

namespace orva {

struct Sesion;

enum : int16_t {
    TeclaRetroceso = 8,
    TeclaTab = 9,
    TeclaEnter = 13,
    TeclaEsc = 27,
    TeclaEspacio = 32,
    TeclaRePag = 33,
    TeclaAvPag = 34,
    TeclaFin = 35,
    TeclaInicio = 36,
    TeclaIzquierda = 37,
    TeclaArriba = 38,
    TeclaDerecha = 39,
    TeclaAbajo = 40,
    TeclaInsertar = 45,
    TeclaSuprimir = 46,
    TeclaNumerico0 = 96,       // keypad digits 96..105
    TeclaNumericoPor = 106,
    TeclaMas = 107,            // the keypad "+"
    TeclaNumericoMenos = 109,
    TeclaNumericoPunto = 110,
    TeclaNumericoBarra = 111,
    TeclaF1 = 112,             // F1..F12 are 112..123
    TeclaMasTeclado = 187,     // the plus key of the main keyboard
    TeclaMenos = 189,
    TeclaPunto = 190,
};

enum : int16_t { SinModificador = 0, ConMayusculas = 1, ConControl = 2, ConAlt = 4 };

// The key handler. Returns true when the key asks to leave the editor (Esc on a
// case without changes): the window then runs Volver. The key code and the shift
// state may be replaced (remapping, automatic cleaning).
bool Form_KeyDown(Sesion& s, int16_t& KeyCode, int16_t& Shift);

// True, after telling the user, when the current case has unsaved changes.
bool CambiosNoGrabados(Sesion& s);

// The character a key types without Shift or Ctrl; 0 when it types none.
char CaracterTecla(int16_t KeyCode);

} // namespace orva
