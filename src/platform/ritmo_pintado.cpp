/*
 * Divides the clock's milliseconds by kIntervaloMs, so readings 399 and 400 fall in slots 1 and 2
 * and a painter may paint at both.
 */
#include "platform/ritmo_pintado.h"

#include <chrono>

namespace orva {

RitmoDePintado::RitmoDePintado()
    : reloj_([] {
          using namespace std::chrono;
          return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
      }) {}

bool RitmoDePintado::Toca(int64_t& ultimo) const {
    const int64_t intervalo = reloj_() / kIntervaloMs;
    if (intervalo == ultimo) return false;
    ultimo = intervalo;
    return true;
}

} // namespace orva
