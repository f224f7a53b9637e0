// Sintaxis > Autosintaxis, Autosintaxis con Nombres and Autosintaxis para Control
// de Títulos: a starting syntax for every named variable of the structure, shown
// in the text viewer. Y-axis lines of the tables syntax, or plain lists for the
// sequencer syntax in mode Secuenciador.
#pragma once

#include <cstdint>
#include <string>

namespace orva {

struct Sesion;

// The text of Autosintaxis: mode 1 plain, 2 title control (every line ends in ",a,b").
// The variables of one question go on one line as a generator list, which is
// always closed before a line break, so the preprocessor accepts the text.
std::string TextoAutosintaxis(const Sesion& s, int16_t modo);
// The text of Autosintaxis con Nombres: one line per variable, by its name.
std::string TextoAutosintaxisN(const Sesion& s);

// The menu commands: the text shown in the viewer as "Autosintaxis" or
// "Autosintaxis con nombres".
void Autosintaxis(Sesion& s, int16_t modo);
void AutosintaxisN(Sesion& s);

} // namespace orva
