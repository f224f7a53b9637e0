// The commands of the main window that switch process modes (PROCESO,
// MÓDULO > Navegar) and run the mode (F1).
#pragma once

#include <cstdint>

#include "sesion/procesos.h"

namespace orva {

struct Sesion;

// PROCESO > Inicio ... Multivariados: the mode changes, nothing is saved or run.
void SeleccionaProceso(Sesion& s, int16_t modo);

// PROCESO > Tablas and MÓDULO > Navegar (F4): Tablas <-> Navegación, any other mode to Tablas.
void MnuModuloNavegar(Sesion& s);

// Sintaxis > Ejecutar (F1): runs the process of the current mode.
void MnuSintaxisEjecutar(Sesion& s);

// The column named at the caret of the mode's syntax box (0 when none: a word
// that names no column is no error here).
int32_t ColumnaEnCajaProceso(Sesion& s);

} // namespace orva
