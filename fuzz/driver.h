// The driver every fuzzer links: runs LLVMFuzzerTestOneInput over the seeds, then
// over random mutations of them, or over files given on the command line. GCC
// builds the core (its -fexec-charset), so libFuzzer's own driver cannot be used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo);

namespace orva::fuzz {

// The fresh folder of this run: TMPDIR and the current folder point at it.
const std::filesystem::path& CarpetaFuzz();

// Reports a property of the parser that does not hold for the current input,
// which is saved as a sanitizer report would save it, and aborts.
[[noreturn]] void Falla(const char* motivo);

// Writes a whole file (no flush to the disk: the run's folder is thrown away).
void EscribeArchivo(const std::filesystem::path& ruta, const std::string& bytes);

// The input as the text the parsers take.
inline std::string Texto(const uint8_t* datos, size_t largo) {
    return std::string(reinterpret_cast<const char*>(datos), largo);
}

} // namespace orva::fuzz
