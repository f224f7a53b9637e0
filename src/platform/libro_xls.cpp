// .xls workbooks (the 97-2003 format) read with freexl: values of every sheet.
// freexl gives no number formats, so numbers show in General.
#include "platform/libro_lectura.h"

#include "platform/rutas.h"
#include "platform/texto.h"

#include <freexl.h>

namespace orva {

namespace {

// A date freexl gives as "YYYY-MM-DD" shown as the Spanish spreadsheet shows it.
std::string FechaMostrada(std::string_view iso) {
    // "2024-03-05" becomes "05/03/2024"; text of another shape is returned as it came.
    if (iso.size() == 10 && iso[4] == '-' && iso[7] == '-')
        return std::string(iso.substr(8, 2)) + "/" + std::string(iso.substr(5, 2)) + "/" + std::string(iso.substr(0, 4));
    return std::string(iso);
}

} // namespace

// Returns an empty string on success. The sheets are gathered in leido and moved to libro at the
// very end, so a failure leaves the caller's workbook as it was.
std::string LeeXls(const fs::path& ruta, Libro& libro) {
    const std::string error = "No se pudo leer el libro " + TextoDeRuta(ruta);
    const void* x = nullptr;
    int r = freexl_open(ruta.c_str(), &x);
    if (r != FREEXL_OK) {
        // A failed open may still have set the handle, which then has to be closed.
        if (x) freexl_close(x);
        return error + (r == FREEXL_BIFF_OBFUSCATED ? ": está protegido con contraseña" : ": no es un libro .xls válido");
    }
    Libro leido;
    unsigned int hojas = 0;
    freexl_get_info(x, FREEXL_BIFF_SHEET_COUNT, &hojas);
    for (unsigned short i = 0; i < hojas; ++i) {
        const char* nombre = nullptr;
        // The dimension and cell calls below take no sheet number: they act on the active
        // worksheet, so it must be selected first.
        if (freexl_get_worksheet_name(x, i, &nombre) != FREEXL_OK || freexl_select_active_worksheet(x, i) != FREEXL_OK) {
            freexl_close(x);
            return error + ": hoja dañada";
        }
        Hoja& h = leido.AgregaHoja(nombre ? Utf8ACp1252(nombre) : "");
        unsigned int filas = 0;
        unsigned short columnas = 0;
        freexl_worksheet_dimensions(x, &filas, &columnas);
        // freexl counts rows and columns from 0 and Hoja from 1; rows past kFilasHoja are not
        // read.
        for (unsigned int f = 0; f < filas && f < static_cast<unsigned>(kFilasHoja); ++f)
            for (unsigned short c = 0; c < columnas; ++c) {
                FreeXL_CellValue v;
                // A cell that cannot be read is left blank and the rest of the sheet goes on.
                if (freexl_get_cell_value(x, f, c, &v) != FREEXL_OK) continue;
                const int fila = static_cast<int>(f) + 1, columna = c + 1;
                switch (v.type) {
                case FREEXL_CELL_INT: h.PonNumero(fila, columna, v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: h.PonNumero(fila, columna, v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // Times and dates with a time stay as freexl words them; a date alone is
                    // reordered below. Both are kept as text, not numbers.
                    if (v.value.text_value) h.PonTexto(fila, columna, Utf8ACp1252(v.value.text_value));
                    break;
                case FREEXL_CELL_DATE:
                    if (v.value.text_value) h.PonTexto(fila, columna, FechaMostrada(v.value.text_value));
                    break;
                default: break;
                }
            }
    }
    // Names and cell texts belong to the handle, so it is closed after the last of them is used.
    freexl_close(x);
    // Also reached when the sheet count could not be had, since hojas then stays 0.
    if (leido.NumHojas() == 0) return error + ": no tiene hojas de cálculo";
    libro = std::move(leido);
    return "";
}

} // namespace orva
