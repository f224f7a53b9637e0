// The list parser: the one reader of written lists (columns of a command, codes
// of a condition, values of a recode) and the small helpers it shares with the
// column series of the variable references.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// The most values a list holds.
inline constexpr int MaximoValoresLista = 32000;

// Reads a written list into `resultado`: element 0 the count n, elements 1..n
// the values (4-byte reals held as double). Modes: 1 columns (names,
// temporaries and special variables resolved, ranges step over fields), 2 codes
// tested against a field (code letters read, a/b kept as MarcaRango a b), 3 codes
// or numbers used one by one (code letters read, a/b expanded).
// On an error the message is shown and left in MensajeError, and element 0 is 0;
// on success MensajeError is left as it was.
void LeeLista(Sesion& s, int modo, const std::string& texto, std::vector<double>& resultado);

// The values that LeeLista reads, without their count (none after an error).
std::vector<double> ValoresLista(Sesion& s, int modo, const std::string& texto);

// Replaces every whole-word occurrence of `nombre` in `texto` (a hit whose
// neighbours are name delimiters, or the ends of the text) by `reemplazo`.
void ReemplazaNombre(std::string& texto, std::string_view nombre, std::string_view reemplazo,
                     std::string_view delimitadores);

// The blank-separated tokens of a text; runs of blanks count as one separator.
std::vector<std::string> Fichas(std::string_view texto);

// Message for a series that would walk a field narrower than one column.
std::string MensajeLongitudInvalida(const Sesion& s, int columna, std::string_view serie);

} // namespace orva
