// The files of the text viewer: a shown text is written to the work folder
// under its title, and a file is read for the viewer as plain text (rich text
// through the RTF reader). The window frmEditor shows what these give.
#pragma once

#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// <CarpetaTrabajo>/<titulo>.txt ('/' in a title becomes '_': a title names one file).
fs::path ArchivoVisor(const Sesion& s, const std::string& titulo);

// Writes the text followed by CR LF (Windows-1252, as the viewer's files are) to
// the viewer's file of that title, replacing an older one. Returns "" or the
// Spanish text of the failure.
std::string GrabaTextoVisor(const Sesion& s, const std::string& texto, const std::string& titulo);

// The text a file shows in the viewer: plain text as it is, rich text as its
// plain text; false when it cannot be read.
bool LeeTextoVisor(const fs::path& ruta, std::string& texto);

// The caption of a file shown in the viewer: its name less its last four characters.
std::string TituloDeArchivoVisor(const fs::path& ruta);

} // namespace orva
