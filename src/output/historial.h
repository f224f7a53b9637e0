// The history files: the workbook to which Tabla > Excel appends every table,
// and the presentation that the generator's script names. Both live for the
// program's run; opening a project forgets the workbook, not the presentation.
#pragma once

namespace orva {

struct Sesion;

// Tabla > Historial > Excel > Abrir: chooses the history workbook, creating it
// (one placeholder sheet "@@@@@") when it does not exist.
void MnuTablaHistorialExcelAbrir_Click(Sesion& s);
// Tabla > Historial > Excel > Cerrar.
void MnuTablaHistorialExcelCerrar_Click(Sesion& s);
// Tabla > Historial > Power Point > Abrir: any path, existing or not.
void MnuTablaHistorialPPTAbrir_Click(Sesion& s);
// Tabla > Historial > Power Point > Cerrar.
void MnuTablaHistorialPPTCerrar_Click(Sesion& s);

} // namespace orva
