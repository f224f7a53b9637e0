// Entering and leaving the data editor, its load, the appearance its layout
// applies, and the keys its companion window of category labels passes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orva {

struct Sesion;

// Entering: the column named at the caret (1..NumColumnas) becomes current; a
// current column outside the sequence becomes its first column; records are
// read as stored (no rotation). The window then shows itself and draws.
void EntraDatos(Sesion& s, int32_t columnaCaret);

// The window's load (once per run): no cleaning run, marks on every case, the
// column jump from its setting when that is a number of at most four characters.
void CargaDatos(Sesion& s);

// Volver, before the windows change: refused (false) during a cleaning run (a
// beep) and over unsaved changes; the new case steps back to the last case.
bool PuedeSalirDatos(Sesion& s);
// Volver, after the windows changed: a saved case resets the main window's tables.
void TrasSalirDatos(Sesion& s);

// The settings the layout applies; an empty setting leaves the control as it is.
struct AparienciaDatos {
    std::optional<double> TamanoFuente;
    std::optional<bool> Negrita;
    long ColorTexto = 0;                  // text colour of the cases pane
    std::optional<long> FondoDatos;       // the cases pane (the automatic cleaning's colour while it is on)
    std::optional<long> FondoTitulos;     // the other boxes and the labels
};
AparienciaDatos LeeAparienciaDatos(Sesion& s);

// The command a key pressed in the companion window of category labels runs: the
// name of a menu item of the editor, or "" for the editor's key handler.
std::string ItemDeTeclaCategorias(int16_t KeyCode, int16_t Shift);

} // namespace orva
