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

// The two messages of a help file: nothing usable arrived, or it cannot be shown.
inline constexpr const char* kAyudaNoEncontrada = "Archivo no encontrado";
inline constexpr const char* kAyudaNoDisponible = "Ayuda no disponible";

// The one fetch of a help file: `nombre` in the work folder, downloaded from
// `direccion` (empty: <primary host>/download/<nombre>) when it is not there yet,
// or every time with `deNuevo`. A download that left no file, did not complete,
// is blank or is the server's page of a missing file leaves nothing behind and
// shows "Archivo no encontrado"; any other failure shows "Ayuda no disponible".
// True with `ruta` set when the file is ready.
bool TraeArchivoAyuda(Sesion& s, const std::string& nombre, std::filesystem::path& ruta,
                      const std::string& direccion = "", bool deNuevo = false);

// True when the text is the server's page for a missing file, or blank.
bool EsAyudaInvalida(const std::string& contenido);

} // namespace orva
