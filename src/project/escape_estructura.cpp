#include "project/escape_estructura.h"

namespace orva {

namespace {

// Whether character i of `texto` goes in its escape code: the characters the
// preprocessor reads as syntax (`sintaxis`), and for the label macros an "@"
// and the character after an "@A" (the macros look again at an "@" they have
// just turned back: "@A" followed by a number would still be read as one).
bool VaEscapado(std::string_view texto, size_t i, bool sintaxis, bool macros) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (macros && (c == '@' || (i >= 2 && texto[i - 2] == '@' && (texto[i - 1] == 'A' || texto[i - 1] == 'a') &&
                                c != ' ')))
        return true;
    return sintaxis && (c == ';' || c == '&' || c == '\'' || c == '{' || c == '}' || c == '\\' || c == 0xA1 ||
                        (c == '_' && i + 1 == texto.size()));
}

std::string Escapa(std::string_view texto, bool sintaxis, bool macros) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (sintaxis && (c < 32 || c == 127)) r += ' ';
        else if (VaEscapado(texto, i, sintaxis, macros)) r += "@a" + std::to_string(c) + " ";
        else r += static_cast<char>(c);
    }
    return r;
}

} // namespace

std::string EscapaTextoEstructura(std::string_view texto, bool titulo) { return Escapa(texto, true, titulo); }

std::string ProtegeReferencias(std::string_view texto) {
    if (texto.find('@') == std::string_view::npos) return std::string(texto);
    return Escapa(texto, false, true);
}

std::string ArrobasLiterales(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        r += texto[i];
        if (texto[i] == '@' && (i + 1 == texto.size() || texto[i + 1] != kArrobaLiteral)) r += kArrobaLiteral;
    }
    return r;
}

std::string SinMarcasLiterales(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i)
        if (!(texto[i] == kArrobaLiteral && i > 0 && texto[i - 1] == '@')) r += texto[i];
    return r;
}

std::string SinEscapesHoja(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\\' && i + 1 < texto.size() &&
            (texto[i + 1] == '&' || texto[i + 1] == '\'' || texto[i + 1] == ';'))
            ++i;
        r += texto[i];
    }
    return r;
}

} // namespace orva
