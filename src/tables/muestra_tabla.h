// The table display: the counted table's text cells turned into the plan of the
// table grid Fg3 (texts, colours, bold labels, merges, sizes), which the main
// window applies.
#pragma once

#include <cstdint>

#include "sesion/sesion.h"

namespace orva {

inline constexpr int64_t MaximoCasilleros = 100000;
inline constexpr int32_t ColorAzul = 16711680;
inline constexpr int32_t ColorRojo = 255;

// The plan of the table built last (CeldasCuadro), without showing anything.
// The grid keeps the size of the whole table; a table of more than
// MaximoCasilleros cells is filled only up to row 11 (Cortada).
PlanCuadro PlanificaCuadro(const Sesion& s);

// Builds the table text, plans the grid, keeps the plan in s.Tablas.Plan and has
// the window show it. Does nothing while MensajeError holds an error.
void MuestraTabla(Sesion& s);

} // namespace orva
