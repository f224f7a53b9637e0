// Helpers of the syntax tests.
#pragma once

#include <string>
#include <vector>

namespace orva::prueba {

using V = std::vector<std::string>;
inline const std::string CRLF = "\r\n";

// Lines joined with CR LF, as a syntax box holds them.
inline std::string Texto(const V& lineas) {
    std::string t;
    for (size_t i = 0; i < lineas.size(); ++i) t += (i ? CRLF : "") + lineas[i];
    return t;
}

} // namespace orva::prueba
