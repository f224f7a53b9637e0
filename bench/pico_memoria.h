// The peak resident memory of a stretch of a benchmark: reset before it, read after.
#pragma once

#include <fstream>
#include <string>

namespace orva {

// The peak resident memory since the last reset, in MB.
inline double PicoMB() {
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
    return 0;
}

inline void ReiniciaPico() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace orva
