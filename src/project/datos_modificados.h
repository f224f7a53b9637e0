// The one place that tells every cache that the cases changed. Every routine
// that writes cases (the data editor's saves, deletions and insertions, the
// imports, the cleaning's recodes) calls it once its writes are done.
#pragma once

#include <cstdint>

namespace orva {

struct Sesion;

// Sets DatosSinExportar and TablasDesactualizadas (the tables, their masks and
// filters are built again before the next count). `caso` > 0: only that stored
// case was rewritten in place, and only its computed mark of the edition is
// cleared; 0: cases were added, removed or moved, and the edition is prepared
// and run again over every case (EdicionDesactualizada).
void MarcaDatosModificados(Sesion& s, int32_t caso = 0);

} // namespace orva
