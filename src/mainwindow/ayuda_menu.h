// The AYUDA menu's engine: which help file and section each command and mode
// shows, and the remote assistance program, fetched and verified before it runs.
// The help files are fetched by network/ayuda.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// The news of the tables help (mode Navegación), and the help of the buttons;
// the other help files are named in network/ayuda.h.
inline constexpr const char* kNovedadesNavegacion = "orvawin_ayuda_tablas_v6_10_16.rtf";
inline constexpr const char* kAyudaBotonesArchivo = "orvawin_ayuda_tablas_botones.rtf";

// The file Ayuda (novedades false) or Novedades (true) shows in the current mode.
std::string ArchivoAyudaMenu(const Sesion& s, bool novedades);
// The section title Ayuda looks for in a mode ("* Novedades" for the others).
std::string SeccionAyuda(int16_t proceso);

// AYUDA > Asistencia Remota: after the warning, fetches the program named by
// the setting Orvawin_AsistenciaRemota (an https address) into the work folder,
// checks its SHA-256 against Orvawin_AsistenciaRemotaSha256, makes it
// executable for this user only and starts it. A program that fails the check
// is deleted and never run. Without both settings the command is not available.
void MnuAyudaAsistencia(Sesion& s);

} // namespace orva
