// A stand-in fuzzer for the driver's own test: the input "fuga" leaks a block,
// which LeakSanitizer reports when the process ends; the driver must then save
// that input under its usual name.
#include <cstring>

#include "driver.h"

namespace {
// Volatile, so that the block is really allocated and then really lost.
char* volatile perdido = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo == 4 && std::memcmp(datos, "fuga", 4) == 0) {
        perdido = new char[64];
        perdido[0] = 1;
        perdido = nullptr;
    }
    return 0;
}
