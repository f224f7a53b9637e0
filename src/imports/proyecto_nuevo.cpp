#include "imports/proyecto_nuevo.h"

#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/proyecto.h"
#include "project/registros.h"
#include "sesion/sesion.h"

namespace orva {

bool AbreProyectoNuevoLimpio(Sesion& s) {
    const fs::path& carpeta = s.Proyecto.Carpetas.CarpetaAuxiliar;
    for (const fs::path& f : ListaCarpeta(carpeta)) {
        const std::string nombre = TextoDeRuta(f.filename());
        if (!IgualesSinMayusculas(nombre.substr(0, 5), "NUEVO")) continue;
        std::error_code ec;
        fs::remove(f, ec);
        if (ec) {
            s.MensajeError = "No se pudo borrar el archivo " + TextoDeRuta(f) + "\n" + ec.message();
            s.UI->Mensaje(s.MensajeError);
            return false;
        }
    }
    s.MensajeError.clear();
    AbreProyecto(s, 1);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        return false;
    }
    return true;
}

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
