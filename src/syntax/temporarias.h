// The temporaries of the edition language: emptying them and declaring them
// from the "DEC" statements of a statement list.
#pragma once

#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// No temporaries: every table of Temporarias back to its element 0.
void VaciaTemporarias(Sesion& s);

// Empties the temporaries and declares those of every "DEC" statement of the
// list, in order. On a bad name MensajeError holds the reason and the
// temporaries declared before it stay.
void DeclaraTemporarias(Sesion& s, const std::vector<std::string>& comandos);

} // namespace orva
