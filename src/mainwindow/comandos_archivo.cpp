/*
 * Connects the file dialog to the syntax box of the current mode. Opening and saving first find
 * the box, then prepare the dialog from the project's state, and repeat it until the user cancels
 * or the choice is accepted. Reading and writing the file is left to the syntax module.
 */
#include "mainwindow/comandos_archivo.h"

#include "mainwindow/procesos.h"
#include "mainwindow/rotulos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"

namespace orva {

namespace {

// Where the dialogs start and what they list: the project's own files of the
// mode's kind, or anything near the last local project for a project without a
// folder of its own.
DialogoArchivo PreparaDialogo(const Sesion& s, std::string titulo, const std::string& filtroSinProyecto) {
    DialogoArchivo d{std::move(titulo), {}, "", filtroSinProyecto};
    // For a project with code "AB1234" in a mode whose extension is "tab", the filter is
    // "AB1234*.tab".
    if (ProyectoEnCarpetaPropia(s)) {
        d.CarpetaInicial = s.Proyecto.CarpetaProyecto;
        d.Filtro = s.Proyecto.CodigoProyecto + "*." + ProcesoExtension(s);
    } else {
        std::error_code ec;
        // Starts one level above the last local project, so that its sibling folders are in view.
        // If that project's folder is gone, the initial folder stays empty.
        const fs::path& local = s.Proyecto.CarpetaLocal;
        if (!local.empty() && fs::is_directory(local, ec)) d.CarpetaInicial = local.parent_path();
    }
    return d;
}

} // namespace

void MnuArchivoGuardar(Sesion& s, const EligeArchivo& elige) {
    const int caja = ProcesoTexto(s);
    // 0 means that the mode has no syntax box, so there is nothing to save.
    if (caja == 0) return;
    if (SintaxisVacia(s.Ventana.Cajas[static_cast<size_t>(caja)].Text)) {
        s.UI->Mensaje("El archivo está vacío");
        return;
    }
    DialogoArchivo d = PreparaDialogo(s, "Guardar Sintaxis", "*.*");
    // Outside a folder of its own the project gets no proposed name, and the user has to type one.
    if (ProyectoEnCarpetaPropia(s)) d.NombrePropuesto = s.Ventana.ArchivoSintaxis[static_cast<size_t>(caja)];
    while (true) {
        std::optional<fs::path> elegido = elige(d);
        // A blank path is treated like a cancelled dialog.
        if (!elegido || Recorta(TextoDeRuta(*elegido)).empty()) return;
        // Anything but Yes to overwriting shows the dialog again.
        if (ConfirmaSobreescribir(s, TextoExactoDeRuta(*elegido))) {
            GrabaCajaEnArchivo(s, caja, TextoExactoDeRuta(*elegido));
            return;
        }
    }
}

void MnuArchivoAbrir(Sesion& s, const EligeArchivo& elige) {
    const int caja = ProcesoTexto(s);
    if (caja == 0) return;
    const DialogoArchivo d = PreparaDialogo(s, "Abrir sintaxis", "*." + ProcesoExtension(s));
    while (true) {
        std::optional<fs::path> elegido = elige(d);
        if (!elegido) return;
        std::error_code ec;
        // A folder is refused as well as a missing path, and the dialog comes back after the
        // message.
        if (fs::is_regular_file(*elegido, ec)) {
            AbreArchivoEnCaja(s, caja, TextoExactoDeRuta(*elegido));
            return;
        }
        s.UI->Mensaje("No existe " + TextoExactoDeRuta(*elegido));
    }
}

void MnuArchivoNuevo(Sesion& s) { VaciaCaja(s, ProcesoTexto(s)); }

} // namespace orva
