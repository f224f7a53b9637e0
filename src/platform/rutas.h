// Paths and the text of the program. The core keeps text as Windows-1252; the
// file system names files in UTF-8. Every path written into a file of the program
// becomes text through TextoDeRuta, every path a message names through
// TextoExactoDeRuta (the windows show it by its own name), and every folder or
// file typed by the user or read from a setting becomes a path through RutaDeTexto,
// so a folder named with accents works everywhere.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

// A path as Windows-1252 text (a character that Windows-1252 lacks shows as '?').
std::string TextoDeRuta(const fs::path& ruta);
// Windows-1252 text as a path.
fs::path RutaDeTexto(std::string_view texto);

// A path as Windows-1252 text that names that very path again, for a text the
// program keeps and later opens (a command of the navigation list) and for the
// messages that name a file (the windows show it by the path's own name):
// TextoDeRuta's text when RutaDeTexto reads it back as the same path; else "?"
// followed by the text in which every character that Windows-1252 lacks, every
// control character (a line feed) and every "%" is "%" and the two hex digits
// of each of its bytes ("?/datos/ENCUE_%CE%B1%CE%B2.VAR"): one line, always.
std::string TextoExactoDeRuta(const fs::path& ruta);
// The path such a text names; any other text as RutaDeTexto reads it.
fs::path RutaDeTextoExacto(std::string_view texto);
// Such a text as a message names the path: TextoDeRuta's text when that names it
// alone, else the exact text ("?" and the escapes), never a "?" that another
// name written with question marks would read the same.
std::string TextoVisibleDeRuta(std::string_view texto);

enum class TipoEntrada { Archivos, Carpetas };

// The entries of a folder (regular files, or folders), sorted by name without
// regard to case, as the original system listed them: the Parts rely on that
// order ("the last one listed wins"). `patron` is a name pattern with * and ?
// compared without regard to case ("" or "*" takes every entry). Hidden entries
// (names starting with ".") are left out. A folder that cannot be read gives an
// empty list.
std::vector<fs::path> ListaCarpeta(const fs::path& carpeta, std::string_view patron = "",
                                   TipoEntrada tipo = TipoEntrada::Archivos);

// A name pattern with * and ? matched without regard to case (Windows-1252).
bool CoincidePatron(std::string_view nombre, std::string_view patron);

// A name that can be a single file name of a project: not empty, not "." or "..",
// and without / \ : * ? " < > |, NUL or control characters.
bool EsNombreArchivoValido(std::string_view nombre);

} // namespace orva
