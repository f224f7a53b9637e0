// What the two new-project imports (from a sheet, from an SPSS file) share: the
// new empty project with nothing left of an earlier one, its structure text and
// the final opening.
#pragma once

#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// Creates and opens the new empty project "NUEVO" in this window's folder after
// removing every file an earlier new project left there, so that no structure
// text or syntax of it reaches the imported one. False (shown and left in
// MensajeError) when it failed.
bool AbreProyectoNuevoLimpio(Sesion& s);

// The structure text file of the open project.
fs::path ArchivoEstructuraAbierto(const Sesion& s);

// The most columns a new project's record may have; "" or the refusal.
std::string VerificaColumnasNuevas(long columnas);

// Opens the finished project again (the structure, syntaxes and entry sequence
// are loaded); when that fails, shows why and opens a new empty project.
void ReabreProyectoNuevo(Sesion& s);

} // namespace orva
