// The additional-variable file reader: a text read is whole and consistent, and
// what it read writes back to a text that reads the same.
#include "builder/variable_adicional.h"
#include "driver.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string texto = fuzz::Texto(datos, largo);
    DatosEje eje;
    eje.Peje = "sin leer";
    std::string error;
    if (!LeeVariableAdicional(texto, eje, error)) {
        if (error.empty()) fuzz::Falla("un rechazo sin motivo");
        if (eje.Peje != "sin leer") fuzz::Falla("un rechazo cambió la lista");
        return 0;
    }
    const size_t n = eje.Neje.size();
    if (n < 2 || eje.Feje.size() != n || eje.Meje.size() != n) fuzz::Falla("las listas de elementos no tienen el mismo largo");
    if (static_cast<size_t>(eje.Weje.Ancho) != eje.Meje[1].Largo()) fuzz::Falla("las filas numéricas no miden lo que la máscara");
    DatosEje otra;
    if (!LeeVariableAdicional(TextoVariableAdicional(eje), otra, error)) fuzz::Falla("lo escrito no se vuelve a leer");
    otra.Aeje = eje.Aeje;
    if (!(otra == eje)) fuzz::Falla("lo escrito se lee distinto");
    return 0;
}
