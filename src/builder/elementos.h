// Element operations on the edited variable EjeF: nets by union, intersection
// and complement of the marked elements, groups under a filtering title, copy,
// cut and insertion through the clipboard list EjeE, titles, renaming, the
// total base and the fixed order of an element. The menu commands of Fg4.
#pragma once

#include <cstdint>

#include "sesion/sesion.h"

namespace orva {

// Union (1) or intersection (2) of the marked elements after the base: a net
// put in the place of the first of them. False, with a message, when none is
// marked: the base stays element 1.
bool Boole(Sesion& s, int Index);

// The marked elements (after the base) into the clipboard: 1 copy, 2 cut
// (removed from EjeF, which is drawn again). Numeric rows follow their elements;
// rows that belong to no element (the weighting row) stay in EjeF.
void CopiarEliminar(Sesion& s, int Index);

// The clipboard's elements into EjeF after element `Inser` (1 right after the
// base), the bases merged. False, with a message, for another universe.
bool InsertarEenF(Sesion& s, int32_t Inser);

// The menu commands.
void MnuElementosUnir_Click(Sesion& s);
void MnuElementosIntersectar_Click(Sesion& s);
void MnuElementosNegar_Click(Sesion& s);
void MnuElementosFiltrarGrupo_Click(Sesion& s);
void MnuElementosCopiar_Click(Sesion& s);
void MnuElementosEliminar_Click(Sesion& s);
void MnuElementosInsertar_Click(Sesion& s);
void MnuElementosInsertarTitulo_Click(Sesion& s);
void MnuEditarCambiarNombre_Click(Sesion& s);
void MnuElementosOrden_Click(Sesion& s);
void MnuElementosBaseTotal_Click(Sesion& s);
void MnuElementosCancelarSeleccion_Click(Sesion& s);
// The check made when the Operaciones submenu opens: warns about the first
// marked row that cannot take part; true when every marked row can.
bool MnuElementosOperaciones_Click(Sesion& s);

} // namespace orva
