// What a structure loaded from a text differs in from the arrays it was
// written from: the proof that a rewritten structure text loses nothing.
#pragma once

#include <functional>
#include <string>

#include "sesion/estado_proyecto.h"

namespace orva {

// "" when `cargada` holds what `esperada` holds (the general title, the defined
// columns, and every array at every column; a column that no definition line
// names and `esperada` leaves unnamed may take its multiple's name). Else the
// first difference, naming the column (also by its number before a shift of
// `desplazamiento` columns, when not 0), what it is and both texts.
std::string DiferenciaEstructura(const EstructuraColumnas& esperada, const EstructuraColumnas& cargada,
                                 int desplazamiento = 0);

// Takes one difference as DiferenciaEstructura words it; false to hear no more.
using AnotaDiferencia = std::function<bool(std::string)>;
// Every difference, each array of each column on its own, in the order in which
// DiferenciaEstructura finds the first.
void DiferenciasEstructura(const EstructuraColumnas& esperada, const EstructuraColumnas& cargada, int desplazamiento,
                           const AnotaDiferencia& anota);

} // namespace orva
