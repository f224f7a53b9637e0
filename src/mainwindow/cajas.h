// The syntax boxes as the engine sees them: CR LF line ends and selections
// counted in those characters, while editors hold LF; the characters remapped
// while the user types; and the one way the engine puts a text into a box.
#pragma once

#include <string>
#include <string_view>

namespace orva {

struct Sesion;

// LF line ends to CR LF (a lone CR counts as a line end too).
std::string ACrLf(std::string_view lf);
// CR LF (or a lone CR) line ends to LF.
std::string ALf(std::string_view crlf);

// A position in the LF text to the same place in its CR LF form, and back.
long PosicionCrLf(std::string_view lf, long posicion);
long PosicionLf(std::string_view crlf, long posicion);

// The character that box `caja` receives when `c` is typed: "ª" becomes "~",
// "ç" and "Ç" become "@" in boxes 1 to 7; the Secuenciador and Multivariados
// boxes take every character as typed.
char MapeaTecla(int caja, char c);

// Whether box `caja` keeps a changed flag (all nine do: an unsaved Multivariados
// syntax is worth the question too).
bool CajaMarcaCambios(int caja);

// Puts a text (CR LF) into a box as the program does: the box changes (its flag
// goes to 1), the caret goes to the start, and the window is told.
void PonTextoCaja(Sesion& s, int caja, std::string texto);

} // namespace orva
