// The commands of the main window that hand tables to the Excel output with
// their fixed arguments, and the checks of Tabla > Power Point.
#pragma once

#include <vector>

#include "output/salida_excel.h"

namespace orva {

struct Sesion;

// Tabla > Excel: the current table.
ResultadoSalida MnuTablaExcel_Click(Sesion& s);
// Variables > Proceso > Especial, Lineal Hoja Única and Lineal Libro, over the
// marked rows of the navigation list. Lineal Libro first asks for the minimum base.
ResultadoSalida MnuVariablesProcesoEspecial_Click(Sesion& s);
ResultadoSalida MnuVariablesProcesoLinealHoja_Click(Sesion& s);
ResultadoSalida MnuVariablesProcesoLinealLibro_Click(Sesion& s);

// Tabla > Power Point: refuses tables the generator cannot chart and an
// installation without the generator; otherwise writes the current table for
// the chart dialog (the caller shows it with the result).
ResultadoSalida MnuTablaPPT_Click(Sesion& s);

// The minimum base typed for Lineal Libro: true with the value when it is a
// number of at most 4 characters whose rounding (half to even) is 0 or more.
bool LeeBaseMinima(const std::string& texto, int16_t& base);

// True when the program of the setting is the presentation generator, told by
// its file name (diapo or diapo.exe, any letter case).
bool EsGeneradorPresentaciones(const std::string& ruta);

} // namespace orva
