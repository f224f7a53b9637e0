// Special values and special variables of the value coding. Values travel as
// reals everywhere a value is; every one of them is exact as a 4-byte real.
#pragma once

#include <cstdint>

namespace orva {

inline constexpr double ValorVacio = -10000001;        // blank field, or no value at all
// The blank as the 4-byte real the value columns hold.
inline constexpr float ValorVacioReal = static_cast<float>(ValorVacio);
inline constexpr double ValorCualquiera = -10000002;   // "*" in value lists: any other code
inline constexpr double MarcaRango = -10000003;        // a range (from, to) follows in a value list
inline constexpr double ValorNoNumerico = -10000005;   // neither a code nor a number
inline constexpr double ValorPuntos = -10000007;       // only dots (and blanks)
inline constexpr double ValorGuiones = -10000008;      // only dashes (and blanks)
inline constexpr double ValorComas = -10000009;        // only commas (and blanks)

// Column numbers that stand for something other than a column.
inline constexpr int16_t VariableRotacion = -9999;     // "@ROT", "@R": the current rotation
inline constexpr int16_t VariableCaso = -9998;         // "@N": the current case number
inline constexpr int16_t VariablePeso = -9997;         // "@W": the weight bytes of the current case
inline constexpr int16_t VariableAleatoria = -9996;    // "@RND": a random number, 0 <= x < 1

// Length of the code alphabet: a one-column field holds codes 1 to 134.
inline constexpr int LargoAlfabeto = 134;

} // namespace orva
