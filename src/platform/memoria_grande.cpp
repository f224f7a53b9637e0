#include "platform/memoria_grande.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>

namespace orva {

namespace {

constexpr std::size_t kPagina = 4096;
constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;
constexpr std::size_t kMapeada = std::size_t{256} << 10;   // smaller blocks come from the heap
constexpr std::size_t kTramo = std::size_t{32} << 20;      // the stretch that blocks are cut from, one after another

std::size_t Redondea(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

// `largo` bytes (whole pages) of fresh memory on a 2 MiB boundary, with huge
// pages asked for; what the reservation holds around it goes back at once.
char* MapeaAlineado(std::size_t largo) {
    const std::size_t reserva = largo + kPaginaGrande;
    if (reserva < largo) throw std::bad_alloc();
    void* r = ::mmap(nullptr, reserva, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (r == MAP_FAILED) throw std::bad_alloc();
    const auto inicio = reinterpret_cast<std::uintptr_t>(r);
    const std::uintptr_t alineado = Redondea(inicio, kPaginaGrande);
    if (alineado > inicio) ::munmap(r, alineado - inicio);
    const std::uintptr_t fin = alineado + largo;
    if (inicio + reserva > fin) ::munmap(reinterpret_cast<void*>(fin), inicio + reserva - fin);
    auto* p = reinterpret_cast<char*>(alineado);
#ifdef MADV_HUGEPAGE
    ::madvise(p, largo, MADV_HUGEPAGE);
#endif
    return p;
}

// Blocks are cut one after another from a stretch, so that the masks of an
// axis, made one after another, share huge pages; a block given back is
// unmapped and its room is never cut again (so every block comes zeroed).
struct Tramo {
    std::mutex cerrojo;
    char* libre = nullptr;
    char* fin = nullptr;

    void* Corta(std::size_t largo) {
        std::lock_guard<std::mutex> l(cerrojo);
        if (static_cast<std::size_t>(fin - libre) < largo) {
            char* nuevo = MapeaAlineado(kTramo);
            if (libre != fin) ::munmap(libre, static_cast<std::size_t>(fin - libre));
            libre = nuevo;
            fin = nuevo + kTramo;
        }
        void* p = libre;
        libre += largo;
        return p;
    }
};

// Usable from the first block on and never destroyed: blocks are given back at exit too.
constinit Tramo gTramoActual;
static_assert(std::is_trivially_destructible_v<Tramo>);
Tramo& TramoActual() { return gTramoActual; }

// The blocks of the program's own operator new that have a mapping of their
// own, each with its length: few are held at once (each is megabytes long).
class BloquesMapeados {
public:
    // False where there is no room left to note it (kMaximos blocks of
    // megabytes held at once): it is then not to be used.
    bool Anota(void* p, std::size_t largo) {
        std::lock_guard<std::mutex> l(cerrojo_);
        for (Bloque& b : bloques_)
            if (!b.p) {
                b = {p, largo};
                return true;
            }
        return false;
    }
    // The length of `p` where it is one of them, which is forgotten; else 0.
    std::size_t Quita(void* p) {
        std::lock_guard<std::mutex> l(cerrojo_);
        for (Bloque& b : bloques_)
            if (b.p == p) {
                b.p = nullptr;
                return b.largo;
            }
        return 0;
    }

    void Cierra() { cerrojo_.lock(); }
    void Abre() { cerrojo_.unlock(); }

private:
    static constexpr std::size_t kMaximos = 4096;
    struct Bloque {
        void* p;
        std::size_t largo;
    };
    std::mutex cerrojo_;
    Bloque bloques_[kMaximos] = {};
};

// Usable from the first allocation on, before any initializer of the program
// runs, and never destroyed: blocks are deleted at exit too.
constinit BloquesMapeados gBloquesMapeados;
static_assert(std::is_trivially_destructible_v<BloquesMapeados>);
BloquesMapeados& Mapeados() { return gBloquesMapeados; }

// A child process (fork) takes the stretch and the list unlocked, as it takes
// the heap's own locks: another thread may hold one at the fork, and the child
// allocates.
void CierraAntesDeBifurcar() {
    TramoActual().cerrojo.lock();
    Mapeados().Cierra();
}
void AbreTrasBifurcar() {
    Mapeados().Abre();
    TramoActual().cerrojo.unlock();
}

// How many ConPaginasGrandes live in the thread.
constinit thread_local int gConPaginasGrandes = 0;

[[maybe_unused]] const int gMemoriaEnHijos = ::pthread_atfork(CierraAntesDeBifurcar, AbreTrasBifurcar, AbreTrasBifurcar);

} // namespace

void* TomaMemoriaGrande(std::size_t bytes) {
    if (bytes < kMapeada) {
        void* p = ::operator new(bytes == 0 ? 1 : bytes);
        std::memset(p, 0, bytes);
        return p;
    }
    const std::size_t largo = Redondea(bytes, kPagina);
    if (largo < bytes) throw std::bad_alloc();
    if (largo > kTramo / 4) return MapeaAlineado(largo);
    return TramoActual().Corta(largo);
}

void DevuelveMemoriaGrande(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes < kMapeada) {
        ::operator delete(p);
        return;
    }
    ::munmap(p, Redondea(bytes, kPagina));
}

void* ReservaDelPrograma(std::size_t bytes) {
    if (bytes >= kPaginaGrande && gConPaginasGrandes > 0) {
        const std::size_t largo = Redondea(bytes, kPagina);
        if (largo >= bytes) {
            try {
                void* p = MapeaAlineado(largo);
                if (Mapeados().Anota(p, largo)) return p;
                ::munmap(p, largo);
            } catch (const std::bad_alloc&) {
                // Left to the heap, as any other.
            }
        }
    }
    for (;;) {
        if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
        const std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

ConPaginasGrandes::ConPaginasGrandes() { ++gConPaginasGrandes; }
ConPaginasGrandes::~ConPaginasGrandes() { --gConPaginasGrandes; }

void LiberaDelPrograma(void* p) noexcept {
    if (!p) return;
    // A mapping of its own begins on a 2 MiB boundary.
    if (reinterpret_cast<std::uintptr_t>(p) % kPaginaGrande == 0)
        if (const std::size_t largo = Mapeados().Quita(p)) {
            ::munmap(p, largo);
            return;
        }
    std::free(p);
}

} // namespace orva

// The sanitizers bring their own operator new, and keep it; so does a program
// that defines its own (the tests that count what is allocated): these are weak.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define ORVA_DEBIL __attribute__((weak))
ORVA_DEBIL void* operator new(std::size_t bytes) { return orva::ReservaDelPrograma(bytes); }
ORVA_DEBIL void* operator new[](std::size_t bytes) { return orva::ReservaDelPrograma(bytes); }
ORVA_DEBIL void operator delete(void* p) noexcept { orva::LiberaDelPrograma(p); }
ORVA_DEBIL void operator delete[](void* p) noexcept { orva::LiberaDelPrograma(p); }
ORVA_DEBIL void operator delete(void* p, std::size_t) noexcept { orva::LiberaDelPrograma(p); }
ORVA_DEBIL void operator delete[](void* p, std::size_t) noexcept { orva::LiberaDelPrograma(p); }
#undef ORVA_DEBIL
#endif
