// The structure held in memory written back as structure text in one fixed
// form of the column dialect (<code>S.QDX), which loads back to the same arrays.
#pragma once

#include <string>

#include "sesion/sesion.h"

namespace orva {

// Writes <prefijo>S.QDX, replacing an existing file; `prefijo` is the folder and
// code as text (Windows-1252). When the file cannot be
// written MensajeError says so and the old file, if any, is left whole; a file
// in place that only the disk did not confirm is told and counts as written.
void GrabaEstructuraS(Sesion& s, const std::string& prefijo);

} // namespace orva
