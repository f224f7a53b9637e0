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

long PosicionCrLf(std::string_view lf, long posicion) {
    long n = 0;
    long fin = std::min<long>(posicion, static_cast<long>(lf.size()));
    for (long i = 0; i < fin; ++i)
        if (lf[static_cast<size_t>(i)] == '\n') ++n;
    return posicion + n;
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
