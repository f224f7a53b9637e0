// While it lives, nothing the core would show reaches the user: for the
// routines that only try something (a structure compiled to know whether it
// loads) and must touch no window.
#pragma once

#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"

namespace orva {

class SinInteraccion {
public:
    explicit SinInteraccion(Sesion& s) : s_(s), antes_(s.UI) { s.UI = &muda_; }
    ~SinInteraccion() { s_.UI = antes_; }
    SinInteraccion(const SinInteraccion&) = delete;
    SinInteraccion& operator=(const SinInteraccion&) = delete;

private:
    Sesion& s_;
    Interaccion* antes_;
    InteraccionGuion muda_;
};

} // namespace orva
