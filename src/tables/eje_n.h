// The categorical axis (types N and S): one element per labelled category of
// the first listed column, grouped into nets, or intervals of its values, with
// the subcommands that edit the labels and the values before they are counted.
#pragma once

#include <string>

#include "sesion/sesion.h"

namespace orva {

// Builds the element list of a categorical axis from its item text `xl` (type
// word and columns) and the clauses of eje.Peje. A failure leaves its text in
// MensajeError; the refusals that only show a message box leave it empty and the
// list as the front end handed it over. Automatic coding is off on return.
void GeneraEjeN(Sesion& s, std::string& xl, DatosEje& eje);

} // namespace orva
