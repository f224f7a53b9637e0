// The table text: turns the counted table into the text cells CeldasCuadro
// (layer 1 texts, layer 0 markers) that the table grid and the Excel output read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/opciones.h"

namespace orva {

struct Sesion;
struct DatosEje;
struct Acumuladores;

// Builds CeldasCuadro, FilasCuadro and ColumnasCuadro from Casilleros, the two
// axes, the filter titles and the table options. Does nothing while
// MensajeError holds an error; too many decimals in DECM only shows a message.
void ConstruyeTabla(Sesion& s);

// The phases of the build, exposed for its tests.

// Labels carrying "@NETO" lose it and become nets; kind marks are trimmed and upper-cased.
void NormalizaNetos(DatosEje& eje);

// The order of the Y elements (1-based element numbers, position 0 unused).
std::vector<int32_t> OrdenFilas(const Acumuladores& c, const DatosEje& ejeY, const OpcionesTabla& o);

// Which Y elements are shown (index by element, 0 unused).
std::vector<bool> FilasVisibles(const Acumuladores& c, const DatosEje& ejeY, const OpcionesTabla& o);

// Which X elements are shown (index by element, 0 unused).
std::vector<bool> ColumnasVisibles(const Acumuladores& c, const DatosEje& ejeX, const OpcionesTabla& o);

// The label of the base row from the labels of both bases and the title of filter slot 0.
std::string EtiquetaBase(const std::string& baseX, const std::string& baseY, const std::string& filtro0);

} // namespace orva
