// A small mutation driver: no coverage feedback, only the sanitizers. Seeds run
// first, then `-n` mutants (bit flips, byte changes, inserts, deletions, copies,
// splices with other seeds, numbers at the edges of the types), drawn from a fixed
// seed so that a run repeats. The input that fails (sanitizer report, crash,
// timeout, memory past the limit) is written to fallo-<fuzzer> in the folder the
// driver started in, to be replayed by giving it as an argument. The run's own
// folder is made there too (CTest starts the fuzzers in the build folder), on the
// disk, never in memory: it goes however the run ends (at the end, on a report, on
// any signal that can be caught), and what a kill leaves, which no handler sees,
// goes with the build folder.
#include "driver.h"

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// The sanitizers' defaults for every run, CTest or by hand.
extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=2048:max_allocation_size_mb=1024:allocator_may_return_null=0";
}
// UBSan does not call the death callback: it aborts, and the SIGABRT handler saves the input.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1:abort_on_error=1"; }

namespace {

// Never destroyed: LeakSanitizer reports after the static destructors have run,
// and its death callback still needs the failing input and where it goes.
fs::path& carpeta = *new fs::path;                 // the run's fresh folder
std::string& archivoFallo = *new std::string;      // where the failing input goes
std::string& actual = *new std::string;            // the input being run

void GuardaActual() {
    int fd = ::open(archivoFallo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::write(fd, actual.data(), actual.size()) < 0) {}
    ::close(fd);
    const char aviso[] = "\n*** entrada que falla guardada en ";
    if (::write(2, aviso, sizeof aviso - 1) < 0 || ::write(2, archivoFallo.c_str(), archivoFallo.size()) < 0 ||
        ::write(2, "\n", 1) < 0) {}
}

// Removes the run's folder and what it holds with system calls alone: it runs in
// signal handlers and in the sanitizers' death callback, where the heap may be
// broken. Directories are read with one static buffer, so a folder that holds
// folders is gone into and its parent read again once it is empty; the count of
// steps ends it whatever it cannot remove.
void BorraCarpeta() {
    alignas(8) static char lectura[4096];
    constexpr int kProfundidad = 16;
    int abiertas[kProfundidad];
    int nivel = 0;
    abiertas[0] = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (abiertas[0] < 0) return;
    for (int paso = 0; paso < 10000; ++paso) {
        const int fd = abiertas[nivel];
        ::lseek(fd, 0, SEEK_SET);
        bool baja = false;
        for (ssize_t n; !baja && (n = ::getdents64(fd, lectura, sizeof lectura)) > 0;) {
            for (ssize_t o = 0; o < n && !baja;) {
                const auto* e = reinterpret_cast<const dirent64*>(lectura + o);
                o += e->d_reclen;
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
                if (::unlinkat(fd, e->d_name, 0) == 0 || ::unlinkat(fd, e->d_name, AT_REMOVEDIR) == 0) continue;
                const int dentro = nivel + 1 < kProfundidad
                                       ? ::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                       : -1;
                if (dentro >= 0) {
                    abiertas[++nivel] = dentro;
                    baja = true;
                }
            }
        }
        if (baja) continue;
        ::close(fd);
        if (nivel == 0) break;
        --nivel;
    }
    ::rmdir(carpeta.c_str());
}

// A sanitizer's report (or LeakSanitizer's, after main).
void AlMorir() {
    GuardaActual();
    BorraCarpeta();
}

void AlTiempoAgotado(int) {
    const char aviso[] = "\n*** tiempo agotado en una entrada";
    if (::write(2, aviso, sizeof aviso - 1) < 0) {}
    AlMorir();
    ::_exit(3);
}

// The input's fault: abort() (UBSan's reports, the fuzzers' own checks, failed
// assertions), a trap, a crash that no sanitizer took.
void AlFallar(int senal) {
    AlMorir();
    std::signal(senal, SIG_DFL);
    std::raise(senal);   // delivered, by default, once the handler returns
}

// Interrupted by hand or ended by another program: no input is at fault.
void AlTerminar(int senal) {
    BorraCarpeta();
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

// A child process of a reader (an .xls is read in one) is neither the input's
// fault nor the run's: it keeps none of the run's handlers (which would save
// the input and remove the run's folder), and its end is its reader's to tell.
void EnHijo() {
    __sanitizer_set_death_callback(nullptr);
    for (int s = 1; s <= SIGRTMAX; ++s)
        if (s != SIGKILL && s != SIGSTOP) std::signal(s, SIG_DFL);
}

// Every signal that would end the process gets a handler, but those it ignores
// (nohup's SIGHUP) and those a sanitizer took to report on (SIGSEGV, SIGBUS,
// SIGFPE), whose report ends in AlMorir. One handler at a time: they share the
// removal of the folder.
void InstalaSenales() {
    struct sigaction propia {};
    sigfillset(&propia.sa_mask);
    for (int s = 1; s <= SIGRTMAX; ++s) {
        switch (s) {
        case SIGKILL: case SIGSTOP:                                // cannot be caught
        case SIGCHLD: case SIGCONT: case SIGURG: case SIGWINCH:    // end nothing
        case SIGTSTP: case SIGTTIN: case SIGTTOU:                  // stop, to go on later
            continue;
        }
        struct sigaction antes {};
        if (::sigaction(s, nullptr, &antes) != 0 || (antes.sa_flags & SA_SIGINFO) || antes.sa_handler != SIG_DFL)
            continue;   // the C library's own (glibc's first real-time two), a sanitizer's, an ignored one
        const bool falla = s == SIGABRT || s == SIGILL || s == SIGTRAP || s == SIGSYS || s == SIGSEGV ||
                           s == SIGBUS || s == SIGFPE;
        propia.sa_handler = s == SIGALRM ? AlTiempoAgotado : falla ? AlFallar : AlTerminar;
        ::sigaction(s, &propia, nullptr);
    }
}

// `segundos` 0: no alarm (the CTest runs, bounded by counts alone).
void Ejecuta(const std::string& entrada, unsigned segundos) {
    actual = entrada;
    ::alarm(segundos);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(actual.data()), actual.size());
    ::alarm(0);
}

std::string Lee(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Numbers at the edges of the types the parsers convert to.
const char* const kNumeros[] = {"0", "-1", "1", "255", "256", "32767", "32768", "-32768", "65536",
                                "2147483647", "2147483648", "-2147483649", "4294967296",
                                "99999999999999999999", "1e38", "3.5e38", "-1e39", "0.5", "1e-45"};

std::string Muta(std::string x, const std::vector<std::string>& semillas, std::mt19937_64& r, size_t maximo) {
    auto al = [&](size_t n) { return n ? static_cast<size_t>(r() % n) : 0; };
    const int veces = 1 + static_cast<int>(al(6));
    for (int v = 0; v < veces; ++v) {
        const std::string& otra = semillas[al(semillas.size())];
        const size_t p = al(x.size() + 1);
        switch (al(7)) {
        case 0: if (!x.empty()) x[al(x.size())] ^= static_cast<char>(1 << al(8)); break;
        case 1:  // a byte of another seed (the language's alphabet) or any byte
            if (!x.empty()) x[al(x.size())] = al(3) && !otra.empty() ? otra[al(otra.size())] : static_cast<char>(r());
            break;
        case 2: x.insert(p, 1 + al(4), al(2) && !otra.empty() ? otra[al(otra.size())] : static_cast<char>(r())); break;
        case 3: if (p < x.size()) x.erase(p, 1 + al(16)); break;
        case 4: {  // a piece of another seed
            const size_t q = al(otra.size() + 1);
            x.insert(p, otra.substr(q, 1 + al(64)));
            break;
        }
        case 5: if (p < x.size()) x.insert(al(x.size() + 1), x.substr(p, 1 + al(64))); break;
        default: x.insert(p, kNumeros[al(std::size(kNumeros))]); break;
        }
    }
    if (x.size() > maximo) x.resize(maximo);
    return x;
}

int Uso(const char* programa) {
    std::cerr << "uso: " << programa << " -s CARPETA_SEMILLAS [-n MUTACIONES] [-r SEMILLA] [-t SEGUNDOS] [-l LARGO]\n"
              << "     (-t 0: ninguna alarma por entrada)\n"
              << "     " << programa << " ARCHIVO...   (vuelve a correr cada archivo)\n";
    return 2;
}

} // namespace

namespace orva::fuzz {
const fs::path& CarpetaFuzz() { return carpeta; }
void Falla(const char* motivo) {
    std::cerr << "\n*** " << motivo;
    std::abort();
}
void EscribeArchivo(const fs::path& ruta, const std::string& bytes) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    if (!f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) Falla("no se puede escribir el archivo");
}
} // namespace orva::fuzz

int main(int argc, char** argv) {
    fs::path semillas;
    long mutaciones = 0, largo = 8192;
    unsigned long long semilla = 1;
    unsigned segundos = 20;
    std::vector<fs::path> archivos;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        const bool conValor = a.size() == 2 && a[0] == '-' && i + 1 < argc;
        if (conValor && a == "-s") semillas = argv[++i];
        else if (conValor && a == "-n") mutaciones = std::atol(argv[++i]);
        else if (conValor && a == "-r") semilla = std::strtoull(argv[++i], nullptr, 10);
        else if (conValor && a == "-t") segundos = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (conValor && a == "-l") largo = std::atol(argv[++i]);
        else if (!a.empty() && a[0] != '-') archivos.emplace_back(a);
        else return Uso(argv[0]);
    }
    if (semillas.empty() && archivos.empty()) return Uso(argv[0]);
    for (auto& f : archivos) f = fs::absolute(f);
    if (!semillas.empty()) semillas = fs::absolute(semillas);

    const fs::path inicio = fs::current_path();
    archivoFallo = (inicio / ("fallo-" + fs::path(argv[0]).filename().string())).string();
    std::string plantilla = (inicio / "orva-fuzz-XXXXXX").string();
    if (!::mkdtemp(plantilla.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    carpeta = plantilla;
    ::setenv("TMPDIR", carpeta.c_str(), 1);
    fs::current_path(carpeta);
    __sanitizer_set_death_callback(AlMorir);
    InstalaSenales();
    ::pthread_atfork(nullptr, nullptr, EnHijo);

    for (const auto& f : archivos) {
        std::cerr << f.string() << "\n";
        Ejecuta(Lee(f), segundos);
    }
    std::vector<std::string> tabla;
    if (!semillas.empty()) {
        std::vector<fs::path> rutas;
        for (const auto& e : fs::directory_iterator(semillas))
            if (e.is_regular_file()) rutas.push_back(e.path());
        std::sort(rutas.begin(), rutas.end());   // the run must not depend on the directory order
        for (const auto& f : rutas) tabla.push_back(Lee(f));
        if (tabla.empty()) tabla.emplace_back();
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& x : tabla) Ejecuta(x, segundos);
    std::mt19937_64 r(semilla);
    std::string previa;
    for (long i = 0; i < mutaciones; ++i) {
        // One in four goes on from the previous mutant, to reach farther from the seeds.
        const std::string& base = (i && r() % 4 == 0) ? previa : tabla[r() % tabla.size()];
        previa = Muta(base, tabla, r, static_cast<size_t>(largo));
        Ejecuta(previa, segundos);
        if (mutaciones >= 10 && (i + 1) % (mutaciones / 10) == 0)
            std::cerr << (i + 1) << " mutaciones\n";
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cerr << tabla.size() << " semillas, " << mutaciones << " mutaciones, " << archivos.size()
              << " archivos: sin fallos (" << s << " s)\n";
    std::error_code ec;
    fs::current_path(inicio, ec);
    BorraCarpeta();
    return 0;
}
