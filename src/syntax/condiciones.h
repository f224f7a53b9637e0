// Conditions and filters: a condition text compiled once into the tables of a
// CondicionesCompiladas record, then evaluated for the current case.
//
// A condition is terms joined by "*" (and) and "+" (or); a term is a list of
// columns, optionally "=" and a list of values; "~" anywhere negates the term.
// Several conditions travel as one text with each one after an LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// Compiles the text into `condiciones` (replaced). A column list that names no
// variable (a misspelt name, column 0, a column past the record) is refused here,
// once: MensajeError holds "<word> no es una variable", LF, the condition, and
// `condiciones` is left without conditions, so that every evaluation is false.
void CompilaCondiciones(Sesion& s, const std::string& texto, CondicionesCompiladas& condiciones);

// Compiles the global filter FiltroCompilado, unless the same text is compiled
// there already and FiltroInvalido is 0.
void CompilaFiltros(Sesion& s, const std::string& texto);

// Whether condition k holds for the current case (the case ValorColumna reads).
// A k without a compiled condition is false.
bool EvaluaCondicion(Sesion& s, int k, const CondicionesCompiladas& condiciones);
bool EvaluaFiltro(Sesion& s, int k);

// The columns of the conditions worked out once for a run (CamposCondiciones).
void ResuelveCondiciones(const Sesion& s, const CondicionesCompiladas& condiciones, CamposCondiciones& campos);
// EvaluaCondicion reading the columns as resolved.
bool EvaluaCondicion(Sesion& s, int k, const CondicionesCompiladas& condiciones, const CamposCondiciones& campos);

// Whether condition k holds for every case without reading one: no term, or a
// single term without columns (what "+" compiles to).
bool CondicionSiempreCierta(const CondicionesCompiladas& condiciones, int k);

// The columns that condition k may read, term after term (a special variable as
// its own negative number); none for a k without a compiled condition.
std::vector<int16_t> ColumnasLeidas(const CondicionesCompiladas& condiciones, int k);

} // namespace orva
