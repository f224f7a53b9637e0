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
std::string LeeXls(const std::filesystem::path& ruta, Libro& libro, const LecturaLibro& lectura);

// A date written as ISO text (LeeFechaIso) put in a cell as the spreadsheet
// keeps a date: its serial number in the sheet's count (Hoja::fechas1904),
// shown by `formato` or, when "", as the text gives it (the cell's own format
// may replace it). False, and nothing put, when the text is no such date or
// one before the sheet's count begins.
inline bool PonFechaIso(Hoja& h, int fila, int columna, std::string_view iso, std::string_view formato = "") {
    auto fecha = LeeFechaIso(iso);
    if (fecha && h.fechas1904 && fecha->serie >= 1) fecha->serie -= kDias1904;   // a time alone has no day
    if (!fecha || fecha->serie < 0) return false;
    Estilo e;
    e.formatoNumero = formato.empty() ? fecha->formato : std::string(formato);
    h.PonNumero(fila, columna, fecha->serie);
    h.AsignaEstilo(fila, columna, h.RegistraEstilo(e));
    return true;
}

} // namespace orva
