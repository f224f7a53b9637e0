#include "exports/nombres_spss.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

// A field line of DATA LIST begins with its variable's name: a name that the
// package reads at the start of a line as COMMENT or DOCUMENT (from "COMM" and
// "DOC" on) would turn the rest of the field list into a comment, and DEFINE
// would start a macro there, indented or not.
bool AbreOtraOrden(const std::string& mayusculas) {
    const auto prefijo = [&](std::string_view orden, size_t minimo) {
        return mayusculas.size() >= minimo && orden.starts_with(mayusculas);
    };
    return prefijo("COMMENT", 4) || prefijo("DOCUMENT", 3) || mayusculas == "DEFINE";
}

bool Reservada(const std::string& mayusculas) {
    return std::find(kReservadas.begin(), kReservadas.end(), mayusculas) != kReservadas.end() ||
           AbreOtraOrden(mayusculas);
}

// A name as the package compares names: without regard to case and with its
// compatibility forms folded (Unicode), so straße meets STRASSE and ªb meets AB.
std::string ClaveComparacion(const std::string& nombre) {
    std::string clave;
    clave.reserve(nombre.size());
    for (const char c : Mayusculas(nombre)) {
        switch (static_cast<unsigned char>(c)) {
        case 0xDF: clave += "SS"; break;   // ß
        case 0xAA: clave += 'A'; break;    // ª
        case 0xBA: clave += 'O'; break;    // º
        default: clave += c;
        }
    }
    return clave;
}

std::string Repara(const std::string& deseado) {
    std::string nombre;
    for (char c : deseado) {
        if (nombre.empty() && !EsLetra(c)) continue;   // nothing before the first letter
        nombre += EsDeNombre(c) ? c : '_';
    }
    while (!nombre.empty() && nombre.back() == '.') nombre.pop_back();
    if (nombre.empty() || Reservada(Mayusculas(nombre))) nombre = "v" + nombre;
    if (nombre.size() > kLargoNombre) nombre.resize(kLargoNombre);
    return nombre;
}

} // namespace

void NombresSpss::Pide(const std::string& deseado, bool especial) {
    Pedido p;
    p.nombre = Repara(deseado);
    p.orden = especial ? 2 : p.nombre == deseado ? 0 : 1;
    pedidos_.push_back(std::move(p));
}

std::vector<std::string> NombresSpss::Da() const {
    std::vector<std::optional<std::string>> dados(pedidos_.size());
    std::unordered_set<std::string> tomados;   // as the package compares them
    // First every name that is free as asked, by kind; then the suffixes, by kind.
    for (int orden = 0; orden <= 2; ++orden)
        for (size_t i = 0; i < pedidos_.size(); ++i)
            if (pedidos_[i].orden == orden && tomados.insert(ClaveComparacion(pedidos_[i].nombre)).second)
                dados[i] = pedidos_[i].nombre;
    // The next suffix to try for each name, so that many repeats of one name are no square of work.
    std::unordered_map<std::string, long> siguiente;
    for (int orden = 0; orden <= 2; ++orden)
        for (size_t i = 0; i < pedidos_.size(); ++i) {
            if (pedidos_[i].orden != orden || dados[i]) continue;
            const std::string& nombre = pedidos_[i].nombre;
            long& n = siguiente.try_emplace(ClaveComparacion(nombre), 2).first->second;
            for (;; ++n) {
                const std::string sufijo = "_" + TextoEntero(n);
                std::string unico = nombre.substr(0, kLargoNombre - sufijo.size()) + sufijo;
                if (tomados.insert(ClaveComparacion(unico)).second) {
                    dados[i] = std::move(unico);
                    break;
                }
            }
        }
    std::vector<std::string> r;
    r.reserve(dados.size());
    for (auto& d : dados) r.push_back(std::move(*d));
    return r;
}

} // namespace orva
