// What the units of the streamed workbook share: numbers and texts as its XML
// parts write them, and the heads those parts begin with.
#pragma once

#include <string>
#include <string_view>

namespace orva::flujo {

inline constexpr const char* kCabeceraXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr const char* kEspacio = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRelaciones = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// As the cells write them (widths and heights too).
void Numero(std::string& r, double v);
void Entero(std::string& r, long long v);

// Windows-1252 text as the content of an XML element or attribute: UTF-8, the
// markup characters as entities, and the control characters that XML cannot hold
// in the spreadsheet's "_xHHHH_" form. In a cell's text (`celda`) a literal
// "_xHHHH_" has its "_" so written too ("_x005F_"), or readers would take it
// for a character, and a CR is a character reference, which XML keeps (a
// literal one reads as a LF).
void Xml(std::string& r, std::string_view texto, bool celda = false);

} // namespace orva::flujo
