#include "exports/nombres_spss.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/numeros.h"
#include "platform/texto.h"

namespace orva {

namespace {

constexpr size_t kLargoNombre = 64;

// The words the package's syntax keeps for itself.
constexpr std::array<std::string_view, 13> kReservadas = {"ALL", "AND", "BY",  "EQ", "GE",   "GT",  "LE",
                                                          "LT",  "NE",  "NOT", "OR", "TO", "WITH"};

// Letters of Windows-1252: the ASCII ones, and Š Œ Ž š œ ž Ÿ ƒ ª µ º and À to ÿ
// but for × and ÷.
bool EsLetra(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
    switch (u) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA: return true;
    default: return u >= 0xC0 && u != 0xD7 && u != 0xF7;
    }
}

bool EsDeNombre(char c) {
    return EsLetra(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '@' || c == '#' || c == '$';
}

bool Reservada(const std::string& mayusculas) {
    return std::find(kReservadas.begin(), kReservadas.end(), mayusculas) != kReservadas.end();
}

} // namespace

std::string NombresSpss::Da(const std::string& deseado) {
    std::string nombre;
    for (char c : deseado) {
        if (nombre.empty() && !EsLetra(c)) continue;   // nothing before the first letter
        nombre += EsDeNombre(c) ? c : '_';
    }
    while (!nombre.empty() && nombre.back() == '.') nombre.pop_back();
    if (nombre.empty() || Reservada(Mayusculas(nombre))) nombre = "v" + nombre;
    if (nombre.size() > kLargoNombre) nombre.resize(kLargoNombre);
    std::string unico = nombre;
    for (long n = 2; std::find(dados_.begin(), dados_.end(), Mayusculas(unico)) != dados_.end(); ++n) {
        const std::string sufijo = "_" + TextoEntero(n);
        unico = nombre.substr(0, kLargoNombre - sufijo.size()) + sufijo;
    }
    dados_.push_back(Mayusculas(unico));
    return unico;
}

} // namespace orva
