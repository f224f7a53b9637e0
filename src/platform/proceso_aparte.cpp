/*
 * Forks a child that sends bytes through a pipe, hands each chunk to a callback in the parent,
 * then turns the child's wait status into a result. Reading comes before waiting, since a child
 * blocked on a full pipe would never exit. The write helper suits work whose data may exceed one
 * write.
 */
#include "platform/proceso_aparte.h"

#include <csignal>
#include <cerrno>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orva {

bool EscribeEnDescriptor(int fd, std::string_view datos) {
    for (size_t hecho = 0; hecho < datos.size();) {
        const ssize_t n = ::write(fd, datos.data() + hecho, datos.size() - hecho);
        if (n < 0 && errno == EINTR) continue;
        // A zero return counts as failure too, so the loop cannot spin; bytes already written stay
        // written.
        if (n <= 0) return false;
        hecho += static_cast<size_t>(n);
    }
    return true;
}

FinProcesoAparte EnProcesoAparte(const std::function<void()>& prepara, const std::function<void(int fd)>& trabajo,
                                 const std::function<bool(std::string_view)>& lee) {
    FinProcesoAparte fin;
    // A child that dies while we still write nothing to it must not kill us; nor
    // one whose reader stopped.
    ::signal(SIGPIPE, SIG_IGN);
    int tubo[2];
    if (::pipe(tubo) != 0) {
        fin.como = "no se pudo crear un tubo";
        return fin;
    }
    const pid_t hijo = ::fork();
    if (hijo < 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        fin.como = "no se pudo crear un proceso";
        return fin;
    }
    if (hijo == 0) {
        ::close(tubo[0]);
        const rlimit sinNucleo{0, 0};
        ::setrlimit(RLIMIT_CORE, &sinNucleo);
        int codigo = 0;
        try {
            if (prepara) prepara();
            trabajo(tubo[1]);
        } catch (...) {
            // Also reached when `prepara` throws; uncaught, the exception would unwind into the
            // child's copy of the caller.
            codigo = 2;
        }
        ::close(tubo[1]);
        ::_exit(codigo);
    }
    ::close(tubo[1]);
    char b[1 << 16];
    for (;;) {
        const ssize_t n = ::read(tubo[0], b, sizeof b);
        if (n < 0 && errno == EINTR) continue;
        // Zero arrives only once every write end is closed, hence the parent's own close before
        // this loop.
        if (n <= 0) break;
        if (!lee(std::string_view(b, static_cast<size_t>(n)))) {
            fin.cortado = true;
            ::kill(hijo, SIGKILL);
            break;
        }
    }
    ::close(tubo[0]);
    int estado = 0;
    while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {}
    // Tested before the status, so a stopped child leaves `como` empty instead of "señal 9".
    if (fin.cortado) return fin;
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0) {
        fin.termino = true;
        return fin;
    }
    fin.como = WIFSIGNALED(estado) ? "señal " + std::to_string(WTERMSIG(estado))
                                   : "código " + std::to_string(WEXITSTATUS(estado));
    return fin;
}

} // namespace orva
