/*
 * Names, writes and reads the viewer's text files; GrabaTextoVisor gets its path from
 * ArchivoVisor, so equal titles in the same work folder share one file.
 */
#include "project/visor.h"

#include <algorithm>

#include "platform/rtf.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"

namespace orva {

fs::path ArchivoVisor(const Sesion& s, const std::string& titulo) {
    std::string nombre = titulo + ".txt";
    // A slash would make part of the title a folder, and a NUL would cut the name short in system
    // calls.
    std::replace(nombre.begin(), nombre.end(), '/', '_');
    std::replace(nombre.begin(), nombre.end(), '\0', '_');
    return CarpetaDeTrabajo(s) / RutaDeTexto(nombre);
}

std::string GrabaTextoVisor(const Sesion& s, const std::string& texto, const std::string& titulo) {
    const fs::path ruta = ArchivoVisor(s, titulo);
    const std::string error = GrabaArchivoAvisando(s.UI, ruta, texto + "\r\n");
    return error.empty() ? std::string() : "No se pudo grabar " + TextoExactoDeRuta(ruta) + ": " + error;
}

bool LeeTextoVisor(const fs::path& ruta, std::string& texto) {
    if (!LeeArchivo(ruta, texto)) return false;
    // The content decides, not the extension, so rich text in a .txt file is converted too.
    if (EsRtf(texto)) texto = TextoDeRtf(texto);
    return true;
}

std::string TituloDeArchivoVisor(const fs::path& ruta) {
    const std::string nombre = TextoDeRuta(ruta.filename());
    // Drops four characters whatever they are: "Tabla.txt" gives "Tabla", and a name of four or
    // fewer gives "".
    return nombre.substr(0, nombre.size() > 4 ? nombre.size() - 4 : 0);
}

} // namespace orva
