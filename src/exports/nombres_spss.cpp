#include "exports/nombres_spss.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/numeros.h"
#include "platform/texto.h"

namespace orva {

namespace {

// The words the package's syntax keeps for itself.
constexpr std::array<std::string_view, 13> kReservadas = {"ALL", "AND", "BY",  "EQ", "GE",   "GT",  "LE",
                                                          "LT",  "NE",  "NOT", "OR", "TO", "WITH"};

// Letters of Windows-1252 whose capital Windows-1252 also has: the ASCII ones,
// Š Œ Ž š œ ž Ÿ ª º and À to ÿ but for × and ÷. The package keeps a name in its
// data file under its capitals (the short name of the first eight bytes): µ
// (Greek Μ) and ƒ (Ƒ) there are no letters, and the name comes back as VAR001.
bool EsLetra(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
    switch (u) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xBA: return true;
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

// The package keeps a name in its data file under a short name too: the
// capitals of its first eight characters, in eight bytes. ß has two capitals
// (SS), and where they take the capitals of those characters past eight bytes
// the package writes a short name that names no variable of the file: the
// name comes back as that short name (straßeabc as STRASSEA; maßnahme1 as
// MASSNAHM, which massnahm may hold too).
constexpr char kEseDoble = '\xDF';

bool CortoCabe(const std::string& nombre) {
    const size_t corto = std::min<size_t>(nombre.size(), 8);
    const auto dobles = std::count(nombre.begin(), nombre.begin() + static_cast<std::ptrdiff_t>(corto), kEseDoble);
    return corto + static_cast<size_t>(dobles) <= 8;
}

// Each ß as ss.
std::string SinEseDoble(const std::string& nombre) {
    std::string r;
    for (char c : nombre) r += c == kEseDoble ? std::string("ss") : std::string(1, c);
    return r;
}

void SinPuntoFinal(std::string& nombre) {
    while (!nombre.empty() && nombre.back() == '.') nombre.pop_back();
}

// The rule of NombreSpss, with the ß of the short name (`conCorto`) or without
// it; `corto` tells whether that step changed the name.
std::string ReglaNombreSpss(const std::string& deseado, bool conCorto, bool& corto) {
    std::string nombre;
    for (char c : deseado) {
        if (nombre.empty() && !EsLetra(c)) continue;   // nothing before the first letter
        nombre += EsDeNombre(c) ? c : '_';
    }
    corto = conCorto && !CortoCabe(nombre);
    if (corto) nombre = SinEseDoble(nombre);
    SinPuntoFinal(nombre);
    if (nombre.empty() || Reservada(Mayusculas(nombre))) nombre = "v" + nombre;
    // Cut where it may leave a point at the end ("a...a.b" at 64).
    if (nombre.size() > kLargoNombreSpss) nombre.resize(kLargoNombreSpss);
    SinPuntoFinal(nombre);
    return nombre;
}

} // namespace

std::string NombreSpss(const std::string& deseado) {
    bool corto = false;
    return ReglaNombreSpss(deseado, true, corto);
}

std::string MotivoNombreSpss(const std::string& deseado, bool cambiado, const std::string& otro) {
    bool corto = false, sinCorto = false;
    ReglaNombreSpss(deseado, true, corto);
    const bool propio = cambiado || ReglaNombreSpss(deseado, false, sinCorto) != deseado;
    std::vector<std::string> motivos;
    if (!otro.empty()) motivos.push_back(otro);
    // A name renamed for no reason of its own was one SPSS refused.
    if (propio || (motivos.empty() && !corto)) motivos.emplace_back("SPSS no acepta su nombre");
    if (corto) motivos.emplace_back("su ß no cabe como SS en el nombre corto de ocho bytes de SPSS");
    std::string t = motivos[0];
    for (size_t i = 1; i < motivos.size(); ++i) t += (i + 1 == motivos.size() ? " y " : ", ") + motivos[i];
    return t;
}

std::string ClaveNombreSpss(const std::string& nombre) {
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

bool NombresLibres::Toma(const std::string& nombre) {
    ++intentos_;
    return tomados_.insert(ClaveNombreSpss(nombre)).second;
}

std::string NombresLibres::Libre(const std::string& nombre) {
    long& n = siguiente_.try_emplace(ClaveNombreSpss(nombre), 2).first->second;
    for (;; ++n) {
        const std::string sufijo = "_" + TextoEntero(n);
        std::string libre = nombre.substr(0, kLargoNombreSpss - sufijo.size()) + sufijo;
        if (!CortoCabe(libre)) libre = SinEseDoble(nombre).substr(0, kLargoNombreSpss - sufijo.size()) + sufijo;
        if (Toma(libre)) {
            ++n;
            return libre;
        }
    }
}

void NombresSpss::Pide(const std::string& deseado, bool especial) {
    Pedido p;
    p.deseado = deseado;
    p.nombre = NombreSpss(deseado);
    p.orden = especial ? 2 : p.nombre == deseado ? 0 : 1;
    pedidos_.push_back(std::move(p));
}

std::vector<std::string> NombresSpss::Da() const {
    std::vector<std::optional<std::string>> dados(pedidos_.size());
    NombresLibres libres;
    // First every name that is free as asked, by kind; then the suffixes, by kind.
    for (int orden = 0; orden <= 2; ++orden)
        for (size_t i = 0; i < pedidos_.size(); ++i)
            if (pedidos_[i].orden == orden && libres.Toma(pedidos_[i].nombre)) dados[i] = pedidos_[i].nombre;
    for (int orden = 0; orden <= 2; ++orden)
        for (size_t i = 0; i < pedidos_.size(); ++i)
            if (pedidos_[i].orden == orden && !dados[i]) dados[i] = libres.Libre(pedidos_[i].nombre);
    std::vector<std::string> r;
    r.reserve(dados.size());
    for (auto& d : dados) r.push_back(std::move(*d));
    return r;
}

std::vector<std::string> NombresSpss::Cambios(const std::vector<std::string>& dados) const {
    std::vector<std::string> avisos;
    for (size_t i = 0; i < pedidos_.size() && i < dados.size(); ++i) {
        const Pedido& p = pedidos_[i];
        if (p.orden == 2 || dados[i] == p.deseado) continue;
        // A name that lost its own to another's says so, besides what the rule changed.
        const std::string otro = dados[i] != p.nombre ? "SPSS lo leería como el de otra variable" : "";
        avisos.push_back("Variable " + p.deseado + ": se llama " + dados[i] + " en el archivo, porque " +
                         MotivoNombreSpss(p.deseado, false, otro));
    }
    return avisos;
}

} // namespace orva
