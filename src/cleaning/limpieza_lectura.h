// The reading of the cleaning syntax: the Inicio and Limpieza boxes turned into
// the rule tables, their conditions and edition blocks (Sesion::Limpieza).
#pragma once

#include <string_view>

namespace orva {

struct Sesion;

// Reads the cleaning syntax. MensajeError is empty on success; otherwise it holds
// the failure (some failures are also shown here) and the tables must not be run.
// An unchanged syntax, selection and structure only runs the edition blocks again.
void LeeCondicionesClean(Sesion& s);

// The kind of a column rule's subcommand (trimmed) as the run acts on it.
bool EsComparacionLimpieza(std::string_view tipo);

} // namespace orva
