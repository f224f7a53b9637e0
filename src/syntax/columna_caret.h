// The column of the variable named by the word at the caret of a syntax text.
#pragma once

#include <cstdint>
#include <string>

#include "sesion/sesion.h"

namespace orva {

// `selStart` is the caret (0 before the first character). Result: the column
// (above NumColumnas for a temporary), or 0 when there is none; a word that
// names no column sets MensajeError to "<word> no es una columna válida".
int16_t ColumnaEnTexto(Sesion& s, const std::string& texto, long selStart);

} // namespace orva
