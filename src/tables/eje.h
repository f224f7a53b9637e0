// The axis compiler: turns one axis command of the tables syntax (X or Y, a
// type letter, the items, then comma clauses) into an element list.
#pragma once

#include <span>
#include <string>

#include "sesion/sesion.h"
#include "tables/generadores.h"

namespace orva {

// Compiles `comando` into `eje`: rotations, axis filter, the variable's default
// clauses, EF scaling, the empty axis, the generator of the axis type, then the
// filter title, the N and W rows, label macros, REN, translation and quotes.
// Empties MensajeError first. Rotation, filter and generator failures are left
// in MensajeError; the other refusals only show a message box.
void GeneraEje(Sesion& s, const std::string& comando, DatosEje& eje);

// The same with a given table of axis types.
void GeneraEje(Sesion& s, const std::string& comando, DatosEje& eje, std::span<const TipoEje> tipos);

// The same, the command given up: it is let go as soon as the axis holds its
// own copy (a continuation makes a command megabytes long).
void GeneraEje(Sesion& s, std::string&& comando, DatosEje& eje);

// The same for a command that holds no F clause, the value that clause would
// have given apart (trimmed of its blanks): every other clause is read in the
// command alone. A grid's item inside thousands of nested filters had each of
// its clauses looked for across the text of all of them.
void GeneraEjeConFiltro(Sesion& s, const std::string& comando, std::string_view filtro, DatosEje& eje);

} // namespace orva
