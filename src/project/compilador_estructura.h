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
// and keeps the message in MensajeError. True when the structure loaded (a
// refused NOMBRES version leaves the empty structure with no message: false).
bool CargaEstructura(Sesion& s);

// Compiles a structure text as if the records had `columnas` columns, without
// touching the files, the arrays in memory or the windows (nothing is shown; a
// NOMBRES text is compiled as if its version question were accepted): "" when
// it would load, else the failure as the load would report it. For the routines
// that must know that a structure loads before they change the data.
// `resultado`, when given, takes the arrays the text loads to.
std::string PruebaEstructura(Sesion& s, const std::string& texto, int32_t columnas,
                             EstructuraColumnas* resultado = nullptr);

// Whether a load of a NOMBRES text would first ask the version question (a
// project stamped before 6.12.48.1).
bool NombresRestringidos(const Sesion& s);

// What the code text of a category line compiles to: the code kept in the
// structure arrays and its value (a text that reads as 0 is read with "1" in
// front, so "00" is 100). False when that text is no number. Valid codes run
// from 1 to 9999; the caller checks.
bool LeeCodigoCategoria(Sesion& s, const std::string& token, std::string& codigo, double& valor);

} // namespace orva
