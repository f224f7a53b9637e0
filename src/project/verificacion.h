// What the open of a project checks and tidies before it reads the header: a
// change left unfinished, the hidden files of an interrupted replacement, the
// soundness of the header's counts against the data file, and the mark of an
// edition run that never ended.
#pragma once

#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// The header's counts checked against each other and against the data file:
// NumColumnas a whole number from 1 to 32000, LongitudExtra a whole number from
// 0 to 32767, NumCasos a whole number from 0, and a data file that holds at
// least NumCasos records (beyond them only whole records, which a lowered count
// leaves). Returns "" or one line per fault, each ending in LF.
std::string VerificaCabeceraYDatos(const fs::path& cabecera, const fs::path& datos);

// Everything above for the project named by CarpetaProyecto and CodigoProyecto,
// whose files exist and whose lock this window holds: completes an unfinished
// change (and tells the user), removes the hidden files, checks the counts, and
// reports a cut-off edition run. Returns "" or the refusal for MensajeError.
// A new header that the completed change put in place takes `candadoCabecera`.
std::string PreparaArchivosProyecto(Sesion& s, Candado* candadoCabecera = nullptr);

} // namespace orva
