// The RTF reader over any bytes: it never fails, and its text has only line ends
// it wrote itself (every CR followed by LF, no LF alone).
#include "driver.h"
#include "platform/rtf.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string texto = TextoDeRtf(fuzz::Texto(datos, largo));
    for (size_t i = 0; i < texto.size(); ++i) {
        const bool cr = texto[i] == '\r', lf = texto[i] == '\n';
        if (lf && (i == 0 || texto[i - 1] != '\r')) fuzz::Falla("un LF sin su CR");
        if (cr && (i + 1 >= texto.size() || texto[i + 1] != '\n')) fuzz::Falla("un CR sin su LF");
    }
    return 0;
}
