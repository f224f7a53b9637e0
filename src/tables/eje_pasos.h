// The steps of the axis compiler that follow the generator (own units).
#pragma once

#include "sesion/sesion.h"

namespace orva {

// The N and W clauses: their conflicts with each other and with E, and the one
// numeric row they make. False after a refusal (shown in a message box).
bool FilaNumericaEje(Sesion& s, DatosEje& eje);

// Label macros, REN renaming, translation through the phrase dictionary and
// doubled quotes, over every label of the list.
void TerminaEtiquetas(Sesion& s, DatosEje& eje);

} // namespace orva
