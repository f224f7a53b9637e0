// A stand-in fuzzer for the driver's own test. Every input first leaves a file,
// and a folder holding another, in the run's folder, and says where that folder
// is. Then "fuga" leaks a block, which LeakSanitizer reports when the process
// ends; "desborde" reads past a block (an AddressSanitizer report); "aborta"
// aborts (as UBSan's reports and the fuzzers' own checks do); "alarma" raises
// the alarm of an input that took too long; "termina" is the signal of another
// program (or of Ctrl+C) ending the run; "espera" waits, once it has said where
// its folder is, for a signal from outside. Any other input passes.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "driver.h"

namespace {
// Volatile, so that the block is really allocated and then really lost or overrun.
char* volatile perdido = nullptr;

bool Es(const uint8_t* datos, size_t largo, const char* nombre) {
    return largo == std::strlen(nombre) && std::memcmp(datos, nombre, largo) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::filesystem::path& carpeta = orva::fuzz::CarpetaFuzz();
    std::filesystem::create_directories(carpeta / "proyecto" / "datos");
    orva::fuzz::EscribeArchivo(carpeta / "proyecto" / "datos" / "registro", "1234");
    orva::fuzz::EscribeArchivo(carpeta / "suelto", "x");
    std::fprintf(stderr, "carpeta: %s\n", carpeta.c_str());
    if (Es(datos, largo, "fuga")) {
        perdido = new char[64];
        perdido[0] = 1;
        perdido = nullptr;
    } else if (Es(datos, largo, "desborde")) {
        perdido = new char[8];
        perdido[0] = perdido[9];
        delete[] perdido;
    } else if (Es(datos, largo, "aborta")) {
        orva::fuzz::Falla("prueba");
    } else if (Es(datos, largo, "alarma")) {
        std::raise(SIGALRM);
    } else if (Es(datos, largo, "termina")) {
        std::raise(SIGTERM);
    } else if (Es(datos, largo, "espera")) {
        for (;;) ::pause();
    }
    return 0;
}
