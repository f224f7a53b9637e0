// SALIDA DATOS: chosen fields of every case that passes FILTRO, each at the
// positions it holds in the records, in a fixed-width text file of the work
// folder, and its map: a workbook whose sheet "MAPA" lists each field with its
// positions, width, valid values and a link to a sheet of its codes.
#pragma once

#include <string>

#include "libro/libro.h"

namespace orva {

struct Sesion;

// The export: "<code> <n>.txt" and its map "<code> <n>.xlsx" in the work folder;
// the text is opened in the external editor and the map shown. Nothing is written
// when the syntax or the map is refused.
void ExportarTextoMapa(Sesion& s);

} // namespace orva
