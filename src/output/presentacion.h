// The script of the presentation generator: written from the columns and rows
// the user picks in the chart dialog, put into cell A1 of the table sheet, and
// the generator started on the saved workbook.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orva {

struct Sesion;
class Hoja;
class Libro;

// The script (lines ended by CR LF) for the selected lines of the two lists
// ("<column> <label>" and "<row> <label>") and the model file; "" when no
// column or no row is selected or the model does not end in "PPT".
std::string Sintaxis(const Sesion& s, const Hoja& hoja, const std::vector<std::string>& lineasX,
                     const std::vector<std::string>& lineasY, const std::string& modelo);

// Graficar: writes the script into A1 of the first sheet (in one line), saves
// the workbook to `archivo` and starts the generator of the setting
// Orvawin_GeneradorPresentaciones on it, without waiting. Messages are shown.
void Graficar(Sesion& s, Libro& libro, const std::filesystem::path& archivo, const std::string& guion);

// The caption of the chart dialog: the study title, or the short name of the history presentation.
std::string TituloPresentacion(const Sesion& s);

} // namespace orva
