// Work run in a child process of its own (forked, not a new program): a fault
// of a library it calls (a segmentation fault, an abort, memory run out) ends
// the child, and the caller is told how it ended instead of ending with it.
// The child writes what it has for the caller into a pipe, which the caller
// reads as it comes: nothing the child holds reaches the caller's memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orva {

// What became of the child.
struct FinProcesoAparte {
    bool termino = false;   // it ended by itself, with code 0
    std::string como;       // else how it ended ("señal 11", "código 3")
    bool cortado = false;   // the caller stopped reading: the child was ended
};

// Runs `prepara` and then `trabajo` in a child; `trabajo` writes to the file
// descriptor it is given. `lee` receives the bytes as they come and returns
// false to stop (the child is then ended). The child leaves with _exit (no
// handler of the caller's runs in it), dumps no core, and an exception that
// leaves `trabajo` ends it with code 2.
FinProcesoAparte EnProcesoAparte(const std::function<void()>& prepara, const std::function<void(int fd)>& trabajo,
                                 const std::function<bool(std::string_view)>& lee);

// Writes all of `datos` to `fd`, across short writes; false when it cannot.
bool EscribeEnDescriptor(int fd, std::string_view datos);

} // namespace orva
