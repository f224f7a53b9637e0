// What the two new-project imports (from a sheet, from an SPSS file) share
// besides the new empty project (CreaProyectoNuevoVacio): the structure text
// file, the column limit and the final opening.
#pragma once

#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// The structure text file of the open project.
fs::path ArchivoEstructuraAbierto(const Sesion& s);

// The most columns a new project's record may have; "" or the refusal.
std::string VerificaColumnasNuevas(long columnas);

// Whether the structure text of a new project of `columnas` columns would load,
// checked before anything is written: "" or the refusal (the statement limit
// of the structure compiler named when that is what stops it).
std::string VerificaEstructuraNueva(Sesion& s, const std::string& texto, long columnas);

// Opens the finished project again (the structure, syntaxes and entry sequence
// are loaded); when that fails, shows why and opens a new empty project.
void ReabreProyectoNuevo(Sesion& s);

} // namespace orva
