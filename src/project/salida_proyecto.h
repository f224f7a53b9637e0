// Leaving the open project: the check that every command which replaces the
// project runs first, and the start-up recovery of a remote data-entry project.
#pragma once

#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// True when the open project may be left. Asks first when its structure file
// holds a text that does not load; refuses a remote data-entry project
// with cases not yet exported, asks before losing unsaved syntax changes, and
// deletes the remote data-entry folder when that project is let go.
bool ConfirmaSalidaProyecto(Sesion& s);

// Before the files of this window's folder go: when the open project lies
// there and has cases not exported, asks whether to lose them `alHacer`
// ("al crear un proyecto nuevo"); false when the user answers No.
bool AceptaPerderCasosAuxiliar(Sesion& s, const std::string& alHacer);

// Closes the open project's files (the window's lock stays held), deletes the
// files directly inside this window's folder and makes it CarpetaProyecto.
void VaciaCarpetaAuxiliar(Sesion& s);

// Leaves the open project (its files closed, its lock released) once the
// project `codigo` is in place in `carpeta`: every other file directly inside
// `carpeta` goes, and with `subcarpetas` every folder there too; the files of
// `codigo` and every hidden file stay (a change of them left pending at the
// next open needs its hidden copies). Then `carpeta` is CarpetaProyecto.
void DejaProyectoPor(Sesion& s, const fs::path& carpeta, const std::string& codigo, bool subcarpetas = false);

// The empty project "NUEVO" in this window's folder with nothing of an earlier
// project there (PROYECTO > Nuevo, and the imports that build a new project):
// when the open project lies in that folder and has cases not exported, the
// user is asked first (No: false); then the folder's files go and the project
// is created and opened. A failure is shown and gives false.
bool CreaProyectoNuevoVacio(Sesion& s);

// Start-up: when the remote data-entry folder was left behind and no other window
// is running, offers to recover its project. Yes opens it with the cases its data
// file holds; No, or a failed open, deletes the folder and opens a new empty
// project. Returns true when it dealt with the start-up project (recovered or
// new), false when there was nothing to recover and the caller opens the last project.
bool RecuperaProyectoIngreso(Sesion& s);

} // namespace orva
