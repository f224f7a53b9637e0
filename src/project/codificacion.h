// The value coding of fields: decoding a column, temporary or special variable
// of the current case into a number, encoding a number into a field of the
// record buffer or into a temporary, and the text of a code for display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "project/valores.h"
#include "sesion/sesion.h"

namespace orva {

// The value of a column, temporary or special variable for the current case.
// Bad field contents become special values; only a column out of range gives a
// message (shown at once and left in MensajeError) and the result 0.
double ValorColumna(Sesion& s, int16_t columna);

// The value of a field's text `t` of `w` columns, by the rules of the code
// alphabet and the special values (what ValorColumna reads from a data column).
double DecodificaCampo(const Sesion& s, std::string_view t, int w);

// Writes a value into a field of RegistroActual (only in modes Edición and
// Limpieza; not to the file: the caller writes the record) or into a temporary
// for CasoActual. Sets MensajeError and leaves the record unchanged on refusal.
void GrabaValorColumna(Sesion& s, float columna, float valor, int16_t decimales);

// The text of a code for a field as wide as the format (w "0" characters).
std::string FormateaCodigo(const Sesion& s, float valor, std::string_view formato);

} // namespace orva
