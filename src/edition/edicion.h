// The edition language: the run that prepares the edition program (with its
// cache) and executes it over the cases, and the cutting of edition blocks out
// of another process's statements.
#pragma once

#include <string>
#include <vector>

namespace orva {

struct Sesion;
class ComandosPreparados;

// Runs the edition text `SintaxisEdicion` (empty: the whole Edición box) after the
// Inicio syntax. Failure: MensajeError holds the message; a refused partial run and
// a cancelled prompt end silently with MensajeError empty.
void EjecutaEdicion(Sesion& s, const std::string& SintaxisEdicion);
// The same, the text given up: it is let go once the run holds its own copy
// (the edition blocks of a tables text may be megabytes long).
void EjecutaEdicion(Sesion& s, std::string&& SintaxisEdicion);

// Moves the statements of the "EDO" ... "FINEDO" blocks of a statement list into
// `salida` (one per line, behind a leading comment line) and blanks them in the list.
// Returns `salida`; empty when the list has no block.
std::string& ExtraeBloquesEdo(std::vector<std::string>& comandos, std::string& salida);
// The same over the prepared statements, whose runs stay in place unless a block reaches into them.
std::string& ExtraeBloquesEdo(ComandosPreparados& comandos, std::string& salida);

} // namespace orva
