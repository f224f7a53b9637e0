// The end of an Excel output run: the sheets gathered into the result workbook
// (with the index sheet of a linear book), the table appended to the history
// workbook, the files saved and the result shown.
#pragma once

#include <cstdint>
#include <vector>

#include "output/salida_excel.h"
#include "output/salida_interna.h"

namespace orva {

// Gathers the sheets of the run into the result, saved as RutaSalida 1, appends the table of Tabla > Excel to the
// history workbook when one is open, and shows the result (Index 11: keeps the
// table workbook and the chart lists in `resultado` instead).
void ArmaResultado(Sesion& s, std::vector<HojaSalida>& hojas, int16_t Index, int16_t ModeloExcel,
                   ResultadoSalida& resultado);

// The index sheet of a linear book: the study title, the filter titles of the
// first table, then per table a red line for each new base and a link to the table.
void AgregaIndice(Sesion& s, Libro& libro);

// The name of the table's sheet in the history workbook: the first word of its
// title row (B4), or "Tabla".
std::string NombreHojaHistorial(const Hoja& hoja);

} // namespace orva
