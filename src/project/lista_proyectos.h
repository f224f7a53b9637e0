// What the project dialogs list: the projects of a folder (code and study
// title), the variable lists of a project, and the search and the written list
// of the open-local dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// The study title of a structure text: what follows its first "-0 " up to the
// next CR LF, trimmed; "SIN NOMBRE" when there is no "-0 " or no line end after it.
std::string TituloEstructura(const std::string& texto);

// A title holding a run of two or more blanks is widened at its first longest
// run so that the part after the run ends at character 110 (titles that are
// already too long for that are left alone).
std::string AlineaTitulo(const std::string& titulo);

// The projects of a folder: every "<code>T.QDX" (any case) whose "<code>D.QDX"
// and "<code>R.QDX" are there too, in the folder's order, as "<code> <title>".
// `Seleccion` is the item to select: the last one whose code is `codigoLocal`,
// else the last item; -1 for an empty list.
struct ListaCarpetaProyectos {
    std::vector<std::string> Items;
    int Seleccion = -1;
};
ListaCarpetaProyectos ListaProyectos(const fs::path& carpeta, const std::string& codigoLocal);

// The first item from index `desde` on that holds `palabra` (case aside);
// -1 when none does or the word is blank.
int BuscaEnLista(const std::vector<std::string>& items, const std::string& palabra, int desde);

// Writes the items, one a line, to "Lista de proyectos.txt" in the work folder
// and opens it in the outside text editor. MensajeError says why it could not.
void EscribeListaProyectos(Sesion& s, const std::vector<std::string>& items);

// The variable lists of project `codigo` in a folder: every "<code>...TAB" file
// (case aside), its item " <name>" (" Principal" for the main tables syntax).
struct ListaVariablesArchivo {
    std::string Item;
    fs::path Ruta;
    fs::path ItemReal;   // the item with the file's name as the file system spells it, which the window shows
};
std::vector<ListaVariablesArchivo> ListasVariables(const fs::path& carpeta, const std::string& codigo);

} // namespace orva
