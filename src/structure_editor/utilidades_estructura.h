// Text utilities of the structure editor: the net generator, and the repair of
// accented letters and punctuation that UTF-8 text read as Windows-1252 shows.
#pragma once

#include <string>
#include <string_view>

namespace orva {

// Title lines, each followed by code lines, become one net per title:
// " <title> (<codes>)" ("@j0 ()" for a title without codes). The first line of
// the result holds the codes met before the first title.
std::string GeneraNetos(std::string_view seleccion);

// One line with every mis-decoded sequence replaced (in the order the repairs
// must run, since later ones match what earlier ones leave).
std::string ReparaUtf8(std::string_view linea);

} // namespace orva
