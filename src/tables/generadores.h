// The axis generators, one per axis type, chosen by the type letter of the
// axis text: one table maps each letter to its generator.
#pragma once

#include <span>
#include <string>

#include "sesion/sesion.h"

namespace orva {

// A generator builds the elements of an axis from its item text `xl` (type
// letter and list) and the clauses of eje.Peje, as the front end left them.
using GeneradorEje = void (*)(Sesion& s, std::string& xl, DatosEje& eje);

struct TipoEje {
    char Letra;               // upper case; '\0' for every letter not listed
    const char* Nombre;       // how the refusal of a type not available names it
    GeneradorEje Generador;   // nullptr while the type is not available
};

// The table of axis types; its last entry serves every other letter.
std::span<const TipoEje> TiposEje();

// The entry of a type letter (compared without regard to case).
const TipoEje& BuscaTipoEje(std::span<const TipoEje> tipos, char letra);

} // namespace orva
