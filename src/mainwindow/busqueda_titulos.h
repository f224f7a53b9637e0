// UTILITARIOS > Buscar Título: the projects of one folder whose study title (the
// "-0 " line of their structure text or canonical structure file) contains a
// phrase, listed in the text viewer.
#pragma once

#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// The result lines for the structure files of `carpeta` (not its sub-folders)
// whose title, in upper case, contains `frase` (already in upper case): the first
// six characters of the file name, a blank and the title, each ended by CR LF.
// Panel 3 shows "Buscando" and panel 4 the percentage of the folder's files done.
std::string BuscaTitulos(Sesion& s, const fs::path& carpeta, const std::string& frase);

// The menu command: asks "CARPETA = FRASE" until both are valid or the answer is
// empty, then shows the list as "Proyectos encontrados".
void MnuBuscarTitulo(Sesion& s);

} // namespace orva
