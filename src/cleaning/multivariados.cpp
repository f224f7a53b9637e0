#include "cleaning/multivariados.h"

#include "edition/frente_proceso.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/referencias.h"
#include "sesion/procesos.h"

namespace orva {

namespace {


// A statement as a line of the viewer; the selection marks, control characters
// that show as nothing, are named.
std::string Linea(const std::string& comando) {
    if (!comando.empty() && comando[0] == '\x01') return "--- Inicio de la selección ---";
    if (!comando.empty() && comando[0] == '\x02') return "--- Fin de la selección ---";
    return RecortaDerecha(comando);
}

} // namespace

void Multivariados(Sesion& s) {
    s.MensajeError.clear();
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    GeneraComandosProceso(s, CajaMultivariados, comandos, primera, ultima);
    if (s.MensajeError.empty()) {
        // Every statement up to the end of the selection, with its quoted multiples
        // resolved; a name that does not resolve leaves its message and the list goes on.
        const size_t hasta = ultima > 0 ? static_cast<size_t>(ultima) : comandos.size() - 1;
        std::string texto;
        for (size_t i = 1; i <= hasta; ++i) {
            ResuelveNombres(s, comandos[i]);
            const std::string linea = Linea(comandos[i]);
            if (!linea.empty()) texto += linea + "\r\n";
        }
        s.UI->MuestraTexto("Multivariados", texto);
        if (s.MensajeError.empty()) {
            CorreBloquesEdo(s, comandos);
            return;
        }
    }
    s.UI->Mensaje(s.MensajeError);
}

} // namespace orva
