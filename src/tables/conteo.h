// Counting a table: every X element crossed with every Y element over the
// universe positions both hold and the table filters let through, into the
// accumulators of each cell, with the case weights.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// Counts EjeX by EjeY into Casilleros. Does nothing while MensajeError holds an
// error; leaves "Universos incompatibles <n>" there when the axes and filters
// do not share a universe, and then keeps the previous table.
void ProcesaTabla(Sesion& s);

// The count itself, with the weights already in Pesos (steps after loading them).
// A table of plain categories is counted over fixed ranges of cases on up to
// `hilos` threads (0: as many as the processors the process may use); the result is the same
// whatever their number.
void CuentaTabla(Sesion& s, unsigned hilos = 0);

// The status text of the last count about its weights: how many cases weighed
// nothing because their weight was not a number; "" when none.
std::string AvisoPesos(const Sesion& s);

} // namespace orva
