// Saving the open project under another folder and code (GUARDAR of the
// save-as dialog): the checks and questions, a copy that replaces the files of
// the destination code only once it is whole, and the opening of the copy.
#pragma once

#include <string>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// Writes a copy of `origen` beside `destino` under a hidden name, flushed, for
// a change to rename into place; the hidden file's path, or throws with the
// text of the failure (which names `destino`).
fs::path CopiaAparte(const fs::path& origen, const fs::path& destino);

// Copies the files `origenes` into `destino` under the names `nombres` (as the
// file system holds them), replacing the files `viejos` of `destino`, as one
// change of the project `codigo` there: every copy is written under a hidden
// name and flushed first; then a journal decides the change, the copies are
// renamed into place (header, data and structure first) and the old files
// that no copy replaces are removed. A failure before the journal leaves the
// destination as it was; an interruption after it is completed by the next
// open of the copy, as the text of the failure says (`pendiente`, when given,
// tells that case from a failure that changed nothing). "" when the copy is in place
// (`aviso`, when given, then holds "" or the message that the change completed
// though the disk did not confirm it). `candadoCabecera`, when given, is taken
// on the copy's header before it is renamed into place and stays held.
std::string CopiaArchivosProyecto(const std::vector<fs::path>& origenes, const fs::path& destino,
                                  const std::vector<fs::path>& nombres, const std::vector<fs::path>& viejos,
                                  const std::string& codigo, Candado* candadoCabecera = nullptr,
                                  std::string* aviso = nullptr, bool* pendiente = nullptr);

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
