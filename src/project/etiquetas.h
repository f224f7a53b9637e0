// Titles and code labels of variables, with their "@T" and "@A" macros resolved,
// and the column whose code list a variable uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// Title (element 0) and, when `marca` is not 0, the label of every code k at
// element k. Variables: columns 1..NumColumnas, temporaries above, and the
// special variables -9999..-9996. Empties MensajeError first; on failure sets it
// (out of range also shows a message box) and leaves `resultado` unchanged,
// except for a bad code of a temporary, which leaves the labels placed before it.
void EtiquetasColumna(Sesion& s, int marca, long variable, std::vector<std::string>& resultado);

// EtiquetasColumna for the axes of the tables: every "@" that the texts hold
// as outside text (escaped in the structure, or in a piece that "@T" copies)
// comes followed by kArrobaLiteral, so that no mark the tables read after the
// macros acts on it; an "@" written plainly stays a mark.
void EtiquetasEje(Sesion& s, int marca, long variable, std::vector<std::string>& resultado);

// Expands every "@T<var>-<code>-<first>-<last>" macro, then every "@A<code>"
// macro, in place. A macro that cannot be expanded shows a message box, leaves
// MensajeError set and stops the expansion. A title or label that leads back to
// itself through "@T" or "=" is reported as a circular reference.
void ResuelveReferencias(Sesion& s, std::string& texto);
// ResuelveReferencias for the general title of a structure while it loads: a
// "@T" whose variable's labels cannot be read (an address, "contacto@tiendas.es";
// "@T99999") is the title's own text and stays as written. Nothing is shown and
// MensajeError is left as it was.
void ResuelveTituloGeneral(Sesion& s, std::string& texto);
// ResuelveReferencias for a label of an axis: the pieces that "@T" copies keep
// their "@" literal (kArrobaLiteral).
void ResuelveReferenciasEje(Sesion& s, std::string& texto);

// The column whose code list variable v uses: its mother for a column, the
// column named by "=" in a temporary's definition, v itself for a special
// variable or any other temporary. A variable beyond the last temporary (or
// below the array) leaves `columna` as the caller set it.
void BuscaColumnaMadre(Sesion& s, long variable, int16_t& columna);

} // namespace orva
