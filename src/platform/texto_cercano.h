// Text read from other programs into Windows-1252: a character that
// Windows-1252 lacks becomes its closest letter instead of "?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The closest Windows-1252 letter of a character that Windows-1252 lacks (Ł
// gives L, ń n, ș s), '?' when there is none.
char LetraCercanaCp1252(char32_t codigo);

// Utf8ACp1252 for data read from other programs: a character that Windows-1252
// lacks becomes its closest letter ('?' when none), and `cambiados` records
// each such character once ("U+0141 por L").
std::string Utf8ACp1252Cercano(std::string_view utf8, std::vector<std::string>& cambiados);

} // namespace orva
