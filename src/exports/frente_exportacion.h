// The export process: the SALIDA statement of the export syntax chooses the
// exporter (one table lists them), for Sintaxis > Ejecutar in mode Exportación and
// for UTILITARIOS > Exportar, which first puts the project's fixed export syntax
// file into the Exportación box.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// Sintaxis > Ejecutar (F1) in mode Exportación.
void Exportar(Sesion& s);

// UTILITARIOS > Exportar: the file zx193_sps.exp of the project folder, in any mode.
void MnuExportar(Sesion& s);

} // namespace orva
