// Names looked up in a folder without regard to case.
#include <system_error>

#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

fs::path BuscaSinMayusculas(const fs::path& carpeta, std::string_view nombre) {
    fs::path directo = carpeta / RutaDeTexto(nombre);
    std::error_code ec;
    if (fs::exists(directo, ec)) return directo;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        if (IgualesSinMayusculas(TextoDeRuta(it->path().filename()), nombre)) return it->path();
    }
    return directo;
}

} // namespace orva
