// Preparation of the edition program: the statements of the run become the
// numbered instructions of ProgramaEdicion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Sesion;

// Prepares ProgramaEdicion from the statement list of a run; the edition's own
// statements are those at indices desde..hasta (inclusive). Returns false when the
// run must end: MensajeError holds the message, or is empty when the user cancelled.
bool PreparaEdicion(Sesion& s, std::vector<std::string>& comandos, int desde, int hasta);

// The twenty command words in their order of precedence.
extern const char* const PalabrasComando[20];

} // namespace orva
