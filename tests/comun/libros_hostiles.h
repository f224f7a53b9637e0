// The hostile workbooks of tests/fixtures/libros/hostiles.py, made for a test,
// and what a user of a workbook does with one, run in a child whose address
// space is capped: a use that takes more ends the child, not the test.
#pragma once

#include <malloc.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "comun/hijo.h"
#include "platform/programas.h"
#include "platform/rutas.h"

namespace orva::prueba {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kConTope = false;  // the sanitizer reserves far more address space than any cap
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kConTope = false;
#else
inline constexpr bool kConTope = true;
#endif
#else
inline constexpr bool kConTope = true;
#endif

// The address space the child holds before it does anything, in MB.
inline size_t EspacioDireccionesMB() {
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind("VmSize:", 0) == 0) return std::stoul(linea.substr(7)) / 1024;
    return 0;
}

// What `f` says, run in a child whose address space is capped at `mb` (with
// `sobre`, at `mb` more than what the child holds when it starts: the program's
// own libraries do not count then). "terminó: ..." when the child ended without
// an answer. With `sobre`, large blocks are taken from the system afresh, not
// from room the test process freed before the fork (which the cap would not see).
inline std::string ConTope(size_t mb, const std::function<std::string()>& f, bool sobre = false) {
    const SalidaHijo r = EnHijo(
        [mb, sobre] {
            if (!kConTope) return;
            if (sobre) {
                mallopt(M_MMAP_THRESHOLD, 128 << 10);
                malloc_trim(0);
            }
            const size_t tope = (sobre ? EspacioDireccionesMB() + mb : mb) << 20;
            const rlimit l{tope, tope};
            setrlimit(RLIMIT_AS, &l);
        },
        f);
    return r.respondio ? r.texto : "terminó: " + r.como;
}

// The workbook of shape `forma` and size `n` made in `carpeta`.
inline fs::path Hostil(const fs::path& carpeta, const std::string& forma, long n,
                       const std::string& extension = ".xlsx") {
    const fs::path ruta = carpeta / (forma + std::to_string(n) + extension);
    const ResultadoPrograma r = EjecutaPrograma(
        {"/usr/bin/python3", {ORVA_FIXTURES "/libros/hostiles.py", forma, ruta.native(), std::to_string(n)}, {}, {}},
        true);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    return ruta;
}

} // namespace orva::prueba
