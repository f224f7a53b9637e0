// State of the table builder: the element lists. Every table is the crossing of
// two of them; the others hold the edited variable, the clipboard, a scratch
// copy and the backup of the Y axis kept while a sum is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/conjunto_casos.h"
#include "sesion/matriz.h"
#include "sesion/texto_compartido.h"

namespace orva {

// An element list. The text members run 0..n with element 0 unused and empty;
// element 1 is the base, whose mask length is the list's universe length.
struct DatosEje {
    std::vector<TextoCompartido> Neje{""};   // labels (may hold LF)
    std::vector<std::string> Feje{""};   // kind mark or definition: "+", "T", "N", "", a condition
    Mascaras Meje;                       // the positions each element holds (element 0 empty)
    Matriz<int16_t> Aeje;                // (i, 0) enclosing levels, (i, 1..) the elements opening them
    Matriz<float> Weje;                  // numeric rows: (r, 0) the owner, (r, 1..L) the values
    std::string Peje;                    // the axis text, without its axis letter

    // The number of elements (the upper bound of Neje).
    int32_t Elementos() const { return static_cast<int32_t>(Neje.size()) - 1; }

    bool operator==(const DatosEje&) const = default;
};

// A row of the elements grid Fg4 (element row + 1 of EjeF) as it is drawn: its
// look, and the marks that the grid's handlers set and the commands read.
struct FilaElemento {
    std::string Texto;
    bool Oculta = false;       // blank label: height 0
    bool Negrita = false;      // nets
    int32_t ColorTexto = -1;   // Windows colour; -1 the grid's own
    int32_t ColorFondo = -1;   // Windows colour; -1 the grid's own
    bool Marcada = false;      // selected: drawn in the grid's selection colours
    bool Grupo = false;        // member of the group just made (ColorGrupo until the next redraw)
};

struct EstadoConstructor {
    DatosEje EjeX;           // columns (banner) of the current table
    DatosEje EjeY;           // rows (stub)
    DatosEje EjeF;           // the edited variable
    DatosEje EjeE;           // load slot and element clipboard
    DatosEje EjeA;           // scratch copy
    DatosEje EjeResguardo;   // EjeY kept while a sum is built

    // The elements grid: its rows and current row (Row of Fg4).
    std::vector<FilaElemento> FilasElementos;
    int32_t FilaElementoActual = 0;
};

} // namespace orva
