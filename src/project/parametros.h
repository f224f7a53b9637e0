// The settings store: one file "<key>.ini" per setting in the settings folder,
// holding the value as its first line; a key never stored reads as its built-in default.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// The built-in default of a key ("" for a key without one); keys compare exactly.
std::string ParametroPredeterminado(const std::string& clave);

// The setting's value: its file's first line, else its default. A file that
// exists but cannot be read shows the support message and gives the default.
void LeeParametro(Sesion& s, const std::string& clave, std::string& valor);
// The same, as a value.
std::string Parametro(Sesion& s, const std::string& clave);
// The same, blanks at either end trimmed (hosts, folders, paths).
std::string ParametroRecortado(Sesion& s, const std::string& clave);

// Stores the value as the single line of the key's file, replacing it.
// Returns "" or the text of the failure.
std::string GrabaParametro(Sesion& s, const std::string& clave, const std::string& valor);
// Removes the key's file, when there is one, so that its default applies again.
void BorraParametro(Sesion& s, const std::string& clave);

} // namespace orva
