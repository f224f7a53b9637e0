// The Triple-S 1.1 metadata of chosen columns (SINGLE, MULTIPLE, CHARACTER and
// QUANTITY variables), from the Y statements of the Exportación box. No command
// offers it yet; it is complete for one to call.
#pragma once

#include <ctime>
#include <string>

namespace orva {

struct Sesion;

// The text of the file for the statements of the boxes, dated `momento`. False after
// a refusal was shown (or silently for a blank Exportación box); `archivo` receives
// the ARCHIVO value.
bool ArmaTripleS(Sesion& s, const std::tm& momento, std::string& texto, std::string& archivo);

// Writes the ARCHIVO file, once whole, and shows it in the text viewer.
void ExportarTripleS(Sesion& s);

} // namespace orva
