// Texts that go between apostrophes in SPSS syntax.
#pragma once

#include <string>

namespace orva {

// Every apostrophe of the text becomes two; nothing else changes.
void DuplicaApostrofes(std::string& texto);

} // namespace orva
