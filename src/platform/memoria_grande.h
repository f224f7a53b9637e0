// Memory for the large per-case arrays (case masks, weights): a table over
// millions of cases touches tens of megabytes of fresh memory, and faulting it
// in one 4 KiB page at a time costs more than the count itself. Blocks from
// 256 KiB up are cut one after another from stretches on 2 MiB boundaries with
// transparent huge pages asked for (the largest get a stretch of their own) and
// are unmapped when given back; smaller blocks come from the usual heap. Every
// block comes zeroed.
//
// The same file gives the whole program its operator new and delete: in a
// thread where a ConPaginasGrandes lives (the F1 of the Tablas box, whose
// preprocessor and navigation fill lists and texts of tens of megabytes for a
// text that writes a million statements), a block of 2 MiB or more gets a
// mapping of its own on a 2 MiB boundary, with huge pages asked for, unmapped
// when deleted; the rest, and every block elsewhere, come from the heap (a
// huge page is resident whole once touched: a reader that reserves much and
// fills little would hold more).
#pragma once

#include <cstddef>

namespace orva {

// A zeroed block of `bytes` (throws std::bad_alloc when there is none).
void* TomaMemoriaGrande(std::size_t bytes);
// Gives back a block from TomaMemoriaGrande with the same size.
void DevuelveMemoriaGrande(void* p, std::size_t bytes) noexcept;

// The program's operator new and delete (defined with them): a block of 2 MiB
// or more, where a ConPaginasGrandes lives in the thread, on a mapping of its
// own on a 2 MiB boundary; the rest from the heap. Either is given back here.
void* ReservaDelPrograma(std::size_t bytes);
void LiberaDelPrograma(void* p) noexcept;

// While one lives, the thread's blocks of 2 MiB or more come on mappings of their own.
class ConPaginasGrandes {
public:
    ConPaginasGrandes();
    ~ConPaginasGrandes();
    ConPaginasGrandes(const ConPaginasGrandes&) = delete;
    ConPaginasGrandes& operator=(const ConPaginasGrandes&) = delete;
};

// The allocator of containers that hold per-case arrays.
template <class T>
struct AsignadorGrande {
    using value_type = T;
    AsignadorGrande() = default;
    template <class U>
    AsignadorGrande(const AsignadorGrande<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TomaMemoriaGrande(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { DevuelveMemoriaGrande(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const AsignadorGrande<U>&) const noexcept {
        return true;
    }
};

} // namespace orva
