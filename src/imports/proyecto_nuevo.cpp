#include "imports/proyecto_nuevo.h"

#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/proyecto.h"
#include "project/registros.h"
#include "sesion/sesion.h"

namespace orva {

fs::path ArchivoEstructuraAbierto(const Sesion& s) {
    return s.Proyecto.CarpetaProyecto / RutaDeTexto(s.Proyecto.CodigoProyecto + "R.QDX");
}

std::string VerificaColumnasNuevas(long columnas) {
    if (columnas <= MaximoColumnas) return "";
    return "El proyecto necesita " + TextoEntero(columnas) + " columnas y no puede tener más de " +
           TextoEntero(MaximoColumnas);
}

void ReabreProyectoNuevo(Sesion& s) {
    s.MensajeError.clear();
    AbreProyecto(s, 0);
    if (s.MensajeError.empty()) return;
    s.UI->Mensaje(s.MensajeError);
    AbreProyecto(s, 1);
}

} // namespace orva
