/*
 * Runs each row over a project made anew by Proyecto, so no row sees another's writes, then
 * compares the message and whichever results the row gives.
 */
#include "tabla_comandos.h"

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/valores.h"

namespace orva::prueba {

std::string ConTablaComandos::Temporales(size_t n) {
    std::string t;
    for (size_t k = 1; k <= n; ++k) {
        const float v = Temporal(static_cast<int>(k), 1);
        if (k > 1) t += ' ';
        t += v == static_cast<float>(ValorVacio) ? std::string("-") : TextoReal(v);
    }
    return t;
}

void ConTablaComandos::CorreTabla(const std::vector<FilaComando>& filas) {
    for (const FilaComando& f : filas) {
        SCOPED_TRACE(f.edicion);
        Proyecto();
        Corre("DEC R(12)\r\n" + f.edicion);
        EXPECT_EQ(s.MensajeError, f.error);
        if (!f.temporales.empty()) {
            // The expected text sets how many temporaries are compared: "9 2" checks two and
            // ignores the other ten.
            EXPECT_EQ(Temporales(Divide(f.temporales, " ").size()), f.temporales);
        }
        if (!f.datos.empty()) {
            EXPECT_EQ(Caso(1).substr(0, f.datos.size()), f.datos);
        }
    }
}

} // namespace orva::prueba
