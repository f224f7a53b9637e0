#include "cleaning/frente_proceso.h"

#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/edicion/edicion.h"
#include "syntax/preprocesador.h"

namespace orva {

namespace {

constexpr int kCajaInicio = 2;

} // namespace

void GeneraComandosProceso(Sesion& s, int caja, std::vector<std::string>& comandos, int16_t& primera,
                           int16_t& ultima) {
    const std::string& inicio = s.Ventana.Cajas[kCajaInicio].Text;
    const CajaSintaxis& propia = s.Ventana.Cajas[static_cast<size_t>(caja)];
    long desde = propia.SelStart;
    long largo = propia.SelLength;
    if (largo == 0) {
        desde = 0;
        largo = static_cast<long>(propia.Text.size());
    }
    // The text ends with a line break of its own: the selection rule would leave
    // out a last line of one character (a closing "F") when the box does not end with one.
    const std::string texto = Reemplaza(inicio + "\r\n" + propia.Text + "\r\n", "!", "¡");
    GeneraComandos(s, texto, desde + static_cast<long>(inicio.size()) + 2, largo, comandos, primera, ultima);
}

bool CorreBloquesEdo(Sesion& s, std::vector<std::string>& comandos) {
    std::string edicion;
    ExtraeBloquesEdo(comandos, edicion);
    EjecutaEdicion(s, edicion);
    if (s.MensajeError.empty()) return true;
    s.UI->Mensaje("Problema en EDO: \r" + s.MensajeError);
    return false;
}

} // namespace orva
