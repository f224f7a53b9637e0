// The text of a change's journal (records/cambio_proyecto.h): one line per
// rename, removal, list of writes, link found and header field, between a first
// line that says what it is and a last one that says it is whole.
#pragma once

#include <string>

#include "records/cambio_proyecto.h"

namespace orva {

std::string TextoDiario(const CambioProyecto& c);

// The journal back into a change whose paths lie in `carpeta`, for the project
// `codigo`: true when it is whole and names only that project's files and their
// hidden copies. `ajeno` receives the first name that is neither.
bool LeeDiario(const std::string& texto, const fs::path& carpeta, const std::string& codigo, CambioProyecto& c,
               std::string& ajeno);

} // namespace orva
