// The edited variable: the element list EjeF shown in the elements grid Fg4,
// filled from an axis or from the navigation list, drawn row by row with its
// selection marks, and sent whole or in part to an axis of the table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// Fills EjeF: 1 a copy of axis X, 2 of axis Y, 3 the variable of the current
// navigation row, 4 that variable appended to EjeF. Draws it; counts nothing.
void EditarVariable(Sesion& s, int Modo);

// Rebuilds the rows of Fg4 from EjeF (every mark cleared, the last row current)
// and has the window paint them. With no element at all nothing changes.
void MuestraVariableEditada(Sesion& s);

// Gives row `Index` its normal look (unmarks it) and makes it the current row.
void ColorDeElemento(Sesion& s, int32_t Index);

// Sends EjeF, or its marked elements after the base, to axis "X" (anything else
// means Y), then counts and shows the table.
void PasarAlEje(Sesion& s, const std::string& eje);

// Counts the table again over the axes and filters as they stand and shows it.
void RecuentaTabla(Sesion& s);

// True when some numeric row of the list belongs to element i.
bool PoseeFilaNumerica(const DatosEje& eje, int32_t i);

// The rows of Fg4 that stand for an element of EjeF: a row past the last
// element is never read as one.
int32_t FilasDeElementos(const Sesion& s);

// The elements (row + 1) of the marked rows of Fg4 from row `desde`, in grid order.
std::vector<int32_t> ElementosMarcados(const Sesion& s, int32_t desde = 1);

// The text of panel 2 for a grid row's label: at most 50 characters, then "...".
std::string TextoEstado(const std::string& etiqueta);

} // namespace orva
