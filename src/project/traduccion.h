// Translation of titles and labels through the loaded phrase dictionary.
#pragma once

#include <string>

#include "sesion/sesion.h"

namespace orva {

// The translation of a title or label, or the text itself when the dictionary
// does not know it; texts it does not know are collected in FrasesFaltantes.
// Codes and single words with digits (P12, 1998) are left alone. Never fails.
std::string TraduceTexto(Sesion& s, const std::string& texto);
// Whether the dictionary holds any phrase: without one every text is its own translation.
bool HayTraducciones(const Sesion& s);

} // namespace orva
