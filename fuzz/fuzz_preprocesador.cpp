// The preprocessor over any text: the whole text with the process commas kept,
// then with them removed and a selection drawn from the input itself. The
// statements prepared and read in place (as the navigation reads them) are
// those written out, with the same outcome and marks.
#include <functional>
#include <string_view>
#include <vector>

#include "driver.h"
#include "platform/interaccion_guion.h"
#include "syntax/preprocesador.h"

using namespace orva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const std::string texto = fuzz::Texto(datos, largo);
    const size_t h = std::hash<std::string_view>{}(texto);
    const long n = static_cast<long>(largo);
    for (int proceso = 0; proceso <= 1; ++proceso) {
        InteraccionGuion ui;
        Sesion s(ui);
        s.Ventana.ProcesoActual = proceso;
        // The bounds' paths are the same at 1 MiB, and each input stays cheap.
        s.Sintaxis.LimiteExpansion = 1u << 20;
        std::vector<std::string> comandos;
        int16_t primera = 0, ultima = 0;
        const long inicio = proceso ? static_cast<long>(h % static_cast<size_t>(n + 1)) : 0;
        const long sel = proceso ? static_cast<long>((h >> 20) % static_cast<size_t>(n - inicio + 2)) : 0;
        GeneraComandos(s, texto, inicio, sel, comandos, primera, ultima);
        if (s.MensajeError.empty() && (primera < 0 || ultima < 0 || static_cast<size_t>(ultima) >= comandos.size()))
            fuzz::Falla("las marcas no indican elementos de la lista");

        InteraccionGuion ui2;
        Sesion s2(ui2);
        s2.Ventana.ProcesoActual = proceso;
        s2.Sintaxis.LimiteExpansion = s.Sintaxis.LimiteExpansion;
        ComandosPreparados preparados;
        PreparaComandos(s2, texto, inicio, sel, preparados);
        if (s2.MensajeError != s.MensajeError || preparados.primeraMarca != primera || preparados.ultimaMarca != ultima)
            fuzz::Falla("la lista preparada no termina como la escrita");
        if (!s.MensajeError.empty()) continue;
        std::vector<std::string> leidas{""};
        for (size_t k = 1; k < preparados.Elementos(); ++k)
            preparados.RecorreElemento(k, [](char) { return true; }, [&](std::string_view c) {
                leidas.emplace_back(c);
                return true;
            });
        if (leidas != comandos) fuzz::Falla("las instrucciones leidas en su sitio no son las escritas");
    }
    return 0;
}
