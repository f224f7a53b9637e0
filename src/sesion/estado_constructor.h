// State of the table builder: the element lists. Every table is the crossing of
// two of them; the others hold the edited variable, the clipboard, a scratch
// copy and the backup of the Y axis kept while a sum is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sesion/conjunto_casos.h"
#include "sesion/matriz.h"

namespace orva {

// An element list. The text members run 0..n with element 0 unused and empty;
// element 1 is the base, whose mask length is the list's universe length.
struct DatosEje {
    std::vector<std::string> Neje{""};   // labels (may hold LF)
    std::vector<std::string> Feje{""};   // kind mark or definition: "+", "T", "N", "", a condition
    Mascaras Meje;                       // the positions each element holds (element 0 empty)
    Matriz<int16_t> Aeje;                // (i, 0) enclosing levels, (i, 1..) the elements opening them
    Matriz<float> Weje;                  // numeric rows: (r, 0) the owner, (r, 1..L) the values
    std::string Peje;                    // the axis text, without its axis letter

    // The number of elements (the upper bound of Neje).
    int32_t Elementos() const { return static_cast<int32_t>(Neje.size()) - 1; }

    bool operator==(const DatosEje&) const = default;
};

struct EstadoConstructor {
    DatosEje EjeX;           // columns (banner) of the current table
    DatosEje EjeY;           // rows (stub)
    DatosEje EjeF;           // the edited variable
    DatosEje EjeE;           // load slot and element clipboard
    DatosEje EjeA;           // scratch copy
    DatosEje EjeResguardo;   // EjeY kept while a sum is built
};

} // namespace orva
