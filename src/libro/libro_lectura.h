// The readers behind AbreLibro, one per file format.
#pragma once

#include "libro/libro.h"
#include "libro/libro_formato.h"
#include "libro/libro_limites.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace orva {

std::string LeeXlsx(const std::filesystem::path& ruta, Libro& libro, const LecturaLibro& lectura);
// (An .xls file is read in a child process: a fault of its library ends that one.)
std::string LeeXls(const std::filesystem::path& ruta, Libro& libro, const LecturaLibro& lectura);

// A workbook's format, told by its first bytes (a zip package or a compound
// document); Ninguno, with `rehuso` saying why, for a file that is missing, is
// not plain (a pipe or a device would hold the reader) or is no workbook.
enum class FormatoLibro { Ninguno, Xlsx, Xls };
FormatoLibro FormatoDeLibro(const std::filesystem::path& ruta, std::string& rehuso);

} // namespace orva
