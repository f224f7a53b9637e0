// The list parser in its three modes over the project of the list tests.
#include <cmath>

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
        // Every value is a number (an infinity at most), and the column test
        // takes any of them.
        for (size_t i = 1; i < r.size(); ++i) {
            if (std::isnan(r[i])) fuzz::Falla("un valor de la lista no es un número");
            (void)ColumnaDeLista(s, r[i], VariablesLista::ConEspeciales);
        }
        // Asked for the words as written, the parser reads the same values, one word each.
        Sesion t(ui);
        prueba::ProyectoListas(t);
        std::vector<double> r2;
        std::vector<std::string> escritos;
        LeeLista(t, modo, texto, r2, escritos);
        if (r2 != r || escritos.size() != r.size() || t.MensajeError != s.MensajeError)
            fuzz::Falla("las palabras como se escribieron cambian la lista");
    }
    return 0;
}
