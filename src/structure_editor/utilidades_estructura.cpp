/*
 * Holds two text conversions for the editor that touch neither session nor files. GeneraNetos
 * gathers titles and codes into nets, and ReparaUtf8 runs a line through an ordered table of
 * replacements.
 */
#include "structure_editor/utilidades_estructura.h"

#include <charconv>
#include <utility>
#include <vector>

#include "platform/texto.h"

namespace orva {

namespace {

// An optionally signed decimal number.
bool EsNumero(std::string_view t) {
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    double v = 0;
    auto [resto, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    // One sign was taken off above, so a second one is refused. The whole word must be consumed:
    // "1e5" stops at "e" and is no number.
    return !t.empty() && t[0] != '+' && t[0] != '-' && ec == std::errc() && resto == t.data() + t.size();
}

} // namespace

std::string GeneraNetos(std::string_view seleccion) {
    const std::string texto = Reemplaza(seleccion, "\r\n", ";");
    std::vector<std::string> netos(1);
    size_t desde = 0;
    for (;;) {
        const size_t hasta = texto.find(';', desde);
        const std::string linea = Recorta(std::string_view(texto).substr(desde, hasta == std::string::npos ? hasta : hasta - desde));
        const std::string palabra = linea.substr(0, linea.find(' '));
        if (!palabra.empty()) {
            // Only the first word of a code line is kept. "Hombres", "1", "2" builds "Hombres (1 2
            // ", which is trimmed and closed below as "Hombres (1 2)".
            if (EsNumero(palabra)) netos.back() += palabra + " ";
            else netos.push_back(Reemplaza(linea, "\xA1", "") + " (");
        }
        if (hasta == std::string::npos) break;
        desde = hasta + 1;
    }
    std::string r = netos[0];
    for (size_t i = 1; i < netos.size(); ++i)
        r += "\r\n " + Reemplaza(Recorta(netos[i]) + ")", "()", "@j0 ()");
    return r;
}

std::string ReparaUtf8(std::string_view linea) {
    static const std::pair<const char*, const char*> kReparaciones[] = {
        {"\xE2\x80\x93", " "},  {"\xE2\x80\x9C", "\""}, {"\xE2\x80\x9D", "\""}, {"\xC3\xB1", "\xF1"},
        {"\xC3\x91", "\xD1"},   {"\xC3\xA1", "\xE1"},   {"\xC3\xA9", "\xE9"},   {"\xC3\x89", "\xC9"},
        {"\xC3\xAD", "\xED"},   {"\xC3\x8D", "\xCD"},   {"\xC3\xB3", "\xF3"},   {"\xC3\x93", "\xD3"},
        {"\xC3\xBA", "\xFA"},   {"\xC3\x9A", "\xDA"},   {"\xE2\x80\xA6", "..."}, {"\xE2\x80", "\""},
        {"\xC2\xBF", "\xBF"},   {"\xC2\xBA", "\xB0"},   {"\xC2", " "},
    };
    std::string t(linea);
    // The bare E2 80 comes after the longer sequences that begin with it; run earlier, it would
    // turn E2 80 93 into a quote and a stray 93. C2 alone is last for the same reason.
    for (const auto& [mal, bien] : kReparaciones) t = Reemplaza(t, mal, bien);
    return t;
}

} // namespace orva
