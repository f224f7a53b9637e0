// The data editor's Opciones menu: the identifier column (in the project's
// header), the Ctrl+arrow jump (a setting), the wildcard and the code control (for
// the run), the guide marks (for the window), the colours and the font (settings).
#pragma once

#include <string>

namespace orva {

struct Sesion;

void MnuOpcionesIdentificador(Sesion& s);
void MnuOpcionesSaltos(Sesion& s);
void MnuOpcionesHabilitarPuntos(Sesion& s);
void MnuOpcionesControlCodigos(Sesion& s);
// Either item of Marcas guías switches the mode.
void MnuOpcionesMarcas(Sesion& s);
// Configurar > Color fondo datos, títulos, limpieza automática: the colour of that setting.
void EligeColorDatos(Sesion& s, const std::string& clave);
void MnuOpcionesConfigurarFuenteDatos(Sesion& s);
void MnuOpcionesConfigurarRestaurar(Sesion& s);

// The settings of the editor's appearance that Restaurar returns to their defaults.
inline constexpr const char* kAparienciaDatos[] = {
    "Orvawin_BoldFuenteDatos",  "Orvawin_TamañoFuenteDatos",   "Orvawin_ColorDatosOscuro",
    "Orvawin_ColorDatosClaro",  "Orvawin_ColorDatosAutomatico", "Orvawin_ColorFuenteDatos"};

} // namespace orva
