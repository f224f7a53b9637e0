// The structure compiler: turns the structure text <code>R.QDX into the
// per-column structure arrays.
#pragma once

#include <cstdint>
#include <string>

#include "sesion/sesion.h"

namespace orva {

// Compiles <CarpetaProyecto>/<CodigoProyecto>R.QDX (column dialect or NOMBRES
// dialect). Leaves MensajeError "" after a successful load; on failure leaves the
// empty structure, shows the message box ending with "LA ESTRUCTURA NO SE CARGÓ"
// and keeps the message in MensajeError.
void CargaEstructura(Sesion& s);

// Compiles a structure text as if the records had `columnas` columns, without
// touching the files, the arrays in memory or the windows: "" when it would
// load, else the failure as the load would report it. For the routines that
// must know that a structure loads before they change the data.
std::string PruebaEstructura(Sesion& s, const std::string& texto, int32_t columnas);

} // namespace orva
