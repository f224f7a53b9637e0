// The structure compiler: turns the structure text <code>R.QDX into the
// per-column structure arrays.
#pragma once

#include "sesion/sesion.h"

namespace orva {

// Compiles <CarpetaProyecto>/<CodigoProyecto>R.QDX (column dialect or NOMBRES
// dialect). Leaves MensajeError "" after a successful load; on failure leaves the
// empty structure, shows the message box ending with "LA ESTRUCTURA NO SE CARGÓ"
// and keeps the message in MensajeError.
void CargaEstructura(Sesion& s);

} // namespace orva
