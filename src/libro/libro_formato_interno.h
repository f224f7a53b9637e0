// What the units of the number formats share: the pieces a section is read
// into, and how a number and a date show through a section.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orva::formato {

inline char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// A digit placeholder: "0" shows a zero where no digit is, "?" a blank, "#" nothing.
inline bool EsMarcaDigito(char c) { return c == '0' || c == '#' || c == '?'; }

// The unit of an elapsed time in brackets ("[h]", "[mm]", "[ss]": 'h', 'm' or
// 's'), or 0 for what else brackets hold (a colour such as "[Magenta]", a
// condition, a locale).
inline char UnidadTranscurrida(std::string_view dentro) {
    if (dentro.empty()) return 0;
    const char u = Minuscula(dentro[0]);
    if (u != 'h' && u != 'm' && u != 's') return 0;
    for (char c : dentro)
        if (Minuscula(c) != u) return 0;
    return u;
}

// The text a bracket shows: a currency's symbol, written before its locale
// ("[$€-C0A]" shows "€", "[$USD]" "USD"); a locale alone, a colour, a
// condition or an elapsed unit show none.
inline std::string_view TextoDeCorchete(std::string_view dentro) {
    if (dentro.empty() || dentro[0] != '$') return {};
    const size_t guion = dentro.find('-');
    return dentro.substr(1, guion == std::string_view::npos ? guion : guion - 1);
}

// A piece of a section: a placeholder ('0', '#', '?'), the point '.', a comma
// ',', '%', the exponent 'E' (texto: its letter and sign as written, "E+"),
// the bar of a fraction '/' (texto: its fixed denominator, "8", or the
// placeholders of the denominator, "??"), the number as General shows it 'G',
// or literal text 'L'.
struct Pieza {
    char tipo;
    std::string texto;
};

// A magnitude (finite, 0 or above) through the pieces of a number's section;
// `nulo`: whether what it shows of the number is 0 (it then takes no sign).
std::string MagnitudConPiezas(double magnitud, const std::vector<Pieza>& piezas, bool& nulo);

// A serial date and time through a section of date codes; `desde`: the days to
// add for its calendar date (kDias1904 for a workbook that counts from 1904).
std::string FechaConSeccion(double v, std::string_view seccion, double desde);

} // namespace orva::formato
