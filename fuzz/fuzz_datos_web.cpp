// The web-data check over any bytes: it always answers one of its codes, and a
// response it passes has a HEADER and a TRAILER.
#include "driver.h"
#include "network/datos_web.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string texto = fuzz::Texto(datos, largo);
    const int32_t r = VerificaDatosWeb(texto);
    if (r % 50 != 0 || r < 0 || r > 700) fuzz::Falla("un código que la verificación no tiene");
    if (r == VerificacionCorrecta && (!texto.starts_with("HEADER") || texto.find("\nTRAILER") == std::string::npos))
        fuzz::Falla("una respuesta sin HEADER o sin TRAILER aceptada");
    return 0;
}
