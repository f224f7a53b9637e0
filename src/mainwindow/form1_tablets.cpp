// The main window's tablet-survey commands: PROYECTO > Actualizar Datos de
// Tablets and UTILITARIOS > Survey To Go. The work is the core's.
#include "imports/actualiza_tablets.h"
#include "mainwindow/form1.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaTablets() {
    ConectaComando("MnuProyectoActualizarDatosSTG", [this] { MnuProyectoActualizarDatosSTG(sesion_); });
    ConectaComando("MNuOpcionesUtilSTG", [this] { MnuSTG(sesion_); });
}

} // namespace orva
