// The reader of stored syntax files over any bytes, with and without the size limit.
#include "driver.h"
#include "platform/interaccion_guion.h"
#include "syntax/archivo_sintaxis.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string bytes = fuzz::Texto(datos, largo);
    const std::string ruta = (fuzz::CarpetaFuzz() / "S.tab").string();
    fuzz::EscribeArchivo(ruta, bytes);
    for (bool grande : {false, true}) {
        InteraccionGuion ui;
        Sesion s(ui);
        std::string texto = "previo";
        LeeArchivoSintaxis(s, ruta, texto, grande);
        // What loads is the file less its header, if it has one; a failure leaves the text.
        if (s.MensajeError.empty() ? texto.size() > bytes.size() : texto != "previo")
            fuzz::Falla("el texto cargado no corresponde al archivo");
        // Written back, it reads again as the same text without a warning.
        if (s.MensajeError.empty() && grande) {
            if (!GrabaArchivoSintaxis(ruta, texto).empty()) fuzz::Falla("fallo al grabar el texto cargado");
            std::string otra;
            ui.mensajes.clear();
            LeeArchivoSintaxis(s, ruta, otra, true);
            if (otra != texto || !ui.mensajes.empty()) fuzz::Falla("el texto grabado no se lee igual");
        }
    }
    return 0;
}
