// Table filters made from elements of the edited variable (the stack
// PilaFiltros that the counting reads) and the Tabla > Quitar commands.
#pragma once

#include "sesion/sesion.h"

namespace orva {

// The current element of Fg4 as a filter: `ind` 0 writes slot 0, any other
// value appends a slot. Counts nothing.
void ActualizaFiltro(Sesion& s, int ind);

// Elementos > Filtro: Nuevo (also the double click in Fg4) replaces the newest
// filter, Agregar adds one, Quitar Último drops the newest, Quitar Todos all.
void MnuFiltroNuevo_Click(Sesion& s);
void MnuFiltroAgregar_Click(Sesion& s);
void MnuFiltroQuitar_Click(Sesion& s);
void MnuElementosFiltroQuitarTodos_Click(Sesion& s);

// Tabla > Quitar: Eje X, Eje Y, Filtro, Todo.
void MnuTablaQuitarX_Click(Sesion& s);
void MnuTablaQuitarY_Click(Sesion& s);
void MnuTablaQuitarFiltro_Click(Sesion& s);
void MnuTablaQuitarTodo_Click(Sesion& s);

} // namespace orva
