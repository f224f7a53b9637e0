/*
 * Carries out the commands that act on the project as a whole: refreshing its menu, creating,
 * opening and preparing to save it, loading a variable list, and changing or resetting settings.
 * Functions that replace the project go through the leave-the-project check first, here or in a
 * separate Prepara step that the caller runs before its dialog. Called modules report syntax
 * errors through s.MensajeError, which is therefore cleared before such a call and read after it.
 */
#include "mainwindow/comandos_proyecto.h"

#include <unistd.h>

#include "exports/proyecto_spss.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/etiquetas.h"
#include "project/guarda_proyecto.h"
#include "project/parametros.h"
#include "project/proyecto.h"
#include "project/salida_proyecto.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"
#include "syntax/preprocesador.h"
#include "tables/navegacion.h"

namespace orva {

namespace {

constexpr int16_t kNavegacion = 5;

} // namespace

EstadoMenuProyecto MnuProyecto_Click(Sesion& s) {
    EstadoMenuProyecto e;
    EstadoVentana& v = s.Ventana;
    v.MeSTGbase.clear();
    v.MeExportarProyecto.clear();

    const std::string& inicio = v.Cajas[2].Text;
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    s.MensajeError.clear();
    GeneraComandos(s, inicio, 0, static_cast<long>(inicio.size()), comandos, primera, ultima);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError);
        s.MensajeError.clear();
        return e;
    }
    for (const std::string& c : comandos) {
        const std::string comando = Recorta(c);
        const size_t coma = comando.find(',');
        // Only a statement that starts with "BASE " and has a comma counts; others are passed
        // over.
        if (coma == std::string::npos || coma == 0 || Mayusculas(comando.substr(0, 5)) != "BASE ") continue;
        // In "BASE STG, x" the comma is at 8, so the four characters from 4 are " STG", trimmed to
        // "STG".
        const std::string tipo = coma > 4 ? Mayusculas(Recorta(comando.substr(4, coma - 4))) : std::string();
        if (tipo == "STG") {
            e.STG = true;
            // The parameters keep their leading comma.
            std::string parametros = comando.substr(coma);
            ResuelveReferencias(s, parametros);
            // An error in resolving the references is dropped here, so opening the menu shows no
            // message for it and leaves none for the next reader of MensajeError.
            s.MensajeError.clear();
            v.MeSTGbase = parametros;
        } else {
            e.ORVAweb = true;
        }
        // The first BASE statement decides, so later ones are not looked at.
        break;
    }
    const fs::path especificacion = BuscaEspecificacionProyecto(s);
    if (!especificacion.empty()) {
        e.Exportar = true;
        v.MeExportarProyecto = TextoDeRuta(especificacion);
    }
    return e;
}

void MnuProyectoNuevo(Sesion& s) {
    if (!ConfirmaSalidaProyecto(s)) return;
    CreaProyectoNuevoVacio(s);
}

bool PreparaProyectoLocal(Sesion& s) { return ConfirmaSalidaProyecto(s); }

// PreparaProyectoLocal belongs before this call, because the current folder and code are
// overwritten at once. The editor goes back to the first case and column, since its old position
// belonged to the previous project.
void AbreProyectoLocal(Sesion& s, const fs::path& carpeta, const std::string& codigo) {
    EstadoProyecto& p = s.Proyecto;
    p.CarpetaProyecto = carpeta;
    p.CodigoProyecto = codigo;
    s.Datos.CasoEditor = 1;
    s.Datos.ColumnaActual = 1;
    GrabaUltimoProyecto(s);
    p.CarpetaLocal = carpeta;
    p.CodigoLocal = codigo;
    AbreProyectoElegido(s);
}

bool PreparaGuardarComo(Sesion& s) {
    // Refused before the leave-the-project check, so the user is not asked about leaving for a
    // save that cannot happen.
    if (EsProyectoIngreso(s)) {
        s.UI->Mensaje("Un proyecto de ingreso remoto no puede guardarse en una carpeta local");
        return false;
    }
    return ConfirmaSalidaProyecto(s);
}

void CargaListaElegida(Sesion& s) {
    if (s.Proyecto.ListaElegida.empty()) return;
    AbreArchivoEnCaja(s, 1, TextoExactoDeRuta(s.Proyecto.ListaElegida));
    // In navigation mode the menu is generated again after the list is loaded, and the window is
    // then laid out anew if it has set the FormResize hook.
    if (s.Ventana.ProcesoActual == kNavegacion) {
        s.MensajeError.clear();
        GeneraMenuNavegacion(s);
        if (!s.MensajeError.empty()) s.UI->Mensaje(s.MensajeError);
        if (s.Hooks.FormResize) s.Hooks.FormResize(s);
    }
}

void MnuAyudaRestaurarParametros(Sesion& s) {
    if (s.UI->Mensaje("Esta opción restaura todos los parámetros a sus valores de fábrica", Botones::AceptarCancelar,
                      Icono::Exclamacion, 1) != Respuesta::Aceptar)
        return;
    // Resetting means deleting the files in the settings folder. Each removal has its own error
    // code, so one that fails does not stop the rest.
    for (const fs::path& a : ListaCarpeta(s.Proyecto.Carpetas.CarpetaParametros)) {
        std::error_code ec;
        fs::remove(a, ec);
    }
}

void EligeAplicacionExterna(Sesion& s, const std::string& clave, const std::string& titulo) {
    std::string actual;
    LeeParametro(s, clave, actual);
    fs::path inicial = RutaDeTexto(actual);
    std::error_code ec;
    // A setting that is empty or names a program no longer there starts the chooser in /usr/bin.
    if (actual.empty() || !fs::exists(inicial, ec)) inicial = "/usr/bin";
    while (true) {
        fs::path elegido;
        if (!s.UI->EligeArchivoAbrir(titulo, "Ejecutables (*)|*", inicial, elegido)) return;
        // The file type is tested before the execute permission because a folder can carry that
        // permission too.
        if (!fs::is_regular_file(elegido, ec)) {
            s.UI->Mensaje("No existe " + TextoExactoDeRuta(elegido));
        } else if (::access(elegido.c_str(), X_OK) != 0) {
            s.UI->Mensaje(TextoExactoDeRuta(elegido) + " no es un programa ejecutable");
        } else {
            // An empty result means the setting was stored; a failure is shown, and the command
            // ends in both cases.
            if (std::string falla = GrabaParametro(s, clave, TextoDeRuta(elegido)); !falla.empty())
                s.UI->Mensaje(falla);
            return;
        }
        // The chooser reopens at the refused choice, so the user can pick something near it.
        inicial = elegido;
    }
}

void ComandoNoDisponible(Sesion& s, const std::string& que) {
    s.UI->Mensaje(que + " aún no está disponible en esta versión de ORVAwin.", Botones::Aceptar,
                  Icono::Informacion);
}

} // namespace orva
