#include "project/marca_edicion.h"

#include <stdexcept>

#include "platform/rutas.h"
#include "records/cambio_proyecto.h"

namespace orva {

fs::path ArchivoMarcaEdicion(const fs::path& prefijo) {
    const fs::path carpeta = prefijo.has_parent_path() ? prefijo.parent_path() : fs::path(".");
    return BuscaSinMayusculas(carpeta, TextoDeRuta(prefijo.filename()) + "EDICION.QDX");
}

MarcaEdicion::~MarcaEdicion() {
    if (!puesta_) return;
    std::error_code ec;
    fs::remove(ruta_, ec);
}

void MarcaEdicion::Pon() {
    if (puesta_) return;
    ruta_ = ArchivoMarcaEdicion(PrefijoProyectoAbierto(s_));
    // Flushed with its folder: it must be on disk before the first edited record is.
    if (std::string e = GrabaArchivoSeguro(ruta_, "Ejecución de la edición en curso\r\n"); !e.empty())
        throw std::runtime_error(e);
    puesta_ = true;
}

} // namespace orva
