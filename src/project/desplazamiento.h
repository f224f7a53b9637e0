// The data editor's structure commands that act on the whole project: the shift
// of every column to the right (Desplazar) and the question of the column
// deletion (Compactar).
#pragma once

namespace orva {

struct Sesion;

// Asks for the shift and a name prefix, lengthens the records, moves the data of
// every case, renumbers and renames the variables, rewrites the structure text in
// its canonical form (the old text is kept beside it as <code>R_ANTERIOR.QDX) and
// loads it again. Refused while no structure with variables is loaded, and,
// before anything changes, when the rewritten text would not load to the
// structure shifted (the message says what would be lost).
void DesplazaColumnas(Sesion& s);

// Asks for the columns to delete and checks that each starts a variable. Deletes
// nothing, and says so.
void PideColumnasAEliminar(Sesion& s);

} // namespace orva
