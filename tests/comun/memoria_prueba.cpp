/*
 * Replaces the ordinary and nothrow forms of global new and delete with malloc and free, keeping
 * atomic counts of live, peak and total memory. The functions at the end read those counts,
 * restart the peak, or arm a single failure after a number of bytes.
 */
#include "comun/memoria_prueba.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Negative means that no failure is armed.
std::atomic<long long> gBytesHastaFalla{-1};
std::atomic<size_t> gVivo{0}, gPico{0}, gReservas{0}, gBytes{0};

void* Reserva(std::size_t n) {
    // Armed with 100, a request of 60 leaves 40; the next one of 60 finds only 40 and throws.
    // Disarming then lets later allocations, such as those made while handling the exception,
    // succeed.
    if (gBytesHastaFalla.load(std::memory_order_relaxed) >= 0 &&
        gBytesHastaFalla.fetch_sub(static_cast<long long>(n)) < static_cast<long long>(n)) {
        gBytesHastaFalla = -1;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    gReservas.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(n, std::memory_order_relaxed);
    // Live memory counts the block's usable size, not n, because Libera can ask for the same
    // figure again when it subtracts.
    const size_t vivo = gVivo.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    // A failed exchange reloads pico, so the loop ends once this thread's value is stored or a
    // higher peak stands.
    for (size_t pico = gPico.load(std::memory_order_relaxed);
         vivo > pico && !gPico.compare_exchange_weak(pico, vivo, std::memory_order_relaxed);) {
    }
    return p;
}

void Libera(void* p) noexcept {
    if (!p) return;
    gVivo.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

void* operator new(std::size_t n) { return Reserva(n); }
void* operator new[](std::size_t n) { return Reserva(n); }
// The forms that answer null instead of throwing (std::stable_sort takes its
// buffer so) are counted too, and their blocks freed as the others: the
// sanitizer's own would be freed here, which it takes for a mismatch.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Reserva(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Libera(p); }
void operator delete[](void* p) noexcept { Libera(p); }
void operator delete(void* p, std::size_t) noexcept { Libera(p); }
void operator delete[](void* p, std::size_t) noexcept { Libera(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Libera(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Libera(p); }

namespace orva::prueba {

void FallaTrasBytes(long long bytes) { gBytesHastaFalla = bytes; }
// The peak restarts from what is live now, not from zero.
void ReiniciaPicoVivo() { gPico = gVivo.load(); }
size_t PicoVivo() { return gPico.load(); }
size_t Vivo() { return gVivo.load(); }
size_t Reservas() { return gReservas.load(); }
size_t BytesReservados() { return gBytes.load(); }

} // namespace orva::prueba
