// The import process (F1 in mode Importación): the ENTRADA statement decides the
// kind of import; ENTRADA TEXTO loads a fixed-length text file by the ARCHIVO,
// INSERTAR and Y statements, appending cases or updating those whose keys match.
#pragma once

namespace orva {

struct Sesion;

// The process front; shows every failure and "Importación no realizada".
void Importar(Sesion& s);

// The text import with its syntax (the Inicio syntax and the Importación box).
// Every check runs before the first record is written; lines whose keys match
// no case, and lines whose keys are blank or not numbers, go to the report
// "Registros no ubicados" of the work folder, opened in the external editor.
void ImportarTextoConSintaxis(Sesion& s);

} // namespace orva
