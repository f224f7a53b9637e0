/*
 * Exports the open project to SPSS from a definition kept in its own folder. The definition is
 * located first, so the user is not asked for file names when there is none. Its text is then read
 * and turned into a plan, from which GrabaArchivosSpss measures the fields and writes both files.
 * Steps after the file choice report failure through a false result or through MensajeError in the
 * session, and either one ends the export.
 */
#include "exports/proyecto_spss.h"

#include <system_error>

#include "exports/spss_archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"

namespace orva {

namespace {

// The syntax file (it must end in .SPS) and the data file beside it; false when the
// user cancels.
bool EligeArchivos(Sesion& s, fs::path& sintaxis, fs::path& datos) {
    // Only cancelling the dialog leaves with false; a wrong extension or a declined overwrite asks
    // for the file again.
    for (;;) {
        fs::path elegido;
        if (!s.UI->EligeArchivoGrabar("Guardar Sintaxis SPS", "*.sps|*.sps", s.Proyecto.CarpetaProyecto, elegido))
            return false;
        const std::string& ruta = elegido.native();
        if (ruta.size() < 4 || Mayusculas(ruta.substr(ruta.size() - 4)) != ".SPS") {
            s.UI->Mensaje("El archivo de exportación debe tener extensión .SPS");
            continue;
        }
        sintaxis = elegido;
        // The last four characters, already checked as the extension, are replaced: ventas.sps
        // gives ventas.DAT.
        datos = fs::path(ruta.substr(0, ruta.size() - 4) + ".DAT");
        std::error_code ec;
        const bool haySintaxis = fs::exists(sintaxis, ec);
        const bool hayDatos = fs::exists(datos, ec);
        if (!haySintaxis && !hayDatos) return true;
        const std::string pregunta = "Se va a sobreescribir: \r\n" +
                                     (haySintaxis ? TextoExactoDeRuta(sintaxis) + "\r\n" : std::string()) +
                                     (hayDatos ? "y\r\n" + TextoExactoDeRuta(datos) + "\r\n" : std::string()) +
                                     "¿ Continúa ?\r\n";
        if (s.UI->Pregunta(pregunta, false)) return true;
    }
}

void ExportaProyecto(Sesion& s) {
    const fs::path especificacion = BuscaEspecificacionProyecto(s);
    if (especificacion.empty()) {
        s.UI->Mensaje("El proyecto no tiene especificación de exportación (" + s.Proyecto.CodigoProyecto +
                      "...SPS.EXP)");
        return;
    }
    FormaArchivosSpss forma;
    if (!EligeArchivos(s, forma.Sintaxis, forma.Datos)) return;
    std::string texto;
    // Cleared first because any text found after the read counts as its failure; an older message
    // would end the export here.
    s.MensajeError.clear();
    LeeArchivoSintaxis(s, TextoExactoDeRuta(especificacion), texto, false);
    if (!s.MensajeError.empty()) return;

    FormaExportacion lectura;
    // The plan reader gets a pointer, so texto must outlive its use.
    lectura.Especificacion = &texto;
    PlanSpss plan;
    if (!LeePlanSpss(s, lectura, plan)) return;
    // The syntax names its data file without a folder: the pair travels together.
    forma.DatosEnSintaxis = forma.Datos.filename();
    forma.Progreso = true;
    ResultadoArchivosSpss escrito;
    if (!GrabaArchivosSpss(s, plan, forma, &escrito)) return;
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, "");
    // The message's lines end in CR LF; its notice follows after one empty line.
    std::string aviso = Reemplaza(AvisoArchivosSpss(escrito), "\n", "\r\n");
    // A notice that is not empty starts with two line breaks, and the message before it already
    // ends in one; dropping the first CR LF leaves a single empty line.
    if (!aviso.empty()) aviso.erase(0, 2);
    s.UI->Mensaje("Se generaron dos archivos: \r\n" + TextoExactoDeRuta(forma.Sintaxis) +
                  ": que contiene la sintaxis de exportación\r\n" + TextoExactoDeRuta(forma.Datos) +
                  ": que contiene los datos de DATA LIST\r\n" + aviso);
}

} // namespace

fs::path BuscaEspecificacionProyecto(const Sesion& s) {
    if (s.Proyecto.CarpetaProyecto.empty()) return {};
    const std::vector<fs::path> archivos =
        ListaCarpeta(s.Proyecto.CarpetaProyecto, s.Proyecto.CodigoProyecto + "*SPS.EXP");
    return archivos.empty() ? fs::path() : archivos.back();
}

void MnuProyectoExportar(Sesion& s) {
    ProtegeExportacion(s, [&s] { ExportaProyecto(s); });
}

} // namespace orva
