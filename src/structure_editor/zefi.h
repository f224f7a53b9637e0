// Questionnaire scripts of the ZEFI interviewing system (.QST): their conversion
// into structure text in the column dialect, and the interview path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orva {

struct ResultadoZefi {
    std::string texto;     // the structure text (CR LF lines)
    // Messages shown as the conversion goes ("<name> : nombre repetido").
    std::vector<std::string> avisos;
    // Why the conversion stopped ("" when it ended): nothing is to be shown then.
    std::string error;
};

// Converts the bytes of a script (code page 850 letters mapped) into the header
// of interview fields and one column-dialect definition per question block.
ResultadoZefi ConvierteZefi(std::string_view script);

// The lines of a script that carry a "?" and no "@", trimmed, with "!?" and "?"
// removed, each followed by CR LF.
std::string CaminoZefi(std::string_view script);

} // namespace orva
