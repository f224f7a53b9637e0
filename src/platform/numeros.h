// Numbers as text, always in the C locale ("." decimal point) whatever the
// user's locale: reading, the shortest text of a 4-byte real, fixed patterns.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace orva {

// Shortest decimal text that reads back as the same 4-byte real, never with an
// exponent: 5 -> "5", 0.5 -> "0.5", -10000001 -> "-10000001", 0.1f -> "0.1".
std::string TextoReal(float valor);
// The shortest text with a blank in front of a value that is not negative, as
// the number conversion of the messages writes it: 5 -> " 5", -5 -> "-5".
std::string TextoConSigno(double valor);
// A 4-byte real in general form with at most seven significant digits, as the
// SPSS exports write numbers: no zero before the point of a magnitude below 1
// (".5", "-.25"), an exponent from 1E+07 on and below 1E-04 ("1E+07", "-1E-05").
std::string TextoGeneral(float valor);
// Same for an 8-byte real.
std::string TextoDoble(double valor);

// Reads as much of the text as forms a number, like the classic Val():
// leading blanks are skipped, an optional sign, digits, "." and decimals,
// an optional exponent; nothing readable gives 0. Blanks inside digits are not skipped.
double Val(std::string_view texto);

// Reads the whole text (outer blanks allowed) as a decimal number; nullopt
// otherwise, and for a number beyond the largest a double holds ("1e999": no
// value the program can keep; one too small for it reads as 0).
std::optional<double> LeeNumero(std::string_view texto);

// True when the whole text (outer blanks allowed) is a decimal number.
bool EsNumerico(std::string_view texto);

// The whole text (outer blanks allowed) written as a decimal number, as LeeNumero
// reads it, also beyond the largest double: its value, or an infinity of its sign
// for such a number; nullopt when the text is no number.
std::optional<double> LeeNumeroSinTope(std::string_view texto);

// True when the whole text is a number written beyond the largest double
// ("1e400": LeeNumeroSinTope reads it, LeeNumero does not; a list reads it as 0).
bool MasAllaDeUnDoble(std::string_view texto);

// Rounds half to even (the rounding of whole-number conversions).
inline double RedondeaPar(double valor) {
    // A whole number is its own rounding: the usual case needs no call.
    if (valor > -9e15 && valor < 9e15 && static_cast<double>(static_cast<int64_t>(valor)) == valor) return valor;
    return std::nearbyint(valor);
}
// Rounds half away from zero (the rounding of display formats).
double RedondeaLejos(double valor);

// A number read from outside (a sheet, a data file, a syntax, a setting) as a
// whole number of type T, its fraction dropped as a conversion drops it (the
// caller rounds first where its rule rounds); nullopt when T cannot hold it
// (NaN, an infinity, a value past T's range), where a bare conversion is undefined.
template <class T>
std::optional<T> EnteroSiCabe(double valor) {
    static_assert(std::is_integral_v<T>);
    const double entero = std::trunc(valor);
    // 2 to the power of T's value bits: exact in a double, unlike T's largest value.
    const double tope = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double piso = std::is_signed_v<T> ? -tope : 0.0;
    if (!(entero >= piso && entero < tope)) return std::nullopt;
    return static_cast<T>(entero);
}

// Formats with a pattern of "0" and "#" digit places, an optional "." and
// decimal places, and an optional trailing "%" (value times 100):
// "0.0", "#.###", "0.00", "00000", "#", "0%". Rounds half away from zero;
// "#" places after the point drop trailing zeros, "#" before the point prints
// nothing for a zero integer part (".5" for "#.###" of 0.5); the point is
// always written when the pattern has one ("5." for "#.###" of 5).
std::string FormatoNumero(double valor, std::string_view patron);

// 16-bit and 32-bit whole numbers as text.
std::string TextoEntero(long long valor);

} // namespace orva
