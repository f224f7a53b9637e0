// The readers behind AbreLibro, one per file format.
#pragma once

#include "libro/libro.h"
#include "libro/libro_archivos.h"

#include <filesystem>
#include <string>

namespace orva {

std::string LeeXlsx(const std::filesystem::path& ruta, Libro& libro, const LecturaLibro& lectura);
std::string LeeXls(const std::filesystem::path& ruta, Libro& libro, const LecturaLibro& lectura);

} // namespace orva
