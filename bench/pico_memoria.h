// The peak resident memory of a stretch of a benchmark, measured in a process
// of its own. A process's peak can only be lowered to what it holds at the
// time (clear_refs), so a stretch measured after others inherits what they
// left resident; a forked child holds its parent's pages as well. Here the
// program runs itself again (fork, then exec: a new address space, whose peak
// is the stretch's own) with arguments that its main hands to the stretch; the
// child writes its peak on standard output, and the parent takes it with the
// child's processor time (user and system) from the wait, which a loaded
// machine does not stretch as it stretches the wall clock.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The peak resident memory of this process so far, in MB.
inline double PicoMB() {
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
    return 0;
}

// Lowers the peak to what the process holds now: a stretch measured after it
// still counts what the process held before (use MideEnProcesoPropio).
inline void ReiniciaPico() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The first argument that makes the program a measured child.
inline constexpr std::string_view kBanderaMedida = "--medida-en-proceso-propio";

// What a child measured: its peak and processor time, or how it failed.
struct MedidaProceso {
    bool bien = false;
    double picoMB = 0;
    double cpuS = 0;
    std::string como;   // when not `bien`
    // What the child said after its peak (InformaPico's `dicho`), and the
    // largest peak of the processes it waited for (a reader's own child).
    std::string dicho;
    double picoHijosMB = 0;
};

// Runs this program again with kBanderaMedida and `argumentos` and waits for it.
inline MedidaProceso MideEnProcesoPropio(const std::vector<std::string>& argumentos) {
    MedidaProceso m;
    std::vector<std::string> todos{"/proc/self/exe", std::string(kBanderaMedida)};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    int tubo[2];
    if (pipe(tubo) != 0) {
        m.como = "sin tubo";
        return m;
    }
    const pid_t hijo = fork();
    if (hijo == 0) {
        close(tubo[0]);
        if (dup2(tubo[1], STDOUT_FILENO) < 0) _exit(120);
        close(tubo[1]);
        execv(argv[0], argv.data());
        _exit(121);
    }
    close(tubo[1]);
    std::string salida;
    char b[256];
    for (ssize_t n; hijo > 0 && (n = read(tubo[0], b, sizeof b)) > 0;) salida.append(b, static_cast<size_t>(n));
    close(tubo[0]);
    if (hijo < 0) {
        m.como = "sin proceso";
        return m;
    }
    int estado = 0;
    rusage uso{};
    if (wait4(hijo, &estado, 0, &uso) != hijo) {
        m.como = "sin espera";
        return m;
    }
    m.cpuS = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
             static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || salida.empty()) {
        m.como = WIFSIGNALED(estado) ? "señal " + std::to_string(WTERMSIG(estado))
                                     : "código " + std::to_string(WEXITSTATUS(estado)) + (salida.empty() ? "" : ": " + salida);
        return m;
    }
    m.picoMB = std::stod(salida);
    if (const size_t linea = salida.find('\n'); linea != std::string::npos) {
        const size_t otra = salida.find('\n', linea + 1);
        m.picoHijosMB = std::stod(salida.substr(linea + 1));
        if (otra != std::string::npos) m.dicho = salida.substr(otra + 1);
    }
    m.bien = true;
    return m;
}

// In the child, once its stretch ran: its peak on standard output (with
// `dicho`, the peak of the processes it waited for and then what it says);
// the exit code.
inline int InformaPico(bool bien, const std::string* dicho = nullptr) {
    if (!bien) return 1;
    std::string mb = std::to_string(PicoMB());
    if (dicho) {
        rusage hijos{};
        getrusage(RUSAGE_CHILDREN, &hijos);
        mb += "\n" + std::to_string(static_cast<double>(hijos.ru_maxrss) / 1024.0) + "\n" + *dicho;
    }
    return write(STDOUT_FILENO, mb.data(), mb.size()) == static_cast<ssize_t>(mb.size()) ? 0 : 3;
}

} // namespace orva
