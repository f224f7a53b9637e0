// The project service (ORVAred): the user's catalogue of published project
// files, their download into the network cache as their version stamps
// decide, the list of the user's projects, the offline list of the cached
// ones, the opening of the picked project (a remote data-entry project in its
// own folder) and the reset of the cache.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// The list window: shows `items` under the caption `titulo` and leaves the
// first five characters of the picked item in Red.ProyectoRedElegido ("" when
// the user cancelled).
using MuestraListaRed =
    std::function<void(Sesion& s, const std::string& titulo, const std::vector<std::string>& items)>;

// One published path of the catalogue: the path itself, its file name (the
// text after its last "/") and the project code (the first five characters of
// the file name).
struct EntradaCatalogo {
    std::string ruta;
    std::string archivo;
    std::string codigo;
};

// True for a published path that may become a local file name and an address:
// no empty, "." or ".." segment, no backslash or control character, and a file
// name that is a valid file name.
bool EsEntradaCatalogoValida(const std::string& ruta);

// The entries of a catalogue text (separated by blanks or line ends), in its
// order; the paths that are not valid go to `rechazadas`.
std::vector<EntradaCatalogo> LeeCatalogo(const std::string& texto, std::vector<std::string>& rechazadas);

// A version stamp of a header file (a 4-byte little-endian integer at a 1-based
// byte position); 0 when the file is missing or too short.
int32_t LeeSello(const fs::path& cabecera, int32_t posicion);
// The same stamp of a header's bytes.
int32_t SelloDe(std::string_view cabecera, int32_t posicion);

// The title of the network list for a structure text: the line after its first
// "-0" (from the third character on), escapes and references resolved, trimmed
// and widened at its longest gap to 110 characters; "SIN TÍTULO" without "-0".
std::string TituloRed(Sesion& s, const std::string& estructura);
// The title of the offline list: the text after the first "-0" up to the next
// carriage return, escapes and references resolved, neither trimmed nor widened.
std::string TituloSinConexion(Sesion& s, const std::string& estructura);

// The user of the project service (setting Orvawin_UsuarioRed, by default the
// system user), also left in Red.UsuarioRed.
std::string LeeUsuarioRed(Sesion& s);

// PROYECTO > ORVAred.
void MnuProyectoInternet_Click(Sesion& s, const MuestraListaRed& lista);
// PROYECTO > ORVAred sin conexión.
void MnuProyectoOrvaredSinConexion_Click(Sesion& s, const MuestraListaRed& lista);
// AYUDA > Restaurar Conexión Orvared.
void MnuAyudaRestaurar_Click(Sesion& s);

// Opens the cached project `codigo`: a remote data-entry project into the
// remote data-entry folder (refused while another window's folder exists), any
// other into this window's folder. A refused open shows why and leaves the new
// empty project. False when it stopped before touching the open project.
bool AbreProyectoRed(Sesion& s, const std::string& codigo);

} // namespace orva
