// Additional variables: an element list built by hand in the elements panel and
// kept in a file of its own (<code>_<name>.VAR) so that it serves as an axis
// again in any later session. The file format (one reader, one writer), the
// loader into the clipboard list, and the block of rows that lists a folder's
// additional variables at the end of the navigation list.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// The file's text: the axis text, the number of elements, label, kind and mask
// of each element, the number of numeric rows and their values (positions 0 to
// the length of element 1's mask), each on its own line ended by CR LF. A line
// break inside a label stays a lone LF; a CR in any text is written as LF.
// Values are the shortest text that reads back as the same 4-byte real.
std::string TextoVariableAdicional(const DatosEje& eje);

// Reads such a text into `eje` (its filter chains untouched). Every count is
// checked against the lines that follow it; a damaged text returns false with
// the reason in `error` and leaves `eje` as it was.
bool LeeVariableAdicional(std::string_view texto, DatosEje& eje, std::string& error);

// Reads the file `Arc` (its path as TextoExactoDeRuta writes it) into EjeE. A file
// that cannot be read or is damaged is reported, MensajeError becomes "Error" and
// EjeE is unchanged.
void CargaVariableAdicional(Sesion& s, const std::string& Arc);

// Writes `eje` as the file `ruta`, beside it and renamed over it. "" or the
// failure. With `ui`, a save that only the disk did not confirm is told there and gives "".
std::string GrabaVariableAdicional(const std::filesystem::path& ruta, const DatosEje& eje, Interaccion* ui = nullptr);

// An additional variable of a folder: its name as Windows-1252 text ("?" for a
// character that Windows-1252 lacks), the file's real path, and the name as the
// file system spells it, which the windows show.
struct VariableAdicionalArchivo {
    std::string Nombre;
    std::filesystem::path Ruta;
    std::filesystem::path NombreReal;
};
// The project's additional variables in `carpeta`, in the order the folder
// lists its files: names starting with the code and "_" and ending in ".VAR",
// both without regard to case.
std::vector<VariableAdicionalArchivo> VariablesAdicionales(const std::filesystem::path& carpeta,
                                                           const std::string& codigo);

// The name of the variable whose file is `archivo` (the project `codigo`), as the
// file system spells it: the file's name without the code, "_" and ".VAR".
std::filesystem::path NombreVariableAdicional(const std::filesystem::path& archivo, const std::string& codigo);
// The same for a navigation row of an additional variable (read from its command);
// empty for any other row.
std::filesystem::path NombreDeFilaAdicional(const FilaNavegacion& fila, const std::string& codigo);

// The file of the variable `nombre` of the project `codigo` in `carpeta`.
std::filesystem::path ArchivoVariableAdicional(const std::filesystem::path& carpeta, const std::string& codigo,
                                               const std::string& nombre);

// Rebuilds the block of additional variables at the end of the navigation list
// from the folder `Carpeta` (its path as TextoExactoDeRuta writes it); each
// variable's command names its file by TextoExactoDeRuta too.
void AgregaVariablesAdicionales(Sesion& s, const std::string& Carpeta);

// The commands of the additional-variables dialog over the folder `carpeta`.
// Each refusal is shown and returns false with nothing changed.
// Saves the edited variable EjeF under `nombre` (trimmed), asking before it
// replaces a file of that name (in any case).
bool GuardaVariableAdicional(Sesion& s, const std::filesystem::path& carpeta, const std::string& nombre);
// Deletes the file `ruta` of the variable `nombre` after the user agrees.
bool EliminaVariableAdicional(Sesion& s, const std::filesystem::path& ruta, const std::string& nombre);
// Renames the file `ruta` of a listed variable to the file of `nuevo` in `carpeta`.
bool RenombraVariableAdicional(Sesion& s, const std::filesystem::path& ruta, const std::filesystem::path& carpeta,
                               const std::string& nuevo);

} // namespace orva
