// What the builders of the entry sequence share.
#pragma once

#include <cstdint>

#include "sesion/estado_datos.h"

namespace orva {

struct Sesion;

// Appends one entry (and its group mark).
void AgregaEntrada(SecuenciaEditor& q, int32_t entrada, bool marca = false);
// Appends the entries of the field that starts at column c; the first one carries `marca`.
void AgregaCampo(Sesion& s, int32_t c, bool marca);

} // namespace orva
