// The per-column structure arrays: their empty state and the width of a field.
#pragma once

#include <cstdint>

#include "sesion/sesion.h"

namespace orva {

// Re-dimensions the twelve arrays to the current NumColumnas, discarding the
// previous structure, and leaves the empty structure: no named column, every
// column its own mother and one column wide, no texts; TituloEstudio "".
void EstructuraVacia(Sesion& s);
// The empty structure of records of `columnas` columns.
EstructuraColumnas EstructuraSinVariables(int32_t columnas);

// The width of the field that starts at column c (LongitudColumna); 1 for a
// column the arrays do not reach yet.
inline int16_t LongitudCampo(const Sesion& s, int c) {
    const auto& l = s.Proyecto.Estructura.LongitudColumna;
    return c >= 0 && static_cast<size_t>(c) < l.size() ? l[static_cast<size_t>(c)] : int16_t{1};
}

} // namespace orva
