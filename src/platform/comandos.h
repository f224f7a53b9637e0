// Every command a window starts (a menu item, a button, a key of its own) runs
// through one routine: what it throws, memory run out or a failure that no
// rule of the command foresaw, is told in a box that names the command and its
// cause, and goes no further. It never reaches the window system's loop, which
// would end the program; the project stays as the command's own rules left it
// when the failure came.
#pragma once

#include <functional>
#include <string>

namespace orva {

class Interaccion;

// Runs `orden`, the command the user knows as `comando` ("PROYECTO > Excel").
void EjecutaComando(Interaccion& ui, const std::string& comando, const std::function<void()>& orden) noexcept;

// The box of a command that ended by the exception being handled (called from
// a catch): "Error en PROYECTO > Excel: No hay memoria suficiente para esta operación".
void AvisaFallaComando(Interaccion& ui, const std::string& comando) noexcept;

} // namespace orva
