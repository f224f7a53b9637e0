// What the layout shows besides the geometry: the window caption, the status-bar
// texts of the mode, and the two settings of the button bar.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orva {

struct Sesion;

// True when the open project lives in a folder of its own (not the new project in
// this window's folder, not a network or remote data-entry project).
bool ProyectoEnCarpetaPropia(const Sesion& s);

// Folder, "/", code, a blank and the general title; the general title alone for a
// project without a folder of its own.
std::string TituloVentana(const Sesion& s);

// Panel 1 (the process name) for the current mode.
std::string TextoPanelProceso(const Sesion& s);
// Panel 2: the syntax file of the mode's box, which the window names by its own
// name, as the lists do; empty for none.
std::filesystem::path RutaPanelArchivo(const Sesion& s);

// The button bar's settings: shown ("Orvawin_MostrarBotones" = 1) and its colour.
bool MuestraBotones(Sesion& s);
int32_t ColorBotones(Sesion& s);

} // namespace orva
