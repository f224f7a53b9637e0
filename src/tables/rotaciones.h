// Rotations and floating of an axis: the clauses ROTAR, FLOTAR and CR turn the
// columns of the first repetition of a block into stand-ins for the same slot
// of every repetition, and size the universe of the axis.
#pragma once

#include <cstdint>
#include <string>

#include "sesion/sesion.h"

namespace orva {

// How the refusals of a rotation text read: as the tables and the SPSS exports
// write them (upper case), or as the Excel data export does (sentence case).
enum class MensajesRotacion { Mayusculas, Oracion };

// Builds TablaRotaciones, IndiceRotado and EtiquetasRotacion from a rotation text:
// labels and parenthesised column lists, then the title of the rotation variable.
// `cr` lets the rotations differ in length (the first must be the longest). An empty
// text gives one rotation. A refused text is shown, left in MensajeError, and
// returns false.
bool ConstruyeRotaciones(Sesion& s, const std::string& texto, bool cr,
                         MensajesRotacion estilo = MensajesRotacion::Mayusculas);

// Builds TablaRotaciones, IndiceRotado and EtiquetasRotacion from the clauses
// of an axis text, and sets LargoUniverso and SaltoRotacion. `cambio` tells
// whether the rotation text differs from that of the axis compiled before
// (RotacionEjeCompilada, updated). A refused rotation is shown, left in
// MensajeError, and returns false with the universe sizes unchanged.
bool CompilaRotaciones(Sesion& s, std::string_view peje, bool& cambio);

// The number of rotations of the axis compiled last (1 without a rotation clause).
inline int32_t NumRotaciones(const Sesion& s) {
    return static_cast<int32_t>(s.Tablas.TablaRotaciones.size()) - 1;
}

// The universe position (1-based) of case c in rotation r.
inline int64_t PosicionUniverso(const Sesion& s, int32_t c, int32_t r) {
    return c + static_cast<int64_t>(r - 1) * s.Tablas.Universo.SaltoRotacion;
}

} // namespace orva
