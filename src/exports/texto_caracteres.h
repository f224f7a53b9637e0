// SALIDA TEXTO: chosen record columns and blank gaps of every case, one line per Y
// statement whose F blocks and own filter hold, in the manner of card images; with
// MULTIP the columns of multiple variables are written as multipunch columns.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// The export: the ARCHIVO file (asked before an existing one is replaced), or a new
// file "temporario..." of the work folder opened in the external text editor.
// Written aside and renamed: a refusal during the pass leaves the old file whole.
void ExportarTexto(Sesion& s);

} // namespace orva
