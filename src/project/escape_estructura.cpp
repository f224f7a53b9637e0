#include "project/escape_estructura.h"

namespace orva {

std::string EscapaTextoEstructura(std::string_view texto, bool titulo) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        // The label macros look again at an "@" they have just turned back: an
        // "@A" followed by a number would still be read as one. The character
        // after the letter goes escaped, so that what follows "@A" is no number
        // while the macros run.
        const bool trasMacro = titulo && i >= 2 && texto[i - 2] == '@' && (texto[i - 1] == 'A' || texto[i - 1] == 'a') &&
                               c != ' ';
        const bool especial = c == ';' || c == '&' || c == '\'' || c == '{' || c == '}' || c == '\\' ||
                              c == 0xA1 || (titulo && c == '@') || (c == '_' && i + 1 == texto.size()) || trasMacro;
        if (c < 32 || c == 127) r += ' ';
        else if (especial) r += "@a" + std::to_string(c) + " ";
        else r += static_cast<char>(c);
    }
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
