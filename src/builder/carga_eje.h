// Loading an element list: the one entry through which an axis command, a sum
// command or an additional-variable row becomes one of the six element lists,
// and the whole-list copies between them.
#pragma once

#include <string>

#include "sesion/sesion.h"

namespace orva {

// Loads `comando` into the list named by `eje` ("X", "Y", "F", "E" or "A",
// upper case; any other letter loads nothing). "XS," and "YS," in front (any
// case) make a sum, "Y@VAR" an additional variable; every other command, the
// empty one included, goes through the axis compiler. Counts nothing; a list
// that replaces EjeF is drawn again in the elements grid.
void CargaEje(Sesion& s, const std::string& comando, const std::string& eje);
// The same, the command given up (GeneraEje).
void CargaEje(Sesion& s, std::string&& comando, const std::string& eje);

// Whole-list copies: the first letter after "Copiar" names the destination,
// the second the source; the destination becomes an independent copy.
inline void CopiarXF(Sesion& s) { s.Constructor.EjeX = s.Constructor.EjeF; }
inline void CopiarYF(Sesion& s) { s.Constructor.EjeY = s.Constructor.EjeF; }
inline void CopiarFX(Sesion& s) { s.Constructor.EjeF = s.Constructor.EjeX; }
inline void CopiarFY(Sesion& s) { s.Constructor.EjeF = s.Constructor.EjeY; }
inline void CopiarFE(Sesion& s) { s.Constructor.EjeF = s.Constructor.EjeE; }
inline void CopiarAE(Sesion& s) { s.Constructor.EjeA = s.Constructor.EjeE; }
inline void CopiarEA(Sesion& s) { s.Constructor.EjeE = s.Constructor.EjeA; }
inline void CopiarAF(Sesion& s) { s.Constructor.EjeA = s.Constructor.EjeF; }

} // namespace orva
