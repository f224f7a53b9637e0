// Execution of the prepared edition program over the cases not yet computed.
#pragma once

namespace orva {

struct Sesion;

// Runs ProgramaEdicion over every case whose CasoCalculado mark is off. On an error
// MensajeError holds it and the failing case is neither written nor marked.
void EjecutaProgramaEdicion(Sesion& s);

} // namespace orva
