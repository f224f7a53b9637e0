// The readers behind AbreLibro, one per file format.
#pragma once

#include "libro/libro.h"
#include "libro/libro_archivos.h"
#include "libro/libro_formato.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace orva {

std::string LeeXlsx(const std::filesystem::path& ruta, Libro& libro, const LecturaLibro& lectura);
// (An .xls file is read in a child process: a fault of its library ends that one.)
std::string LeeXls(const std::filesystem::path& ruta, Libro& libro, const LecturaLibro& lectura);

// A workbook's format, told by its first bytes (a zip package or a compound
// document); `existe` is false when the file cannot be opened.
enum class FormatoLibro { Ninguno, Xlsx, Xls };
FormatoLibro FormatoDeLibro(const std::filesystem::path& ruta, bool& existe);

// A date written as ISO text (LeeFechaIso) put in a cell as the spreadsheet
// keeps a date: its serial number, shown by `formato` or, when "", as the text
// gives it (the cell's own format may replace it). False, and nothing put,
// when the text is no such date.
inline bool PonFechaIso(Hoja& h, int fila, int columna, std::string_view iso, std::string_view formato = "") {
    const auto fecha = LeeFechaIso(iso);
    if (!fecha) return false;
    Estilo e;
    e.formatoNumero = formato.empty() ? fecha->formato : std::string(formato);
    h.PonNumero(fila, columna, fecha->serie);
    h.AsignaEstilo(fila, columna, h.RegistraEstilo(e));
    return true;
}

} // namespace orva
