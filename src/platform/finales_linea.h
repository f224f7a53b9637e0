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

// The text a box gives back: `lf` is what it holds now, `dado` what it was given.
// What the user left as it was comes back byte for byte (a lone CR or LF stays
// one: a comment runs to a CR LF only, so it changes what a text means); what was
// typed or pasted between gets CR LF line ends.
std::string ACrLfComoDado(std::string_view lf, std::string_view dado);

// A position in a text with its line ends as one character each (the box's) to
// the same place in the text itself, and back: a CR LF is two characters there,
// a lone CR or LF one.
long PosicionCrLf(std::string_view crlf, long posicionLf);
long PosicionLf(std::string_view crlf, long posicion);

} // namespace orva
