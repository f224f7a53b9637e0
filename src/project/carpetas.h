// The folders of a program window under the temporary folder: its own folder
// with the lock that proves it alive, its work folder and open-project markers,
// the settings folder, the network copies and the remote data-entry folder.
#pragma once

#include <string>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// True for a folder name that belongs to some program window.
bool EsCarpetaVentana(const std::string& nombre);

// The folders of program windows under `temporal` (alive or not).
std::vector<fs::path> CarpetasVentanas(const fs::path& temporal);

// Start-up: deletes every window folder under `temporal` whose lock is not held
// (its window ended). Folders of live windows are left alone.
void BorraCarpetasAbandonadas(const fs::path& temporal);

// Start-up: deletes the folders of windows that ended, then fills the paths of
// s.Proyecto.Carpetas, creates the folders and takes this window's lock, held
// until the session ends. False with MensajeError set when it cannot.
bool IniciaCarpetasSesion(Sesion& s);

// The work folder and the outputs folder of the window, where the program
// writes its own files. A session whose folders were never made (one that
// IniciaCarpetasSesion did not start) gets the temporary folder instead, never
// the current folder (where an empty path would put the file).
fs::path CarpetaDeTrabajo(const Sesion& s);
fs::path CarpetaDeSalidas(const Sesion& s);

// True when both paths name the same folder, however they are written.
bool MismaCarpeta(const fs::path& a, const fs::path& b);

// True while the open project is the remote data-entry project.
bool EsProyectoIngreso(const Sesion& s);

// The caption of the windows that show the project: its folder and code as a
// path of this system, a blank and `titulo`; `titulo` alone for a project in the
// remote data-entry folder or in this window's own auxiliary folder.
std::string TituloConCarpeta(const Sesion& s, const std::string& titulo);

// A lock shared by all program windows, held while a window creates its folder
// (so that no other window's clean-up takes it for the folder of an ended window)
// and while it checks that no other window has a code open and takes its marker
// (so that two windows cannot both take the same code).
class BloqueoVentanas {
public:
    explicit BloqueoVentanas(const fs::path& temporal);
    bool Tomado() const { return candado_.Tomado(); }

private:
    Candado candado_;
};

// The open-project markers. Deletes this window's markers (the previous project's).
void BorraMarcasAbiertas(Sesion& s);
// True when the folder of another window that still runs (its lock held) holds
// the marker of `codigo` (compared without case).
bool AbiertoEnOtraVentana(const Sesion& s, const std::string& codigo);
// Makes this window's marker of `codigo`; "" or the text of the failure.
std::string CreaMarcaAbierto(Sesion& s, const std::string& codigo);

} // namespace orva
