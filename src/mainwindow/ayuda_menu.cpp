/*
 * Picks the help file and section title for the current mode, and runs the remote assistance
 * program. That command is a chain of gates: consent, valid settings, complete download, matching
 * digest, permissions set. A step that fails ends the command before the launch, and a downloaded
 * file that fails a later check is deleted.
 */
#include "mainwindow/ayuda_menu.h"

#include "mainwindow/comandos_proyecto.h"
#include "mainwindow/procesos.h"
#include "network/ayuda.h"
#include "network/descarga_archivo.h"
#include "platform/interaccion.h"
#include "platform/programas.h"
#include "platform/resumen.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// The error_code form does not throw for a file system error, so a file that is absent or cannot
// be removed does not interrupt the caller.
void Borra(const fs::path& ruta) {
    std::error_code ec;
    fs::remove(ruta, ec);
}

} // namespace

std::string ArchivoAyudaMenu(const Sesion& s, bool novedades) {
    // Navegación has its own news file; in the other cases Ayuda and Novedades share the file of
    // the mode.
    if (novedades && s.Ventana.ProcesoActual == ProcesoNavegacion) return kNovedadesNavegacion;
    return ArchivoAyuda(s);
}

std::string SeccionAyuda(int16_t proceso) {
    switch (proceso) {
    case ProcesoTablas: return "* Tablas";
    case ProcesoExportacion: return "* Exportar";
    case ProcesoEdicion: return "* Edición";
    case ProcesoLimpieza: return "* Limpieza de datos";
    case ProcesoImportacion: return "* Importar";
    case ProcesoPonderacion: return "* Ponderación";
    case ProcesoSecuenciador: return "* Secuenciador";
    default: return "* Novedades";
    }
}

void MnuAyudaAsistencia(Sesion& s) {
    if (s.UI->Mensaje("Antes de utilizar esta opción comuníquese con Soporte ORVA", Botones::AceptarCancelar,
                      Icono::Ninguno, 1) != Respuesta::Aceptar)
        return;
    std::string url, digesto;
    LeeParametro(s, "Orvawin_AsistenciaRemota", url);
    LeeParametro(s, "Orvawin_AsistenciaRemotaSha256", digesto);
    url = Recorta(url);
    // The digest is compared exactly further down, so blanks and capitals in the setting are
    // evened out first. A SHA-256 in hexadecimal has 64 digits, which is the length tested below.
    digesto = Minusculas(Recorta(digesto));
    // Only a program fetched over HTTPS and checked against its published digest runs.
    if (url.empty() || digesto.size() != 64 || !IgualesSinMayusculas(Medio(url, 0, 8), "https://")) {
        ComandoNoDisponible(s, "La Asistencia Remota");
        return;
    }
    try {
        const fs::path programa = CarpetaDeTrabajo(s) / "tw.exe";
        // Clears a copy left by an earlier run, so that the existence test after the download does
        // not take it for the new one.
        Borra(programa);
        // The request travels in s.Red, and the outcome comes back in EstadoDescarga.
        s.Red.UrlDescarga = url;
        s.Red.ArchivoDescarga = programa;
        DescargaArchivo(s);
        std::error_code ec;
        if (!fs::exists(programa, ec)) return;
        std::string hex;
        // The tests run in this order so that only a complete, non-empty file is hashed.
        if (s.Red.EstadoDescarga != TransferenciaCompleta || fs::file_size(programa, ec) == 0 ||
            !Sha256Archivo(programa, hex) || hex != digesto) {
            Borra(programa);
            return;
        }
        // Replaces the whole permission set rather than adding to it, and must come before the
        // launch, which needs the execute bit.
        fs::permissions(programa, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            Borra(programa);
            return;
        }
        EjecutaPrograma(Programa{programa.native(), {}, programa.parent_path(), ""}, false);
    } catch (const std::exception&) {
        // Any failure ends the command quietly.
    }
}

} // namespace orva
