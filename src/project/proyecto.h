// Opening and creating a project: the one routine through which every road that
// changes the open project ends.
#pragma once

#include <cstdint>

namespace orva {

struct Sesion;

// Mode 1 creates and opens the empty project "NUEVO" in this window's folder;
// any other mode opens the project named by CarpetaProyecto and CodigoProyecto.
// The result is MensajeError: empty on success, else the reason. `conservaCasos`
// (only for the start-up recovery of a remote data-entry project) keeps the
// cases that such a project's data file holds instead of opening it with none.
void AbreProyecto(Sesion& s, int16_t modo, bool conservaCasos = false);

} // namespace orva
