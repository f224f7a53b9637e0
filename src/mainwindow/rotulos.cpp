/*
 * Derives the caption, the status-bar texts and the button settings from the session on each call,
 * keeping no state of its own. Whether the project has its own folder decides both the caption's
 * form and whether a syntax file is named.
 */
#include "mainwindow/rotulos.h"

#include "mainwindow/procesos.h"
#include "platform/rutas.h"
#include "platform/numeros.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// A setting read as a whole number; a value that is not a number, or one past
// every whole number, counts as 0.
long ParametroEntero(Sesion& s, const std::string& clave) {
    std::string v;
    LeeParametro(s, clave, v);
    auto n = LeeNumero(v);
    // Both an unreadable number and one that does not fit in a long end as 0, so callers need no
    // error path.
    return n ? EnteroSiCabe<long>(*n).value_or(0) : 0;
}

} // namespace

bool ProyectoEnCarpetaPropia(const Sesion& s) {
    const EstadoProyecto& p = s.Proyecto;
    return !MismaCarpeta(p.CarpetaProyecto, p.Carpetas.CarpetaAuxiliar) &&
           !MismaCarpeta(p.CarpetaProyecto, p.Carpetas.CarpetaIngreso);
}

std::string TituloVentana(const Sesion& s) {
    const std::vector<std::string>& t = s.Proyecto.Estructura.TituloColumna;
    // Element 0 holds the general title; an empty vector gives an empty title.
    std::string general = t.empty() ? std::string() : t[0];
    if (!ProyectoEnCarpetaPropia(s)) return general;
    return TextoDeRuta(s.Proyecto.CarpetaProyecto / RutaDeTexto(s.Proyecto.CodigoProyecto)) + " " + general;
}

std::string TextoPanelProceso(const Sesion& s) {
    if (s.Ventana.ProcesoActual == ProcesoNavegacion) return " Navegación";
    return ProcesoNombre(s) + " ";
}

std::filesystem::path RutaPanelArchivo(const Sesion& s) {
    int16_t caja = ProcesoTexto(s);
    // Navegación, a mode without a box and a project without its own folder all give an empty
    // path.
    if (s.Ventana.ProcesoActual == ProcesoNavegacion || caja == 0 || !ProyectoEnCarpetaPropia(s)) return {};
    const std::string& archivo = s.Ventana.ArchivoSintaxis[static_cast<size_t>(caja)];
    return archivo.empty() ? std::filesystem::path() : RutaDeTextoExacto(archivo);
}

// Any value other than 1, including an unreadable one, hides the buttons.
bool MuestraBotones(Sesion& s) { return ParametroEntero(s, "Orvawin_MostrarBotones") == 1; }
int32_t ColorBotones(Sesion& s) { return static_cast<int32_t>(ParametroEntero(s, "Orvawin_ColorFondoTextoSegundo")); }

} // namespace orva
