// A function run in a forked child, so that a fault of it (a signal, an address
// space run out, a processor limit) ends the child and not the caller: the
// program's own routine for work run apart (platform/proceso_aparte.h).
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/proceso_aparte.h"

namespace orva::prueba {

struct SalidaHijo {
    bool respondio = false;
    std::string texto;  // what `f` returned
    std::string como;   // how the child ended when it did not answer
};

// `prepara` runs first in the child (limits, counters reset), then `f`.
inline SalidaHijo EnHijo(const std::function<void()>& prepara, const std::function<std::string()>& f) {
    SalidaHijo r;
    std::string salida;
    const FinProcesoAparte fin = EnProcesoAparte(
        prepara,
        [&](int fd) {
            // An exception ends the child as a signal would: it must not go on
            // with the caller's work (a test framework would run the next test in it).
            std::string dicho;
            try {
                dicho = "=" + f();
            } catch (const std::exception& e) {
                dicho = std::string("!excepción ") + e.what();
            } catch (...) {
                dicho = "!excepción";
            }
            EscribeEnDescriptor(fd, dicho);
        },
        [&](std::string_view t) {
            salida += t;
            return true;
        });
    r.respondio = !salida.empty() && salida[0] == '=';
    if (r.respondio) r.texto = salida.substr(1);
    else if (!salida.empty()) r.como = salida.substr(1);
    else r.como = fin.como;
    return r;
}

} // namespace orva::prueba
