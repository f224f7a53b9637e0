// Table lines into axes: the line the user points at in the tables syntax (or
// the navigation row he chose) becomes the axes X and Y, and the table is
// counted and shown; tables, grids and sums of variables have their loaders.
#pragma once

#include <string>

#include "sesion/sesion.h"

namespace orva {

// Double click in the Tablas box, F1 in mode Tablas, or the choice of a
// navigation row in mode Navegación: loads the line by its kind, counts and shows.
void Text1_DblClick(Sesion& s);

// Variables > Eje X and Eje Y: the same line into axis `eje` ("X" or "Y") whatever its kind.
void MnuVariablesEje_Click(Sesion& s, const std::string& eje);

// "T," lines: the part after ",X" into X, the part after ",Y" into Y.
void CargaTabla(Sesion& s, std::string St);

// "G," lines: several variables with equal categories, one column each.
void CargaGrilla(Sesion& s, const std::string& St);
// The same, the line a navigation row's: each item is written out of the row
// as it is loaded (the line of a grid inside thousands of filters would be
// megabytes long).
void CargaGrilla(Sesion& s, const FilaNavegacion& fila);

// "YS,"/"XS," lines: several variables merged category by category, built in Y
// and delivered to the list `Eje` names.
void CargaSuma(Sesion& s, const std::string& St, const std::string& Eje);

// EjeA appended to EjeY as a new universe block / merged into EjeY; a refusal
// leaves its reason in MensajeError.
void AgregarAenY(Sesion& s);
void SumarAenY(Sesion& s);

// True when the list has a title element (element 2 of kind "T").
bool TieneTitulo(const DatosEje& eje);

} // namespace orva
