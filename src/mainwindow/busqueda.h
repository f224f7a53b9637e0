// OPCIONES > Buscar: the word searched in the syntax box or the grid that has the
// focus, from the current place onward, without wrapping around. The boxes are
// searched in the session's CR LF text with the caret counted in those
// characters; the window converts the caret from and to its LF text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texto.h"

namespace orva {

struct Sesion;

// Palabra (Ctrl+B): asks the word, whose default is the current PalabraBuscada;
// the answer replaces it (Cancel empties it).
void PidePalabraBuscada(Sesion& s);

// Searches PalabraBuscada in syntax box `caja` (1..9) from its caret plus `Index`
// (0 from the caret, 1 one character further). Found: the caret moves to just
// before the match with nothing selected, and true. Otherwise the message
// "NO SE ENCUENTRA "<word>"" and false; the caret stays.
bool BuscarEnTexto(Sesion& s, int caja, int16_t Index);

// Searches PalabraBuscada in the label texts of a grid's rows (`etiquetas`, one per
// row) from row `ultimaFilaSeleccion` + `Index` to the last. Returns the row that
// contains the word, or -1 after the message "NO SE ENCUENTRA "<word>"".
long BuscarEnGrilla(Sesion& s, const std::vector<std::string>& etiquetas, long ultimaFilaSeleccion,
                    int16_t Index);

// The column that holds a grid's labels: 1 in the table grid Fg3, 0 in Fg4, Fg5 and Fg6.
int ColumnaEtiquetasGrilla(int grilla);

} // namespace orva
