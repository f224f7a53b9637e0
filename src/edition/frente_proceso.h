// The front that the process runs share (weighting, the multivariate process,
// the exports): the Inicio syntax and the process's syntax preprocessed into
// statements, and the edition blocks cut out of them and run first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Sesion;

// The Inicio box, CR LF and `texto`, with the part of `texto` from `desde` (0-based)
// `largo` characters long marked as selected (largo 0: the whole text). Every "!" is
// read as "¡" (a comment) unless `conservaExclamacion`; every tab of a statement is
// a blank. MensajeError holds the preprocessor's failure, if any; nothing is shown here.
void GeneraComandosTexto(Sesion& s, const std::string& texto, long desde, long largo, bool conservaExclamacion,
                         std::vector<std::string>& comandos, int16_t& primera, int16_t& ultima);

// The same over the syntax box `caja` with its selection (the whole box when nothing
// is selected).
void GeneraComandosProceso(Sesion& s, int caja, std::vector<std::string>& comandos, int16_t& primera,
                           int16_t& ultima);

// Runs the statements between EDO and FINEDO (the whole Edición syntax when there
// are none) and blanks them in the list. False, with `prefijo`, CR and the failure
// shown, when the edition failed.
bool CorreBloquesEdo(Sesion& s, std::vector<std::string>& comandos, const std::string& prefijo = "Problema en EDO: ");

} // namespace orva
