// The main window's commands on the project as a whole: the PROYECTO menu's
// refresh, Nuevo, Local and Guardar Como (around their dialogs), Listas de
// Variables, Restaurar Parámetros and the choice of the outside programs. The
// dialogs are the window's; the commands take what they chose.
#pragma once

#include <functional>
#include <string>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// Which items of the PROYECTO menu the refresh offers.
struct EstadoMenuProyecto {
    bool ORVAweb = false;    // Actualizar Datos de ORVAweb
    bool STG = false;        // Actualizar Datos de Tablets
    bool Exportar = false;   // Exportar Proyecto
};

// The refresh when the PROYECTO menu opens: the first BASE statement of the
// Inicio box decides the data-update item (MeSTGbase for a tablet one) and the
// project's export definition the export item (MeExportarProyecto). Both
// start empty every time, so a failing Inicio syntax leaves nothing of an
// earlier project behind.
EstadoMenuProyecto MnuProyecto_Click(Sesion& s);

// PROYECTO > Nuevo: after the leave-the-project check (and, for a project of
// this window's folder whose cases were not exported, the user's consent) the
// files of this window's folder go and the empty project opens there.
void MnuProyectoNuevo(Sesion& s);

// PROYECTO > Local: false when the leave-the-project check refuses.
bool PreparaProyectoLocal(Sesion& s);
// The project chosen in the open-local dialog: remembered and opened (a refused
// open shows why and leaves the new empty project).
void AbreProyectoLocal(Sesion& s, const fs::path& carpeta, const std::string& codigo);

// PROYECTO > Guardar Como, before its dialog: false when the project cannot be
// saved (a remote data-entry project) or the leave-the-project check refuses.
bool PreparaGuardarComo(Sesion& s);

// Variables > Listas de Variables once the list dialog has left ListaElegida:
// the chosen file goes into the tables box (asking first when it has changes).
void CargaListaElegida(Sesion& s);

// AYUDA > Restaurar Parámetros: every setting back to its default, after asking.
void MnuAyudaRestaurarParametros(Sesion& s);

// OPCIONES > Aplicaciones Externas: the program of setting `clave` chosen with
// the file chooser; a path that does not exist or is no program is refused and
// the chooser shown again; cancelling changes nothing.
void EligeAplicacionExterna(Sesion& s, const std::string& clave, const std::string& titulo);

// The commands whose module is not part of this version say so.
void ComandoNoDisponible(Sesion& s, const std::string& que);

} // namespace orva
