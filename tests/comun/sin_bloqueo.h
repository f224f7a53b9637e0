// Runs code that must not wait on a named pipe (a FIFO standing where a file
// should be) in a child process, and releases the child should it wait all the
// same: the parent opens each pipe from the other side, which lets a blocked
// open return (and the child then reads an empty file or writes into nothing).
// The outcome is what the child returned, never how long it took: code that
// never opens a pipe gives its answer, code that waits on one is released and
// gives another (and the release is counted). A bound on the polls only keeps a
// child that waits on something else from holding the tests forever.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orva::prueba {

struct SalidaSinBloqueo {
    std::string texto;        // what the child returned ("!" and the text of an exception)
    int liberaciones = 0;     // the times a pipe had a reader or a writer waiting on it
    bool terminado = false;   // the child ended by itself
};

inline SalidaSinBloqueo CorreSinBloqueo(const std::vector<std::filesystem::path>& tuberias,
                                        const std::function<std::string()>& f) {
    SalidaSinBloqueo r;
    int tubo[2];
    if (::pipe(tubo) != 0) return r;
    std::fflush(nullptr);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        std::string dicho;
        try {
            dicho = f();
        } catch (const std::exception& e) {
            dicho = std::string("!") + e.what();
        }
        for (size_t hecho = 0; hecho < dicho.size();) {
            const ssize_t n = ::write(tubo[1], dicho.data() + hecho, dicho.size() - hecho);
            if (n <= 0) break;
            hecho += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    ::fcntl(tubo[0], F_SETFL, O_NONBLOCK);
    auto lee = [&] {
        char b[4096];
        for (ssize_t n; (n = ::read(tubo[0], b, sizeof b)) > 0;) r.texto.append(b, static_cast<size_t>(n));
    };
    int estado = 0;
    for (long vuelta = 0;; ++vuelta) {
        lee();
        if (::waitpid(hijo, &estado, WNOHANG) == hijo) {
            r.terminado = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
            break;
        }
        // Someone on the other side of a pipe: the child opened it and waits there.
        for (const auto& t : tuberias) {
            for (int modo : {O_WRONLY, O_RDONLY}) {
                const int fd = ::open(t.c_str(), modo | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                if (modo == O_WRONLY) ++r.liberaciones;
                ::close(fd);
            }
        }
        if (vuelta > 200000) {   // some 200 s of polls: the child waits on something else
            ::kill(hijo, SIGKILL);
            ::waitpid(hijo, &estado, 0);
            break;
        }
        const struct timespec pausa = {0, 1000000};
        ::nanosleep(&pausa, nullptr);
    }
    lee();
    ::close(tubo[0]);
    return r;
}

} // namespace orva::prueba
