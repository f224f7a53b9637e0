// Start-up of a program window, the parts that are not widgets: the checks of
// the machine, the folders of the window, the shared constants, the first project.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// The regional settings suit the program when they write numbers with a decimal
// point. Numbers here never depend on the locale, so this only warns.
bool ConfiguracionRegionalCompatible(char separadorDecimal);
// The decimal separator of the user's locale ('.' when it cannot be known).
char SeparadorDecimalDelUsuario();
extern const char* const MensajeConfiguracionRegional;

// The platform layer answers: its temporary folder exists and takes a file.
// "" or the text of the failure.
std::string VerificaPlataforma();

// Start-up up to the controls: version, regional warning, platform check, the
// window's folders and lock, the shared constants. False when the program must end
// (the reason has been shown).
bool ArranqueInicial(Sesion& s);

// Start-up from the controls on: the last project reopened (or the remote
// data-entry project recovered, or the new empty project), then mode Tablas.
void ArranqueProyecto(Sesion& s);

} // namespace orva
