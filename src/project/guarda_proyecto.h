// Saving the open project under another folder and code (GUARDAR of the
// save-as dialog): the checks and questions, a copy that replaces the files of
// the destination code only once it is whole, and the opening of the copy.
#pragma once

#include <string>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// Copies the files `origenes` into `destino` under the names `nombres`,
// replacing every file of `destino` listed in `viejos`. Every copy is written
// under a hidden name and flushed first; then the old files are moved aside,
// the copies renamed into place and the old files removed. Any failure undoes
// what was done (the old files come back, the copies go) and returns its text;
// "" when the copy is in place.
std::string CopiaArchivosProyecto(const std::vector<fs::path>& origenes, const fs::path& destino,
                                  const std::vector<std::string>& nombres, const std::vector<fs::path>& viejos);

// GUARDAR: the open project saved in `destino` as `codigo` (as typed) and then
// opened. True when the dialog is to hide (the save completed, whatever the
// open of the copy gave); false when a check, a question or the copy stopped it
// (the open project stays open).
bool GuardaProyectoComo(Sesion& s, const fs::path& destino, const std::string& codigo);

// After the open of a chosen project (CarpetaProyecto and CodigoProyecto set):
// a refusal is shown and the new empty project opened instead.
void AbreProyectoElegido(Sesion& s);

// Writes CarpetaProyecto and CodigoProyecto to the settings of the last project.
void GrabaUltimoProyecto(Sesion& s);

} // namespace orva
