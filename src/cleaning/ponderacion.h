// The weighting process (F1 in mode Ponderación): every case gets a weight by
// raking to the targets of the weighting syntax, stored in the case's record.
#pragma once

namespace orva {

struct Sesion;

// Runs the weighting syntax of the Inicio and Ponderación boxes. Reports every
// failure itself in a message box. No stored weight changes unless the whole
// syntax was read and the raking converged; Esc while it yields stops it with
// the stored weights as they were.
void Ponderar(Sesion& s);

} // namespace orva
