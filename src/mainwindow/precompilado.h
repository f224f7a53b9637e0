// Sintaxis > Precompilado (Ctrl+I): the statements that the preprocessor makes
// of the selected lines of the current box, framed by the Inicio syntax as the
// process fronts frame theirs, shown in the text viewer.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// The view: an empty first line, then the statements of the selected lines, one
// per line (CR LF between them). False, with the preprocessor's message in
// MensajeError, when the text does not preprocess.
bool TextoPrecompilado(Sesion& s, int caja, std::string& vista);

// The menu command: refused in mode Inicio; a preprocessor error is shown in a
// message box; otherwise the view is shown as "Precompilado ".
void MnuSintaxisPrecompilado(Sesion& s);

} // namespace orva
