// The mark on disk of an edition run that was writing records in place: the
// program no longer makes it (a run's records are written together through the
// journal), but a project whose run an earlier version cut off half-way still
// has it, and the next open tells the user (the data may then be partly
// edited, and running it again would edit the first part twice).
#pragma once

#include "platform/archivos.h"

namespace orva {

// <code>EDICION.QDX of the project whose files start with `prefijo` (folder / code).
fs::path ArchivoMarcaEdicion(const fs::path& prefijo);

} // namespace orva
