#include "platform/programas.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/archivos.h"

extern char** environ;

namespace orva {

namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor() { Cierra(); }
    void Cierra() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

bool Tubo(Descriptor& lectura, Descriptor& escritura) {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) return false;
    lectura.fd = p[0];
    escritura.fd = p[1];
    return true;
}

void EscribeTodo(int fd, const char* datos, size_t largo) {
    while (largo > 0) {
        ssize_t n = ::write(fd, datos, largo);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        datos += n;
        largo -= static_cast<size_t>(n);
    }
}

// In the child after fork: only async-signal-safe calls. Reports errno through `aviso`.
[[noreturn]] void EjecutaHijo(const Programa& p, char* const* argv, char* const* envp, int entrada, int salida,
                              int aviso, bool separa) {
    if (separa) ::setsid();
    ::signal(SIGPIPE, SIG_DFL);
    int nulo = ::open("/dev/null", O_RDWR);
    ::dup2(entrada >= 0 ? entrada : nulo, 0);
    ::dup2(salida >= 0 ? salida : nulo, 1);
    ::dup2(salida >= 0 ? salida : nulo, 2);
    if (!p.carpeta.empty() && ::chdir(p.carpeta.c_str()) != 0) {
        int e = errno;
        EscribeTodo(aviso, reinterpret_cast<const char*>(&e), sizeof e);
        ::_exit(127);
    }
    if (envp) ::execvpe(argv[0], argv, envp);
    else ::execvp(argv[0], argv);
    int e = errno;
    EscribeTodo(aviso, reinterpret_cast<const char*>(&e), sizeof e);
    ::_exit(127);
}

// Closes every descriptor from 3 on but `a` and `b`: a process that runs on
// without exec (the watcher) must not hold the caller's files, whose locks
// (flock) would outlive the caller for as long as the program runs.
void CierraHeredados(int a, int b) {
    if (a > b) std::swap(a, b);
    auto cierra = [](int desde, int hasta) {
        if (desde > hasta) return;
        if (::close_range(static_cast<unsigned>(desde), static_cast<unsigned>(hasta), 0) == 0) return;
        for (int fd = desde; fd <= std::min(hasta, 65535); ++fd) ::close(fd);
    };
    cierra(3, a - 1);
    cierra(a + 1, b - 1);
    cierra(b + 1, std::numeric_limits<int>::max());
}

// The name of an environment entry ("NAME=value" or "NAME").
std::string_view NombreDeVariable(std::string_view entrada) { return entrada.substr(0, entrada.find('=')); }

// The program's name, its arguments and, when it changes any, its environment,
// as execvpe takes them: made before the fork, where the child may not allocate.
struct LineaOrden {
    std::vector<std::string> textos;
    std::vector<char*> argv;
    std::vector<std::string> variables;
    std::vector<char*> envp;
    explicit LineaOrden(const Programa& p) : textos{p.ejecutable} {
        textos.insert(textos.end(), p.argumentos.begin(), p.argumentos.end());
        for (auto& t : textos) argv.push_back(t.data());
        argv.push_back(nullptr);
        if (p.entorno.empty()) return;
        for (char** e = environ; e && *e; ++e) {
            const std::string_view v(*e);
            const bool cambia = std::any_of(p.entorno.begin(), p.entorno.end(), [&](const std::string& c) {
                return NombreDeVariable(c) == NombreDeVariable(v);
            });
            if (!cambia) variables.emplace_back(v);
        }
        for (const std::string& c : p.entorno)
            if (c.find('=') != std::string::npos) variables.push_back(c);
        for (auto& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
    }
    char* const* Entorno() { return envp.empty() ? nullptr : envp.data(); }
};

// The notice pipe closes on a successful exec (close-on-exec) or carries errno:
// true with `e` set when it carried one.
bool LeeAviso(int fd, int& e) {
    ssize_t n;
    do n = ::read(fd, &e, sizeof e);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof e);
}

} // namespace

int LanzaVigilado(const Programa& p, std::string& error) {
    error.clear();
    if (p.ejecutable.empty()) {
        error = "no se indicó el programa";
        return -1;
    }
    // Nobody may be killed by writing to a pipe whose reader is gone.
    ::signal(SIGPIPE, SIG_IGN);
    LineaOrden orden(p);

    Descriptor avisoL, avisoE, estadoL, estadoE;
    if (!Tubo(avisoL, avisoE) || !Tubo(estadoL, estadoE)) {
        error = CategoriaSistema().message(errno);
        return -1;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        error = CategoriaSistema().message(errno);
        return -1;
    }
    if (pid == 0) {
        // This child leaves at once; its own child, the watcher, belongs to nobody.
        pid_t vigia = ::fork();
        if (vigia != 0) {
            if (vigia < 0) {
                int e = errno;
                EscribeTodo(avisoE.fd, reinterpret_cast<const char*>(&e), sizeof e);
            }
            ::_exit(0);
        }
        ::setsid();
        CierraHeredados(avisoE.fd, estadoE.fd);
        pid_t programa = ::fork();
        if (programa == 0) EjecutaHijo(p, orden.argv.data(), orden.Entorno(), -1, -1, avisoE.fd, false);
        if (programa < 0) {
            int e = errno;
            EscribeTodo(avisoE.fd, reinterpret_cast<const char*>(&e), sizeof e);
            ::_exit(0);
        }
        ::close(avisoE.fd);
        int st = 0;
        while (::waitpid(programa, &st, 0) < 0 && errno == EINTR) {}
        int codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        EscribeTodo(estadoE.fd, reinterpret_cast<const char*>(&codigo), sizeof codigo);
        ::_exit(0);
    }
    avisoE.Cierra();
    estadoE.Cierra();
    int st;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    int e = 0;
    if (LeeAviso(avisoL.fd, e)) {
        error = CategoriaSistema().message(e);
        return -1;
    }
    const int fd = estadoL.fd;
    estadoL.fd = -1;
    return fd;
}

std::vector<std::string> EntornoConNumerosC() {
    std::vector<std::string> cambios;
    // LC_ALL would set the numbers too: each of its other categories takes its
    // value instead, which keeps what it gave them.
    const char* todo = std::getenv("LC_ALL");
    if (todo && *todo) {
        cambios.emplace_back("LC_ALL");
        for (const char* c : {"LC_CTYPE", "LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_TIME", "LC_PAPER", "LC_NAME",
                              "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
            cambios.push_back(std::string(c) + "=" + todo);
    }
    cambios.emplace_back("LC_NUMERIC=C");
    return cambios;
}

Programa AbridorDelEscritorio(const fs::path& archivo) {
    std::error_code ec;
    fs::path absoluta = fs::absolute(archivo, ec);
    return {"xdg-open", {(ec ? archivo : absoluta).native()}, {}, {}};
}

bool EsEjecutable(const fs::path& ruta) {
    struct stat st;
    if (::stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::access(ruta.c_str(), X_OK) == 0;
}

ResultadoPrograma EjecutaPrograma(const Programa& p, bool espera) {
    ResultadoPrograma r;
    if (p.ejecutable.empty()) {
        r.error = "no se indicó el programa";
        return r;
    }
    // A program that stops reading its input must not kill us.
    ::signal(SIGPIPE, SIG_IGN);
    LineaOrden orden(p);

    Descriptor avisoL, avisoE, salL, salE, entL, entE;
    // A detached program gets a pipe on its input only when it has something to read.
    const bool conEntrada = espera || !p.entrada.empty();
    if (!Tubo(avisoL, avisoE) || (espera && !Tubo(salL, salE)) || (conEntrada && !Tubo(entL, entE))) {
        r.error = CategoriaSistema().message(errno);
        return r;
    }

    pid_t pid = ::fork();
    if (pid < 0) {
        r.error = CategoriaSistema().message(errno);
        return r;
    }
    if (pid == 0) {
        if (espera) {
            EjecutaHijo(p, orden.argv.data(), orden.Entorno(), entL.fd, salE.fd, avisoE.fd, false);
        }
        // Detached: a grandchild runs the program, so nobody has to reap it.
        pid_t nieto = ::fork();
        if (nieto < 0) {
            int e = errno;
            EscribeTodo(avisoE.fd, reinterpret_cast<const char*>(&e), sizeof e);
            ::_exit(127);
        }
        if (nieto == 0) EjecutaHijo(p, orden.argv.data(), orden.Entorno(), entL.fd, -1, avisoE.fd, true);
        ::_exit(0);
    }

    avisoE.Cierra();
    salE.Cierra();
    entL.Cierra();
    if (entE.fd >= 0) ::fcntl(entE.fd, F_SETFL, ::fcntl(entE.fd, F_GETFL) | O_NONBLOCK);

    int e = 0;
    const bool fallo = LeeAviso(avisoL.fd, e);

    if (!espera) {
        int st;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
        if (fallo) {
            r.error = CategoriaSistema().message(e);
            return r;
        }
        // What fits in the pipe is given at once and the pipe closed, so that the
        // program sees the end of its input; we never wait for it to read.
        size_t enviado = 0;
        while (entE.fd >= 0 && enviado < p.entrada.size()) {
            ssize_t w = ::write(entE.fd, p.entrada.data() + enviado, p.entrada.size() - enviado);
            if (w > 0) enviado += static_cast<size_t>(w);
            else if (w < 0 && errno == EINTR) continue;
            else break;
        }
        if (enviado < p.entrada.size()) r.error = "no se pudo entregar su entrada completa";
        return r;
    }

    // Feed its input and gather its output without either side blocking the other.
    size_t enviado = 0;
    if (fallo || p.entrada.empty()) entE.Cierra();
    char buf[65536];
    while (salL.fd >= 0) {
        pollfd fds[2] = {{salL.fd, POLLIN, 0}, {entE.fd, POLLOUT, 0}};
        int nf = entE.fd >= 0 ? 2 : 1;
        if (::poll(fds, static_cast<nfds_t>(nf), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (nf == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t w = ::write(entE.fd, p.entrada.data() + enviado, p.entrada.size() - enviado);
            if (w > 0) enviado += static_cast<size_t>(w);
            if (w < 0 && errno != EINTR && errno != EAGAIN) entE.Cierra();
            else if (enviado == p.entrada.size()) entE.Cierra();
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t m = ::read(salL.fd, buf, sizeof buf);
            if (m > 0) r.salida.append(buf, static_cast<size_t>(m));
            else if (m == 0 || errno != EINTR) salL.Cierra();
        }
    }
    entE.Cierra();
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    if (fallo) {
        r.error = CategoriaSistema().message(e);
        return r;
    }
    r.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

} // namespace orva
