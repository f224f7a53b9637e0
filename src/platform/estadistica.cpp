// Formats and value texts of .sav files, shared by the reader and the writer.
#include "platform/estadistica.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/numeros.h"
#include "platform/texto.h"

namespace orva {

bool LeeFormatoSav(std::string_view texto, FormatoSav& formato) {
    size_t i = 0;
    while (i < texto.size() && std::isalpha(static_cast<unsigned char>(texto[i]))) ++i;
    // At least one letter and something after it: "F" alone and "8.2" both fail here.
    if (i == 0 || i == texto.size()) return false;
    FormatoSav f;
    f.tipo = Mayusculas(texto.substr(0, i));
    // FormatoSav starts with 2 decimals, so they are cleared for a text that names none: "A20"
    // gives 0.
    f.decimales = 0;
    const char* p = texto.data() + i;
    const char* fin = texto.data() + texto.size();
    // The number stops at the first character that is no digit: in "F8.2" the width is 8 and r.ptr
    // stands on the dot, after which the decimals must reach the end of the text.
    auto r = std::from_chars(p, fin, f.ancho);
    if (r.ec != std::errc() || f.ancho <= 0) return false;
    if (r.ptr != fin) {
        if (*r.ptr != '.') return false;
        auto d = std::from_chars(r.ptr + 1, fin, f.decimales);
        if (d.ec != std::errc() || d.ptr != fin || f.decimales < 0) return false;
    }
    // Assigned only once the whole text has been read, so a false return leaves the caller's
    // format as it was.
    formato = f;
    return true;
}

std::string TextoFormatoSav(const FormatoSav& formato) {
    std::string t = formato.tipo + std::to_string(formato.ancho);
    // Zero decimals are left out: "F8.0" comes back as "F8", which LeeFormatoSav reads as the same
    // format.
    if (formato.tipo != "A" && formato.decimales > 0) t += "." + std::to_string(formato.decimales);
    return t;
}

std::string TextoValorSav(const VariableSav& variable, const ValorSav& valor) {
    if (variable.esTexto) return RecortaDerecha(valor.texto);
    if (valor.perdidoSistema || !std::isfinite(valor.numero)) return "";
    // The dictionary's decimals may be any int; the clamp keeps the pattern to 16 zeros at most.
    // Two decimals make "0.00".
    const int decimales = std::clamp(variable.formato.decimales, 0, 16);
    std::string patron = "0";
    if (decimales > 0) patron += "." + std::string(static_cast<size_t>(decimales), '0');
    return FormatoNumero(valor.numero, patron);
}

namespace {

// The pieces of a missing-values text: words, and texts between apostrophes
// (marked by the apostrophe they keep in front); blanks and commas part them.
bool Piezas(std::string_view t, std::vector<std::string>& piezas) {
    // Each round skips one separator or takes one whole piece, so repeated blanks and commas add
    // no empty pieces.
    for (size_t i = 0; i < t.size();) {
        if (t[i] == ' ' || t[i] == ',') {
            ++i;
            continue;
        }
        std::string p;
        if (t[i] == '\'') {
            p = "'";
            for (++i;; ++i) {
                // The text ended before its closing apostrophe.
                if (i == t.size()) return false;
                if (t[i] == '\'') {
                    // A doubled apostrophe stands for one and does not close the text: 'it''s'
                    // becomes the piece 'it's, its front mark included.
                    if (i + 1 < t.size() && t[i + 1] == '\'') {
                        p += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                p += t[i];
            }
        } else {
            while (i < t.size() && t[i] != ' ' && t[i] != ',') p += t[i++];
        }
        piezas.push_back(std::move(p));
    }
    return true;
}

// LO and HI are taken, in upper or lower case, only where `extremos` says the piece is an end of a
// range.
std::optional<double> NumeroPerdido(const std::string& p, bool extremos) {
    const std::string m = Mayusculas(p);
    if (extremos && (m == "LO" || m == "LOWEST")) return -HUGE_VAL;
    if (extremos && (m == "HI" || m == "HIGHEST")) return HUGE_VAL;
    return LeeNumero(p);
}

std::string TextoNumeroPerdido(double x) {
    if (x == -HUGE_VAL) return "LO";
    if (x == HUGE_VAL) return "HI";
    char b[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double; 32
    // characters hold any of them.
    return std::string(b, std::to_chars(b, b + sizeof b, x).ptr);
}

} // namespace

// `perdidos` is emptied first and filled as the pieces are read, so after a false return it may
// hold some of the values.
bool LeePerdidosSav(std::string_view texto, bool esTexto, std::vector<PerdidoSav>& perdidos) {
    perdidos.clear();
    std::vector<std::string> piezas;
    if (!Piezas(texto, piezas)) return false;
    bool rango = false;
    for (size_t i = 0; i < piezas.size(); ++i) {
        if (esTexto) {
            const std::string& p = piezas[i];
            const std::string valor = !p.empty() && p[0] == '\'' ? p.substr(1) : p;
            perdidos.push_back({ValorSav::Texto(valor), ValorSav::Texto(valor)});
            continue;
        }
        // A range takes three pieces: in "8 THRU 9 1" the first round stores 8 to 9 and skips to
        // "1", which is then a single value.
        const bool hasta = i + 2 < piezas.size() && Mayusculas(piezas[i + 1]) == "THRU";
        const auto desde = NumeroPerdido(piezas[i], hasta);
        if (!desde || (!hasta && !std::isfinite(*desde))) return false;
        if (!hasta) {
            perdidos.push_back({ValorSav::Numero(*desde), ValorSav::Numero(*desde)});
            continue;
        }
        const auto fin = NumeroPerdido(piezas[i + 2], true);
        // One range at most, its ends in ascending order: "9 THRU 8" fails.
        if (rango || !fin || *fin < *desde) return false;
        rango = true;
        perdidos.push_back({ValorSav::Numero(*desde), ValorSav::Numero(*fin)});
        i += 2;
    }
    // What the package keeps: three values, or a range and one value.
    return perdidos.size() <= (rango ? 2u : 3u);
}

std::string TextoPerdidosSav(const std::vector<PerdidoSav>& perdidos, bool esTexto, bool comillas) {
    std::string r;
    auto agrega = [&r](const std::string& t) { r += (r.empty() ? "" : " ") + t; };
    if (esTexto) {
        for (const PerdidoSav& p : perdidos)
            agrega(comillas ? "'" + Reemplaza(RecortaDerecha(p.desde.texto), "'", "''") + "'" : RecortaDerecha(p.desde.texto));
        return r;
    }
    // Two passes put the range first whatever its place in the list: 1 and then 8 to 9 give "8
    // THRU 9 1".
    for (const PerdidoSav& p : perdidos)
        if (p.desde.numero != p.hasta.numero)
            agrega(TextoNumeroPerdido(p.desde.numero) + " THRU " + TextoNumeroPerdido(p.hasta.numero));
    for (const PerdidoSav& p : perdidos)
        if (p.desde.numero == p.hasta.numero) agrega(TextoNumeroPerdido(p.desde.numero));
    return r;
}

} // namespace orva
