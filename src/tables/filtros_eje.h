// Axis filters: the F clause limits an axis to the cases, and within a case to
// the rotations, that satisfy every one of its filter lines. The result is kept
// in CasoEnTabla for the next axes of the same filter block.
#pragma once

#include <string>

#include "sesion/sesion.h"

namespace orva {

// Computes CasoEnTabla and TituloFiltroEje for the F clause of an axis text,
// unless they hold for the same text already and the rotation did not change.
// A filter that cannot be compiled or evaluated shows "Filtro F mal definido -
// Posible falta de condición", marks the cache "PROBLEMA", keeps the reason in
// MensajeError and returns false.
bool CalculaFiltroEje(Sesion& s, std::string_view peje, bool rotacionCambiada);
// The same for the F clause's value `f` given apart (trimmed of its blanks).
bool CalculaFiltroDeClausula(Sesion& s, std::string_view f, bool rotacionCambiada);

// Whether the pair (case, rotation) passes the axis filter. An axis without a
// filter keeps no table at all (every pair passes), so opening a project or
// counting an unfiltered table costs nothing per case.
inline bool CasoFiltrado(const Sesion& s, int32_t caso, int32_t rotacion) {
    const Matriz<int16_t>& tabla = s.Tablas.Universo.CasoEnTabla;
    return tabla.Datos.empty() || tabla(caso, rotacion) == 1;
}

// Leaves the axis without a filter: no table, no title, nothing compiled.
void QuitaFiltroEje(UniversoTabla& u);

} // namespace orva
