// Opening and creating a project: the one routine through which every road that
// changes the open project ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orva {

struct Sesion;

// Mode 1 creates and opens the empty project "NUEVO" in this window's folder;
// any other mode opens the project named by CarpetaProyecto and CodigoProyecto.
// The result is MensajeError: empty on success, else the reason. `conservaCasos`
// (only for the start-up recovery of a remote data-entry project) keeps the
// cases that such a project's data file holds instead of opening it with none.
void AbreProyecto(Sesion& s, int16_t modo, bool conservaCasos = false);

// `ancho` characters of the open header from a 1-based position (fewer at its end).
std::string LeeTextoCabecera(Sesion& s, int32_t posicion, size_t ancho);

} // namespace orva
