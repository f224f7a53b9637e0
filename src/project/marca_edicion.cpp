/*
 * Finds the path of a project's edition mark, whatever the case of its name on disk.
 */
#include "project/marca_edicion.h"

#include "platform/rutas.h"

namespace orva {

fs::path ArchivoMarcaEdicion(const fs::path& prefijo) {
    // A prefix without a folder is looked up in the current directory.
    const fs::path carpeta = prefijo.has_parent_path() ? prefijo.parent_path() : fs::path(".");
    return BuscaSinMayusculas(carpeta, TextoDeRuta(prefijo.filename()) + "EDICION.QDX");
}

} // namespace orva
