/*
 * Checks the machine and prepares a window's session, then settles which project it starts with. A
 * decimal separator other than the point only brings a warning, while an unusable temporary folder
 * or a failure to set up the session's folders ends the start-up with false. Steps report failure
 * through s.MensajeError, which is cleared between them so that an old text is not taken for a new
 * failure.
 */
#include "mainwindow/arranque.h"

#include <locale>

#include "mainwindow/procesos.h"
#include "platform/archivos.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "project/proyecto.h"
#include "project/salida_proyecto.h"
#include "sesion/sesion.h"

namespace orva {

const char* const MensajeConfiguracionRegional =
    "La configuración regional de su computadora no es compatible con ORVAwin, y podrían generarse errores"
    "\n\n1) Cierre ORVAWIN"
    "\n\n2) Vaya al panel de control y cambie la configuración regional para que quede así:"
    "\n\n    SÍMBOLO DECIMAL: . (PUNTO)"
    "\n\n    SÍMBOLO DE SEPARACIÓN DE MILES: , (COMA)";

bool ConfiguracionRegionalCompatible(char separadorDecimal) { return separadorDecimal == '.'; }

char SeparadorDecimalDelUsuario() {
    try {
        // The empty name asks for the locale set in the user's environment. It is only looked at
        // here: the program's global locale stays as it was.
        std::locale usuario("");
        return std::use_facet<std::numpunct<char>>(usuario).decimal_point();
    } catch (const std::exception&) {
        return '.';   // a locale the library cannot build: nothing to warn about
    }
}

// Tries the temporary folder by asking for a unique file in it and removing that file. An
// exception on the way becomes the returned text; a failure to remove goes into `ec` and does not
// count.
std::string VerificaPlataforma() {
    try {
        fs::path t = CarpetaTemporal();
        fs::path prueba = ArchivoTemporalUnico(t, "orva");
        std::error_code ec;
        fs::remove(prueba, ec);
        return "";
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
}

bool ArranqueInicial(Sesion& s) {
    IgnoraLimiteTamano();
    EstadoVentana& v = s.Ventana;
    v.VersionPrograma = "6.12.48";
    if (!ConfiguracionRegionalCompatible(SeparadorDecimalDelUsuario()))
        s.UI->Mensaje(MensajeConfiguracionRegional, Botones::Aceptar, Icono::Exclamacion);

    s.MensajeError = VerificaPlataforma();
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje("ORVAwin no puede usar la carpeta temporal: " + s.MensajeError, Botones::Aceptar,
                      Icono::Critico);
        return false;
    }

    // The folders of this window, after those of ended windows are cleared away.
    s.MensajeError.clear();
    // On failure the text shown is the one left in s.MensajeError, which is why it was emptied
    // just before.
    if (!IniciaCarpetasSesion(s)) {
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar, Icono::Critico);
        return false;
    }

    v.ColorTitulo = 15396590;
    v.ColorGrupo = 12640974;
    v.ColorDiferencia = 11201279;
    v.DelimitadoresNombre = std::string("-~ªº\\@·$%&/()[]{}='¿?¡!^*+¨´çÇ<>;,: ") + "\"\r\n";
    ConstruyeAlfabeto(s);
    v.ProporcionDivisorVertical = 0.5f;
    v.ProcesoActual = ProcesoNinguno;
    s.MensajeError.clear();
    return true;
}

// Tries up to three ways to get a project: recovering the data-entry one, opening the last one,
// and opening a new empty one. The settings are placed in the session before the first attempt,
// and the window's mode is set after whichever attempt was the last.
void ArranqueProyecto(Sesion& s) {
    EstadoVentana& v = s.Ventana;
    s.Proyecto.Estructura.ColumnasConNombre.assign(1, 0);

    EstadoProyecto& p = s.Proyecto;
    std::string carpeta, codigo;
    LeeParametro(s, "Orvawin_CarpetaEncuesta", carpeta);
    LeeParametro(s, "Orvawin_CodigoEncuesta", codigo);
    // A code names files: a damaged setting is no last project at all.
    if (!EsNombreArchivoValido(codigo)) codigo.clear();
    // If the code was rejected above, it is empty here but the folder read from the settings is
    // kept.
    p.CarpetaProyecto = RutaDeTexto(carpeta);
    p.CodigoProyecto = codigo;
    // The local folder and code start out equal to the project's own.
    p.CarpetaLocal = p.CarpetaProyecto;
    p.CodigoLocal = p.CodigoProyecto;
    if (!RecuperaProyectoIngreso(s)) {
        // The last project, or silently the new empty one.
        s.MensajeError.clear();
        AbreProyecto(s, 0);
        // The outcome of AbreProyecto is read from s.MensajeError, so a text left by the failed
        // recovery would have passed for a failure to open the last project.
        if (!s.MensajeError.empty()) {
            // Dropped without being shown: a last project that no longer opens should not greet
            // the user with an error.
            s.MensajeError.clear();
            AbreProyecto(s, 1);
        }
    }
    v.ProcesoActual = ProcesoTablas;
    v.PosicionDivisorHorizontal = AltoElementosNavegacion;
    v.AnchosPredeterminados = -1;
    v.DetenerPonderacion = -1;
}

} // namespace orva
