// The fixed words of the table text (statistic names, rows of averages, test
// notes, interval words) in Spanish or English.
#pragma once

#include <cstdint>

namespace orva {

struct Sesion;

// Sets all 17 TextosEstadisticos: English when `Idioma` is 1, Spanish otherwise.
void Mensajes(Sesion& s, int16_t Idioma);

} // namespace orva
