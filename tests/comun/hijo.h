// A function run in a forked child, so that a fault of it (a signal, an address
// space run out, a processor limit) ends the child and not the caller.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

namespace orva::prueba {

struct SalidaHijo {
    bool respondio = false;
    std::string texto;  // what `f` returned
    std::string como;   // how the child ended when it did not answer
};

// `prepara` runs first in the child (limits, counters reset), then `f`.
inline SalidaHijo EnHijo(const std::function<void()>& prepara, const std::function<std::string()>& f) {
    SalidaHijo r;
    int tubo[2];
    if (pipe(tubo) != 0) {
        r.como = "sin tubo";
        return r;
    }
    const pid_t hijo = fork();
    if (hijo == 0) {
        close(tubo[0]);
        prepara();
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
        for (size_t hecho = 0; hecho < dicho.size();) {
            const ssize_t n = write(tubo[1], dicho.data() + hecho, dicho.size() - hecho);
            if (n <= 0) break;
            hecho += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(tubo[1]);
    std::string salida;
    char b[4096];
    for (ssize_t n; (n = read(tubo[0], b, sizeof b)) > 0;) salida.append(b, static_cast<size_t>(n));
    close(tubo[0]);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    r.respondio = !salida.empty() && salida[0] == '=';
    if (r.respondio) r.texto = salida.substr(1);
    else if (!salida.empty()) r.como = salida.substr(1);
    else
        r.como = WIFSIGNALED(estado) ? "señal " + std::to_string(WTERMSIG(estado))
                                     : "código " + std::to_string(WEXITSTATUS(estado));
    return r;
}

} // namespace orva::prueba
