// Which files of a folder are a project's. A folder may hold several projects
// and the user's own documents beside them; a change of one project (a copy
// over it, a journal completed at its open, the removal of the hidden files an
// interruption left) touches its own files and nothing else:
//   - its code followed by one of the project's own suffixes: T.QDX, D.QDX,
//     R.QDX, S.QDX, R_ANTERIOR.QDX, the DOS structure files N.QDX, E.QDX and
//     L.QDX, the journal CAMBIO.QDX, the edition mark EDICION.QDX, the remote
//     data-entry mark .INGRESO, the nine syntax files
//     (.tab, .uno ...), variable lists "<name>.TAB", additional variables
//     "_<name>.VAR" and export specifications "<name>SPS.EXP";
//   - the hidden copy of one of those that a write aside leaves
//     ("." + the name + ".~orvawin." + six letters or digits).
// Names are compared as the open compares them: as Windows-1252 text, case aside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/archivos.h"

namespace orva {

// The extensions of the nine syntax files, by box (1 to 9; 0 is "").
inline constexpr const char* kExtensionesCajas[10] = {"", "tab", "uno", "exp", "edo", "imp", "lim", "pnd", "scd", "mul"};

// True when the file name `nombre` (text) is one of the project `codigo`'s.
bool EsArchivoDelProyecto(std::string_view nombre, std::string_view codigo);
// True when `nombre` is the hidden copy of one of the project `codigo`'s files.
bool EsCopiaOcultaDelProyecto(std::string_view nombre, std::string_view codigo);
// True when `nombre` is the project `codigo`'s journal (<code>CAMBIO.QDX).
bool EsDiarioDelProyecto(std::string_view nombre, std::string_view codigo);

// The project `codigo`'s files in `carpeta`, hidden copies aside, in name order.
std::vector<fs::path> ArchivosDelProyecto(const fs::path& carpeta, const std::string& codigo);

// Removes the hidden copies of the project `codigo`'s files in `carpeta` that
// nobody holds (BorraCopiaSiNadieLaTiene): what an interrupted replacement of
// one of them left. Plain files only.
void BorraTemporalesProyecto(const fs::path& carpeta, const std::string& codigo);

} // namespace orva
