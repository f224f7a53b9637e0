// Archivo > Abrir, Guardar and Nuevo: the syntax file of the current mode's box.
// The file dialog is the window's; it is passed in, so the commands run without one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

struct DialogoArchivo {
    std::string Titulo;
    fs::path CarpetaInicial;
    std::string NombrePropuesto;   // a path as text (TextoExactoDeRuta), as the boxes keep it
    std::string Filtro;   // description and pattern alike ("<code>*.tab", "*.*")
};

// The chosen path; nothing when the user cancels.
using EligeArchivo = std::function<std::optional<fs::path>(const DialogoArchivo&)>;

void MnuArchivoAbrir(Sesion& s, const EligeArchivo& elige);
void MnuArchivoGuardar(Sesion& s, const EligeArchivo& elige);
void MnuArchivoNuevo(Sesion& s);

} // namespace orva
