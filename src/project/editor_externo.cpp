/*
 * Starts the configured editor on a file; input that does not name an existing regular file is
 * treated as text, written to a message file, and that file is opened instead.
 */
#include "project/editor_externo.h"

#include <system_error>

#include "platform/archivos.h"
#include "platform/programas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

namespace orva {

void AbreEnEditorExterno(Sesion& s, const std::string& archivoOTexto) {
    fs::path archivo = RutaDeTextoExacto(archivoOTexto);
    std::error_code ec;
    // An empty string or a folder path also takes the text branch, so the editor gets a regular
    // file in every case.
    if (archivoOTexto.empty() || !fs::is_regular_file(archivo, ec)) {
        archivo = CarpetaDeTrabajo(s) / "mensaje.txt";
        // Linux editors read UTF-8.
        std::string error = GrabaArchivoAvisando(s.UI, archivo, Cp1252AUtf8(archivoOTexto));
        if (!error.empty()) {
            s.UI->Mensaje("No se pudo grabar " + TextoExactoDeRuta(archivo) + ": " + error);
            return;
        }
    }
    std::string editor;
    LeeParametro(s, "Orvawin_EditorTextoExterno", editor);
    // The setting is a program path, taken whole: the file is its one argument.
    Programa p;
    p.ejecutable = RutaDeTexto(Recorta(editor)).native();
    p.argumentos = {archivo.native()};
    // Whatever error the start reports, the user sees this one message.
    if (!EjecutaPrograma(p, false).error.empty())
        s.UI->Mensaje("El Editor de Texto Externo no está definido");
}

} // namespace orva
