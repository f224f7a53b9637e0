// The .sav reader over any file: read or refused without a fault, every case
// has one value per variable of the right kind, and the text that each value
// becomes in a data field holds no line break.
#include "driver.h"
#include "imports/proyecto_sav.h"
#include "platform/estadistica.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::filesystem::path ruta = fuzz::CarpetaFuzz() / "datos.sav";
    fuzz::EscribeArchivo(ruta, fuzz::Texto(datos, largo));
    DiccionarioSav d;
    long casos = 0;
    const std::string error = LeeSav(ruta, d, [&](const std::vector<ValorSav>& valores) {
        if (valores.size() != d.variables.size()) fuzz::Falla("un caso sin un valor por variable");
        for (size_t i = 0; i < valores.size(); ++i) {
            const VariableSav& v = d.variables[i];
            if (!v.esTexto && !valores[i].texto.empty()) fuzz::Falla("un texto en una variable numérica");
            const std::string t = TextoValorImportado(v, valores[i]);
            if (t.find_first_of("\r\n") != std::string::npos) fuzz::Falla("un valor con un salto de línea");
        }
        return ++casos < 100000;
    });
    (void)error;
    return 0;
}
