/*
 * Lists the project's files as text, and reduces a questionnaire script to its questions and
 * answers. The stripping goes line by line with one state, whether a block between divider lines
 * is open, and gathers its output in memory, so saving starts once the reading has ended. The menu
 * commands wrap these functions in the session's dialogs.
 */
#include "imports/utilidades.h"

#include <fstream>

#include "imports/lineas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

std::string TextoListaArchivos(const Sesion& s) {
    const std::string& codigo = s.Proyecto.CodigoProyecto;
    std::string t;
    for (const fs::path& f : ListaCarpeta(s.Proyecto.CarpetaProyecto)) {
        const std::string nombre = TextoDeRuta(f.filename());
        // At most five characters of each are compared, with case ignored: code ABCDE12 also takes
        // in abcde99.txt.
        if (Mayusculas(nombre.substr(0, 5)) != Mayusculas(codigo.substr(0, 5))) continue;
        t += codigo.substr(0, 2) + "/" + codigo + "/" + nombre + "\r\n";
    }
    return Mayusculas(t);
}

void MnuOpcionesUtilListaArchivos(Sesion& s) { s.UI->MuestraTexto("Lista de archivos", TextoListaArchivos(s)); }

fs::path ArchivoPelado(const fs::path& guion) {
    fs::path r = guion;
    r.replace_filename(guion.stem().string() + "_Pelado" + guion.extension().string());
    return r;
}

std::string PelaScriptCi3(const fs::path& guion, Interaccion* ui) {
    static const std::string kDivisor(42, '_');
    LectorLineas l;
    if (!l.Abre(guion)) return "No se puede leer el archivo " + TextoExactoDeRuta(guion);
    std::string salida;
    bool enBloque = false;
    std::string linea;
    while (l.Lee(linea)) {
        linea = Recorta(linea);
        // The place found in the lowercased copy is used on the original line, so Minusculas must
        // keep the bytes in their places.
        const size_t p = Minusculas(linea).find("question");
        if (p != std::string::npos) {
            salida += Recorta(linea.substr(p + 8)) + "-\r\n";
        } else if (linea.find(kDivisor) != std::string::npos) {
            salida += "\r\n";
            // The same divider opens and closes a block: the first starts the answers, the second
            // ends them.
            enBloque = !enBloque;
        } else if (enBloque && linea.size() >= 3) {
            // The first and last characters are the frame: "[Yes]" gives "Yes". Three characters
            // are the least that leave something inside.
            const std::string opcion = Recorta(linea.substr(1, linea.size() - 2));
            if (!opcion.empty()) salida += opcion + " \r\n";
        }
    }
    return GrabaArchivoAvisando(ui, ArchivoPelado(guion), salida);
}

void MnuUtilPelaScriptCi3(Sesion& s) {
    fs::path guion;
    if (!s.UI->EligeArchivoAbrir("", "archivos de texto|*.txt|todos|*.*", s.Proyecto.CarpetaProyecto, guion)) return;
    if (std::string r = PelaScriptCi3(guion, s.UI); !r.empty()) s.UI->Mensaje(r);
}

} // namespace orva
