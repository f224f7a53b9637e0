// Two descriptions of the open project for use outside the program: the structure
// file <code>S.QDX (for Quantum) and the list of variables of the navigation list
// as a workbook that keeps the colours of its title and highlighted rows.
#pragma once

#include "libro/libro.h"

namespace orva {

struct Sesion;

// UTILITARIOS > Archivo S.QDX para Quantum: <CarpetaProyecto>/<code>S.QDX; a
// message names what the file leaves out of the structure.
void GrabaArchivoQuantum(Sesion& s);

// The navigation list as a one-sheet workbook.
void LibroListaVariables(Sesion& s, Libro& libro);

// UTILITARIOS > Exportar Lista  de Variables: the workbook saved in the work folder
// and shown.
void ExportaListaVariables(Sesion& s);

} // namespace orva
