// The Excel output of computed tables: the current table (Tabla > Excel and
// Power Point), or the tables of the lines marked in the navigation list, one
// after another in one sheet, in one sheet each with an index, or gathered by
// blocks (Variables > Proceso > Lineal Hoja Única, Lineal Libro, Especial).
// Each sheet is formatted for reading and printing; the result is saved as a
// workbook in the work folder and shown with the desktop's program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "libro/libro.h"

namespace orva {

struct Sesion;

// What a run leaves to its caller.
struct ResultadoSalida {
    bool completa = false;     // the run reached its end (the result saved)
    std::filesystem::path archivo;   // the workbook saved as the result
    // Index 11: the table workbook and the lines of the chart dialog's lists
    // (column or row number, a blank and the label).
    Libro libro;
    std::vector<std::string> ListaX, ListaY;
};

// The workbook files of a run: <work folder>/<code>_salida_temporaria<n>.xlsx.
// The run's result is n = 1, which is also the file handed to the presentation
// generator; every run overwrites it.
std::filesystem::path RutaSalida(const Sesion& s, int n);

// Index: 1 linear output of the marked Y lines, 2 special output of the marked
// lines, 10 the current table, 11 the current table for a chart. ModeloExcel: 1
// one sheet per run (per block for Index 2), 2 one sheet per table with an
// index sheet. BaseMinima (ModeloExcel 2): a table whose unweighted total base
// is below it gets no sheet. Index 1 and 2 walk the marked rows of the
// navigation list. Failures are shown and left in MensajeError; nothing is
// written then.
ResultadoSalida SalidaExcel(Sesion& s, int16_t Index, int16_t ModeloExcel, int16_t BaseMinima);

} // namespace orva
