// State of the structure editor that its openers set and that lasts while the
// program runs: who opened it, the variable to show (also the search text), the
// text as last loaded or saved, and the caret kept between visits.
#pragma once

#include <cstdint>
#include <string>

namespace orva {

struct EstadoEditorEstructura {
    // The window shown again on leaving: 1 main window, 2 data editor, 3 main
    // window with its labels window, 4 the labels window.
    int16_t MePadre = 0;
    // "<column>\x01<title>" of the variable to show, or the last search text.
    std::string MeBuscar;
    std::string MeTextoViejo;
    int32_t MeSelStart = 0;
};

} // namespace orva
