// Two small utilities: the list of the open project's files, and the stripper
// of Ci3 interviewing scripts (question names and answer texts).
#pragma once

#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// The files of the project folder whose names begin with the project code, each
// as "<first two letters of the code>/<code>/<name>", upper-cased.
std::string TextoListaArchivos(const Sesion& s);
// UTILITARIOS > Lista Archivos: the list in the text viewer.
void MnuOpcionesUtilListaArchivos(Sesion& s);

// The stripped script's name: "_Pelado" before the extension of the file name
// ("p01.txt" gives "p01_Pelado.txt"; a name without extension takes it at the end).
fs::path ArchivoPelado(const fs::path& guion);
// Writes the stripped script next to it; "" or the failure. With `ui`, a save
// that only the disk did not confirm is told there and gives "".
std::string PelaScriptCi3(const fs::path& guion, Interaccion* ui = nullptr);
// The menu command (its menu is never shown): asks for the script and strips it.
void MnuUtilPelaScriptCi3(Sesion& s);

} // namespace orva
