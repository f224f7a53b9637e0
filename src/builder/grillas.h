// What the mouse and the keys do in the grids of the main window, as core
// state: the marks of the elements grid Fg4 and of the navigation grid Fg5 (the
// windows draw them in the grid's selection colours), the key commands of Fg4,
// the preparation of the Elementos menu, the topics index Fg6, and the groups
// of marked navigation rows (Variables > Grupo).
#pragma once

#include <cstdint>
#include <string>

#include "sesion/sesion.h"
#include "tables/navegacion.h"

namespace orva {

// Key codes and modifier bits of the grid handlers.
enum TeclaGrilla : int {
    TeclaEnter = 13, TeclaEsc = 27, TeclaArriba = 38, TeclaAbajo = 40, TeclaInsertar = 45,
    TeclaSuprimir = 46, TeclaF1 = 112, TeclaF2 = 113, TeclaF12 = 123
};
inline constexpr int ConMayus = 1, ConCtrl = 2;

// The state of the Elementos items that depends on the edited variable.
struct EstadoMenuElementos {
    bool Ordenar = false;          // Varios > Ordenar checked
    bool EliminarVacias = false;   // Varios > Eliminar Categorías Vacías checked
    bool Insertar = false;         // Modificar > Insertar Abajo enabled
};
EstadoMenuElementos MnuElementos_Click(const Sesion& s);

// Fg4: a key with its modifiers; true when the handler acted on it.
bool Fg4_KeyDown(Sesion& s, int tecla, int modificadores);
// Fg4: a left click with Ctrl on `fila` toggles its mark; a Ctrl drag from
// `desde` to `hasta` marks the block.
void Fg4_MouseDown(Sesion& s, int32_t fila, int modificadores);
void Fg4_MouseUp(Sesion& s, int32_t desde, int32_t hasta, int modificadores);
// Fg4 or Fg5: the current row moved; panel 2 shows its label.
void Fg4_SelChange(Sesion& s);
void Fg5_SelChange(Sesion& s, int32_t desde, int32_t hasta);

// Fg5: a left click on `fila` (Ctrl marks or unmarks it; without Ctrl the marks are cleared).
void Fg5_MouseDown(Sesion& s, int32_t fila, int modificadores);
// Variables > Cancelar Selección (and Esc in Fg5).
void MnuVariablesCancelarSeleccion_Click(Sesion& s);
// True when the row is drawn as a title (a double click then opens the topics).
bool FilaTitulo(const Sesion& s, int32_t fila);

// The topics index from the navigation list, each topic indented by no more
// than `blancos` blanks (those the index can show).
void ConstruyeMenuTemas(Sesion& s, size_t blancos = kSangriaMaxima);
// The navigation row whose label matches the topic's, -1 when none.
int32_t BuscaTema(const Sesion& s, const std::string& tema);

// Variables > Grupo > Grilla (suma false) and Suma (true) over the marked Y rows.
void MnuVariablesGrupo_Click(Sesion& s, bool suma);

} // namespace orva
