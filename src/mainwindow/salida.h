// SALIR: the end of the program.
#pragma once

namespace orva {

struct Sesion;

// Workbooks that the program holds open in the spreadsheet layer (none exists yet: 0).
int LibrosExcelAbiertos(const Sesion& s);

// True when the program may end: no workbook is left open, and the project may be
// left (unsaved syntax boxes ask first). The workbooks are tested before the
// project check, because that check deletes a remote data-entry project's folder
// when it agrees and the window must then really end.
bool MnuSalir(Sesion& s);

} // namespace orva
