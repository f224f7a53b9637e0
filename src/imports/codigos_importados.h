// The one rule by which the new projects built from a sheet or from an SPSS file
// write a value into a data field and into a code line of the structure text, so
// that the field and the code read back as the same number and no label is
// lost. A code is a number from 1 to 9999; a field of w columns holding only
// zeros reads 10 to the power w (as "0" is 10 in one column), so zero is written
// that way in both places, and 0 and 10 of a two-column field stay apart.
#pragma once

#include <string>
#include <string_view>

namespace orva {

struct Sesion;

// The text of a number for a field: its shortest decimal form, never with an
// exponent, to fifteen significant digits (3 gives "3", 2.5 "2.5", -1 "-1",
// 0.1 + 0.2 "0.3"); "" for a value that is no number.
std::string TextoNumeroImportado(double valor);

// The text of a value (trimmed) for a field of `ancho` columns and for its code
// line: a number that reads as zero becomes `ancho` zeros when the field has two
// or more columns; anything else stays as it is.
std::string TextoCodigo(std::string_view valor, int ancho);

// "" when `codigo` (as TextoCodigo gives it) is a valid code that a field of
// `ancho` columns holding it reads as the same value; otherwise why not, to be
// put after the name of the variable.
std::string VerificaCodigo(Sesion& s, const std::string& codigo, int ancho);

} // namespace orva
