// Variable references: column series, the names of multiples after a double
// quote, and lists of references with mention numbers, special variables and
// temporaries. Failures go to MensajeError; nothing is shown here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// Reads blank-separated columns and series (a/b every field start, a/b/s a
// stepped series) into `columnas` (element 0 unused, 1..n the columns).
// Does not clear MensajeError; on failure it holds the message and the columns
// of the tokens before the failing one stay.
void ExpandeSeriesColumnas(Sesion& s, const std::string& texto, std::vector<int16_t>& columnas);

// Replaces every double-quoted multiple (its name or first column) by its mention
// list text, in place; a blank is always appended.
void ResuelveNombres(Sesion& s, std::string& texto);
// The same in a part of a statement, without the blank: a name ends at a
// delimiter or where the part ends. Where the statement goes on after the part
// with a delimiter, it resolves as the statement whole would.
void ResuelveNombresEnParte(Sesion& s, std::string& parte);

// Reads a list of references (names, mention numbers P5-2, quoted multiples,
// special variables, temporaries, columns and series) into `columnas`
// (element 0 unused). Stops at the first error with the message in MensajeError.
void LeeColumnaMencion(Sesion& s, const std::string& texto, std::vector<int16_t>& columnas);

} // namespace orva
