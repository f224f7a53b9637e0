// The outside text editor chosen in the settings, started on a file or on a
// short text written to "mensaje.txt" in the work folder.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// `archivoOTexto`: the path of a file (as TextoExactoDeRuta writes it, so that a
// name Windows-1252 cannot write opens too) or, when no such file exists, a text
// to show. Returns once the editor is
// started; shows "El Editor de Texto Externo no está definido" when it cannot be.
void AbreEnEditorExterno(Sesion& s, const std::string& archivoOTexto);

} // namespace orva
