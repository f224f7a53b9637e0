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

// What an open has to tell the user, shown once the windows' lock is let go
// (while other windows wait for it no box waits for the user): a change that
// it completed, and the mark of an edition run that never ended.
struct AvisosApertura {
    std::string completado;   // the whole message
    fs::path marcaEdicion;    // told, then removed, once the project is this window's
};

// Everything above for the project named by CarpetaProyecto and CodigoProyecto,
// whose files exist and whose lock this window holds: completes an unfinished
// change, removes the hidden files, checks the counts, and finds a cut-off
// edition run, all to be told through `avisos`. Returns "" or the refusal for
// MensajeError. A new header that the completed change put in place takes
// `candadoCabecera`.
std::string PreparaArchivosProyecto(Sesion& s, AvisosApertura& avisos, Candado* candadoCabecera = nullptr);

// Shows what `avisos` holds, with the windows' lock free. The edition run's
// mark only when the open took the project (`abierto`), and only while it is
// still there: it is told once, then removed; a refused open leaves it for the
// next.
void MuestraAvisosApertura(Sesion& s, const AvisosApertura& avisos, bool abierto);

} // namespace orva
