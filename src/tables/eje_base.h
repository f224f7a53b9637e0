// The opening that every axis generator shares: the base element from the R
// clause, the title element from the T clause, and the pass over cases and
// rotations that fills the base mask and lets the generator fill its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sesion/sesion.h"

namespace orva {

// The R clause of an axis text with its label and condition in parentheses:
// "TOTAL (+)" when the clause is absent (or, with `vaciaEsTotal`, blank), and
// "x(x)" for a text x without "(".
std::string TextoBase(const std::string& peje, bool vaciaEsTotal);

// Label and condition of a base text: the text before the first "(" and the
// text up to the next ")", both trimmed.
void CortaBase(const std::string& base, std::string& etiqueta, std::string& condicion);

// Makes element 1 the base from the R clause, discarding every element: a
// condition ":" becomes `xl`, an empty condition "+"; its mask all "0".
void ElementoBase(Sesion& s, DatosEje& eje, const std::string& peje, const std::string& xl);

// Appends element 2, the title from the T clause (kind "T", mask all "0").
void ElementoTitulo(Sesion& s, DatosEje& eje, const std::string& peje);

// Appends an element with a mask of LargoUniverso "0"; returns its number.
int32_t AgregaElemento(Sesion& s, DatosEje& eje, const std::string& etiqueta, const std::string& tipo);

// The conditions of every element joined by line feeds, so that condition line
// k of the compiled text is element k.
std::string CondicionesElementos(const DatosEje& eje);

// The pass over cases and rotations: reads every case; for every rotation whose
// pair passes the axis filter and where condition line 1 (compiled by the
// caller) holds, sets the base mask at its position and calls `posicion` with
// that position (1-based). Stops when MensajeError is set before a pair or when
// `posicion` returns false. Shows the percentage of cases in panel 4.
// While a pass is held open (tables/pasada.h) the walk waits for it, so
// `posicion` must own what it reads (capture by value) and `eje` must stay where it is.
// `enBloque`, when given, does at once what `posicion` does for the cases
// desde..hasta of a run whose records lie in place (the position of each is its
// case number): the pass gives it the runs where every case is in the base in
// one rotation, and takes the rest case by case.
using PosicionesEnBloque = std::function<void(int32_t desde, int32_t hasta, const char* registros, size_t largo)>;
void RecorreUniverso(Sesion& s, DatosEje& eje, std::function<bool(int64_t)> posicion,
                     PosicionesEnBloque enBloque = nullptr);

} // namespace orva
