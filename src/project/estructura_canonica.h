// The structure held in memory written back as structure text in one fixed
// form of the column dialect (<code>S.QDX), which loads back to the same arrays.
#pragma once

#include <cstdint>
#include <string>

#include "sesion/sesion.h"

namespace orva {

// The canonical text of `e` in the column dialect, as GrabaEstructuraS writes it.
std::string TextoEstructuraS(const Sesion& s, const EstructuraColumnas& e);

// Writes <prefijo>S.QDX, replacing an existing file; `prefijo` is the folder and
// code as text (Windows-1252). When the file cannot be
// written MensajeError says so and the old file, if any, is left whole; a file
// in place that only the disk did not confirm is told and counts as written.
// Returns "" when the file, read back as the structure, gives back every array
// in memory; else a message that it was written and, a line each, what it
// leaves out (the column form holds no code without a label, no TAB, no blank
// after a comma of a PPD text).
std::string GrabaEstructuraS(Sesion& s, const std::string& prefijo);

// A structure text that loads, on records of `columnas` columns, back to `e`:
// the canonical text, or, where that cannot hold the structure (past the
// statements a structure may have, codes without a label, texts with TABs) and
// the NOMBRES dialect can, the same structure in that dialect. "" with the text
// in `texto`; else what a load of the canonical text would lose or why it would
// not load. Compiles aside: the files and the arrays in memory stay as they are.
// `desplazamiento`, when not 0, makes a message name each column also by its
// number before a shift by that many columns.
std::string EstructuraQueCarga(Sesion& s, const EstructuraColumnas& e, int32_t columnas, int desplazamiento,
                               std::string& texto);

} // namespace orva
