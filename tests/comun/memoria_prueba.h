// What the test program allocates through operator new, for the tests of what
// a use of a workbook keeps: a program that includes a test of this header gets
// the program's operator new replaced by one that counts the bytes held (the
// peak among them since the count was reset) and the blocks given, and that can fail once, at the
// allocation that passes a mark (memory run out where the system would run
// out of it). Allocations of C libraries (malloc) are not counted.
#pragma once

#include <cstddef>

namespace orva::prueba {

// The allocation that passes `bytes` more from now fails once with std::bad_alloc (negative: never).
void FallaTrasBytes(long long bytes);
// The peak of the bytes held starts again from what is held now.
void ReiniciaPicoVivo();
// The most bytes held at once since ReiniciaPicoVivo, and those held now.
size_t PicoVivo();
size_t Vivo();
// How many blocks operator new has given since the program began, and how many bytes in all.
size_t Reservas();
size_t BytesReservados();

} // namespace orva::prueba
