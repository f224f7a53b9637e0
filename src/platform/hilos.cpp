#include "platform/hilos.h"

#include <algorithm>
#include <cerrno>
#include <sched.h>

namespace orva {

unsigned ProcesadoresDisponibles() {
    // A mask wider than the fixed set (machines of over 1024 processors) needs a larger one.
    for (int procesadores = CPU_SETSIZE; procesadores <= (1 << 16); procesadores *= 2) {
        cpu_set_t* mascara = CPU_ALLOC(procesadores);
        if (!mascara) break;
        const size_t tam = CPU_ALLOC_SIZE(procesadores);
        const bool leida = ::sched_getaffinity(0, tam, mascara) == 0;
        const int error = errno;
        const int n = leida ? CPU_COUNT_S(tam, mascara) : 0;
        CPU_FREE(mascara);
        if (leida) return static_cast<unsigned>(std::max(n, 1));
        if (error != EINVAL) break;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace orva
