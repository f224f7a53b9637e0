// The syntax boxes as the engine sees them: CR LF line ends and selections
// counted in those characters, while the window's editors hold LF.
#pragma once

#include <string>
#include <string_view>

namespace orva {

// LF line ends to CR LF (a lone CR counts as a line end too).
std::string ACrLf(std::string_view lf);
// CR LF (or a lone CR) line ends to LF.
std::string ALf(std::string_view crlf);

// A position in the LF text to the same place in its CR LF form, and back.
long PosicionCrLf(std::string_view lf, long posicion);
long PosicionLf(std::string_view crlf, long posicion);

} // namespace orva
