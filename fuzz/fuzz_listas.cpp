// The list parser in its three modes over the project of the list tests.
#include "comun/proyecto_memoria.h"
#include "driver.h"
#include "platform/interaccion_guion.h"
#include "syntax/listas.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string texto = fuzz::Texto(datos, largo);
    for (int modo = 1; modo <= 3; ++modo) {
        InteraccionGuion ui;
        Sesion s(ui);
        prueba::ProyectoListas(s);
        std::vector<double> r;
        LeeLista(s, modo, texto, r);
        // Element 0 counts the values that follow, at most the limit; 0 after an error.
        const bool bien = s.MensajeError.empty() ? r.size() == static_cast<size_t>(r[0]) + 1 &&
                                                       r[0] <= MaximoValoresLista
                                                 : !r.empty() && r[0] == 0;
        if (!bien) fuzz::Falla("la cuenta del elemento 0 no corresponde a los valores");
    }
    return 0;
}
