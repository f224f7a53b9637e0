#include "platform/finales_linea.h"

#include <algorithm>


namespace orva {

std::string ACrLf(std::string_view lf) {
    std::string r;
    r.reserve(lf.size() + lf.size() / 16);
    for (size_t i = 0; i < lf.size(); ++i) {
        char c = lf[i];
        if (c == '\r') {
            r += "\r\n";
            if (i + 1 < lf.size() && lf[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            r += "\r\n";
        } else {
            r.push_back(c);
        }
    }
    return r;
}

std::string ALf(std::string_view crlf) {
    std::string r;
    r.reserve(crlf.size());
    for (size_t i = 0; i < crlf.size(); ++i) {
        char c = crlf[i];
        if (c == '\r') {
            r.push_back('\n');
            if (i + 1 < crlf.size() && crlf[i + 1] == '\n') ++i;
        } else {
            r.push_back(c);
        }
    }
    return r;
}

long PosicionCrLf(std::string_view crlf, long posicionLf) {
    if (posicionLf <= 0) return posicionLf;
    size_t i = 0;
    long k = 0;
    for (; k < posicionLf && i < crlf.size(); ++k)
        i += crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n' ? 2 : 1;
    return static_cast<long>(i) + (posicionLf - k);
}

std::string ACrLfComoDado(std::string_view lf, std::string_view dado) {
    const std::string antes = ALf(dado);
    const size_t n = lf.size(), m = antes.size();
    size_t p = 0;
    while (p < n && p < m && lf[p] == antes[p]) ++p;
    size_t q = 0;
    while (q < n - p && q < m - p && lf[n - 1 - q] == antes[m - 1 - q]) ++q;
    // One stretch changed, from the first character that differs to the last:
    // around it the text is the one given.
    std::string r(dado.substr(0, static_cast<size_t>(PosicionCrLf(dado, static_cast<long>(p)))));
    r += ACrLf(lf.substr(p, n - p - q));
    r += dado.substr(static_cast<size_t>(PosicionCrLf(dado, static_cast<long>(m - q))));
    return r;
}

long PosicionLf(std::string_view crlf, long posicion) {
    // Every CR LF pair that starts before the position is one character fewer;
    // a position between its CR and LF lands before the line end.
    long quitados = 0;
    for (size_t i = 0; i + 1 < crlf.size() && static_cast<long>(i) < posicion; ++i)
        if (crlf[i] == '\r' && crlf[i + 1] == '\n') ++quitados;
    return posicion - quitados;
}

} // namespace orva
