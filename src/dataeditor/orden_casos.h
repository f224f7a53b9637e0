// Datos > Ordenar: the cases put into the order of a list of sort keys (columns
// or temporaries, descending when written with a minus sign), a stable sort in
// which an empty value comes after every other value in either direction.
#pragma once

#include <cstdint>
#include <vector>

namespace orva {

struct Sesion;

// The new order for the keys (column numbers, negative = descending; each
// within 1..NumColumnas + NumTemporarias): entry k is the record number that
// goes to position k + 1. Keys are compared as 8-byte reals; cases whose keys
// are all equal keep their order.
std::vector<int32_t> OrdenPorClaves(Sesion& s, const std::vector<int32_t>& claves);

// Datos > Ordenar.
void MnuDatosOrdenar(Sesion& s);

} // namespace orva
