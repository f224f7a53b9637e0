#include "project/escape_estructura.h"

#include <algorithm>
#include <vector>

#include "platform/texto.h"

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

// Whether character i is the mark of a literal "@".
bool EsMarca(std::string_view texto, size_t i) { return texto[i] == kArrobaLiteral && i > 0 && texto[i - 1] == '@'; }

// `controles`: a control character goes in its escape code (the text is
// resolved on loading), else it becomes a blank.
std::string Escapa(std::string_view texto, bool sintaxis, bool macros, bool controles = false) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        const bool control = c < 32 || c == 127;
        const bool escapado = controles && control && c > 0;
        if (sintaxis && control && !escapado) r += ' ';
        else if (escapado || VaEscapado(texto, i, sintaxis, macros)) r += "@a" + std::to_string(c) + " ";
        else r += static_cast<char>(c);
    }
    return r;
}

} // namespace

std::string EscapaTextoEstructura(std::string_view texto, bool titulo) { return Escapa(texto, true, titulo); }

std::string EscapaTituloGeneral(std::string_view texto) { return Escapa(texto, true, true, true); }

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

std::string ProtegeReferenciasEje(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        r += texto[i];
        if (texto[i] == '@' && i + 1 < texto.size() && std::string_view("AaTt").find(texto[i + 1]) != std::string_view::npos)
            r += kArrobaLiteral;
    }
    return r;
}

std::string SinMarcasLiterales(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    // Copied a run at a time between the marks, which are few: the heads of a
    // grid inside nested filters hold megabytes of their titles.
    size_t desde = 0;
    for (size_t i = texto.find(kArrobaLiteral, 1); i != std::string_view::npos; i = texto.find(kArrobaLiteral, i + 1)) {
        if (!EsMarca(texto, i)) continue;
        r.append(texto.substr(desde, i - desde));
        desde = i + 1;
    }
    r.append(texto.substr(std::min(desde, texto.size())));
    return r;
}

size_t LargoMostrado(std::string_view texto) {
    size_t n = 0;
    for (size_t i = 0; i < texto.size(); ++i) n += !EsMarca(texto, i);
    return n;
}

std::string MedioMostrado(std::string_view texto, size_t inicio, size_t largo) {
    inicio = std::max<size_t>(inicio, 1);
    std::string r;
    size_t k = 0;   // the shown characters up to i
    bool dentro = false;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (!EsMarca(texto, i)) {
            ++k;
            dentro = k >= inicio && k - inicio < largo;
        }
        if (dentro) r += texto[i];
    }
    return r;
}

std::string ConservaArrobasLiterales(std::string_view marcado, std::string_view respuesta) {
    // The shown text, and for each of its characters whether it is a literal "@".
    std::string mostrado;
    std::vector<bool> literal;
    for (size_t i = 0; i < marcado.size(); ++i) {
        if (EsMarca(marcado, i)) {
            literal.back() = true;
            continue;
        }
        mostrado += marcado[i];
        literal.push_back(false);
    }
    const size_t n = respuesta.size(), m = mostrado.size();
    size_t antes = 0, despues = 0;
    while (antes < n && antes < m && respuesta[antes] == mostrado[antes]) ++antes;
    while (despues < n - antes && despues < m - antes && respuesta[n - 1 - despues] == mostrado[m - 1 - despues]) ++despues;
    // An "@" of the beginning is kept with the mark it would start ("@NETO", the
    // longest the tables read): one whose next letters the user changed starts what
    // the user typed. The end is kept up to the end of the text.
    constexpr size_t kLargoMarca = 5;
    std::string r;
    r.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        r += respuesta[i];
        const bool conservada = std::min(i + kLargoMarca, n) <= antes ? literal[i] : i >= n - despues && literal[i + m - n];
        if (respuesta[i] == '@' && conservada) r += kArrobaLiteral;
    }
    return r;
}

std::string EscapaArrobasLiterales(std::string_view texto) {
    return Reemplaza(texto, std::string{'@', kArrobaLiteral}, "@a64 ");
}

std::string ArrobasLiteralesLeidas(std::string_view texto) {
    return Reemplaza(texto, "@a64 ", std::string{'@', kArrobaLiteral});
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
