// The front that the weighting and the multivariate process share: the Inicio
// syntax and the process's box preprocessed into statements, and the edition
// blocks cut out of them and run first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Sesion;

// The Inicio box, CR LF and the syntax box `caja` (every "!" read as "¡"), with the
// box's selection (the whole box when nothing is selected) marked in the statements.
// MensajeError holds the preprocessor's failure, if any; nothing is shown here.
void GeneraComandosProceso(Sesion& s, int caja, std::vector<std::string>& comandos, int16_t& primera,
                           int16_t& ultima);

// Runs the statements between EDO and FINEDO (the whole Edición syntax when there
// are none) and blanks them in the list. False, with "Problema en EDO: " and the
// failure shown, when the edition failed.
bool CorreBloquesEdo(Sesion& s, std::vector<std::string>& comandos);

} // namespace orva
