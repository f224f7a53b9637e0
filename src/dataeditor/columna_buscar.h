// The column finder of the data editor: the list of the variables the entry
// sequence shows, what a typed reference stands for, the search in the list,
// and the window's place kept in a setting as fractions of the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Sesion;

// One item per named variable shown by the sequence, in structure order: the
// name (or the column number) padded, a double quote for a multiple, two
// blanks, the title.
std::vector<std::string> ItemsBuscarColumna(Sesion& s);

// What a typed reference stands for: its columns, the text of the second box
// (the columns, or the problem), and the verdict ("" when the editor can go to
// its first column).
struct ReferenciaColumna {
    std::vector<int16_t> columnas;
    std::string texto;
    std::string veredicto;
};
ReferenciaColumna DescribeReferencia(Sesion& s, const std::string& referencia);

// The text the box takes for a column: its name, or its number.
std::string TextoColumnaActual(const Sesion& s, int32_t columna);

// The first item that begins with the trimmed text (ignoring case); -1 none.
int ItemQueEmpieza(const std::vector<std::string>& items, const std::string& texto);
// The first item from `desde` on (wrapping) that contains the word (ignoring
// case); -1 when the list wrapped twice without a hit.
int ItemQueContiene(const std::vector<std::string>& items, const std::string& palabra, int desde);

// The window's place: top, height, left, width as fractions of the screen,
// read in the C locale from the setting; fields that do not read, or a window
// that would fall off the screen, give the default place.
std::array<double, 4> GeometriaBuscarColumna(const std::string& ajuste);
// The setting's text for a place: " top height left width".
std::string TextoGeometriaBuscarColumna(const std::array<double, 4>& g);

inline constexpr const char* kClaveBuscarColumna = "Orvawin_Datos_BuscarColumna";

} // namespace orva
