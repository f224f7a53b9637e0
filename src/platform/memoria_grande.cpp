#include "platform/memoria_grande.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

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

Tramo& TramoActual() {
    static Tramo* t = new Tramo;   // lives to the end, for blocks given back at exit
    return *t;
}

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

} // namespace orva
