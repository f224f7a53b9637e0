#include "imports/proyecto_nuevo.h"

#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/compilador_estructura.h"
#include "project/proyecto.h"
#include "project/registros.h"
#include "sesion/sesion.h"
#include "syntax/preprocesador.h"

namespace orva {

fs::path ArchivoEstructuraAbierto(const Sesion& s) {
    return s.Proyecto.CarpetaProyecto / RutaDeTexto(s.Proyecto.CodigoProyecto + "R.QDX");
}

std::string VerificaColumnasNuevas(long columnas) {
    if (columnas <= MaximoColumnas) return "";
    return "El proyecto necesita " + TextoEntero(columnas) + " columnas y no puede tener más de " +
           TextoEntero(MaximoColumnas);
}

std::string VerificaEstructuraNueva(Sesion& s, const std::string& texto, long columnas) {
    const std::string fallo = PruebaEstructura(s, texto, static_cast<int32_t>(columnas));
    if (fallo.empty()) return "";
    if (fallo.rfind(kProblemaGeneracionComandos, 0) == 0) {
        // The compiler numbers statements in 16 bits: say how many this file needs.
        const std::string mensaje = s.MensajeError;
        std::vector<std::string> comandos;
        int16_t primera = 0, ultima = 0;
        GeneraComandos(s, texto, 2, static_cast<long>(texto.size()), comandos, primera, ultima);
        s.MensajeError = mensaje;
        if (comandos.size() > 32767)
            return "La estructura del proyecto tendría " + TextoEntero(static_cast<long long>(comandos.size())) +
                   " sentencias y no puede tener más de 32767: el archivo tiene demasiadas variables";
    }
    return "La estructura del proyecto no se cargaría:\n" + fallo;
}

void ReabreProyectoNuevo(Sesion& s) {
    s.MensajeError.clear();
    AbreProyecto(s, 0);
    if (s.MensajeError.empty()) return;
    s.UI->Mensaje(s.MensajeError);
    AbreProyecto(s, 1);
}

} // namespace orva
