// The table state reset: after the cases changed (their number, order,
// contents or weights) or the structure was compiled again, every per-case
// array and cache of the table engine is made again and the empty table shown.
#pragma once

#include "sesion/sesion.h"

namespace orva {

// Installed as s.Hooks.ReiniciaCasos; reports nothing of its own.
void ReiniciaCasos(Sesion& s);

} // namespace orva
