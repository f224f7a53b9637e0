// The multivariate process (F1 in mode Multivariados): it runs only the front of
// its syntax, shows the statements it yields and runs their edition blocks.
#pragma once

namespace orva {

struct Sesion;

// Shows the statements up to the end of the selection in the text viewer, then
// runs the EDO blocks (the Edición syntax when there are none). MensajeError is
// empty after success and holds the failure, which has been shown, otherwise.
void Multivariados(Sesion& s);

} // namespace orva
