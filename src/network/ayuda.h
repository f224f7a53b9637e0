// The help files: rich-text files published on the primary project host and
// fetched once into the work folder.
#pragma once

#include <filesystem>
#include <string>

namespace orva {

struct Sesion;

// The tables help (mode Navegación) and the full help.
inline constexpr const char* kAyudaTablas = "orvawin_ayuda_tablas.rtf";
inline constexpr const char* kAyudaCompleta = "orvawin_ayuda_manual202612.rtf";

// The help file of the current mode: the tables help in Navegación, else the full help.
std::string ArchivoAyuda(const Sesion& s);

// The help file `nombre` in the work folder, downloaded from
// <primary host>/download/<nombre> when it is not there yet. A file that is empty
// or is the server's page of a missing file is deleted, "Archivo no encontrado"
// is shown, and false is returned.
bool ObtieneAyuda(Sesion& s, const std::string& nombre, std::filesystem::path& ruta);

} // namespace orva
