// Sintaxis > Sintaxis para TURF: a tables syntax whose Y axis i holds every
// combination of i of the listed columns, spelled as list constants and
// generator lists, shown in the text viewer.
#pragma once

#include <string>
#include <vector>

namespace orva {

struct Sesion;

// The text grows with n x 2^n (7 MB at 18 columns, 800 MB at 24); past this many
// columns the preprocessor refuses to expand what it prepares, so the command
// refuses the list instead.
inline constexpr int MaximoColumnasTurf = 18;

// The TURF syntax for the columns (as written, in order); at most MaximoColumnasTurf.
std::string TextoTurf(const std::vector<std::string>& columnas);

// The menu command: asks the list of columns, reads it as a column list and shows
// the syntax as "TURF"; a list past the limit is refused with a message.
void MnuSintaxisTurf(Sesion& s);

} // namespace orva
