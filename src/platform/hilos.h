// The engine's own threads (the count of a large table, the read-ahead of a
// pass): how many the process may run at once, and starting them so that a
// thread that cannot be started leaves fewer threads, never the end of the program.
#pragma once

#include <cstddef>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fallas.h"

namespace orva {

// The processors this process may run on: its CPU mask, which taskset, cpusets
// and containers narrow (the machine's count ignores it). At least 1.
unsigned ProcesadoresDisponibles();

// Starts threads running tarea(0), tarea(1) ... tarea(n - 1) into `hilos`, in
// order, up to the first that cannot be started (no memory, no threads left):
// the work of the others falls to the caller. Returns how many were started.
template <class Tarea>
size_t ArrancaHilos(std::vector<std::thread>& hilos, size_t n, const Tarea& tarea) {
    size_t i = 0;
    try {
        hilos.reserve(hilos.size() + n);
        for (; i < n; ++i) {
            ArranqueHilo();
            hilos.emplace_back(tarea, i);
        }
    } catch (...) {
        // std::system_error or std::bad_alloc: those started go on.
    }
    return i;
}

} // namespace orva
