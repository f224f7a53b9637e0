#include "edition/frente_proceso.h"

#include <algorithm>

#include "platform/texto.h"
#include "sesion/sesion.h"
#include "edition/edicion.h"
#include "syntax/preprocesador.h"
#include "sesion/procesos.h"

namespace orva {

namespace {


} // namespace

void GeneraComandosTexto(Sesion& s, const std::string& texto, long desde, long largo, bool conservaExclamacion,
                         std::vector<std::string>& comandos, int16_t& primera, int16_t& ultima) {
    const std::string& inicio = s.Ventana.Cajas[CajaInicio].Text;
    if (largo == 0) {
        desde = 0;
        largo = static_cast<long>(texto.size());
    }
    // The text ends with a line break of its own: the selection rule would leave
    // out a last line of one character (a closing "F") when the box does not end with one.
    std::string marco = inicio + "\r\n" + texto + "\r\n";
    if (!conservaExclamacion) marco = Reemplaza(marco, "!", "¡");
    GeneraComandos(s, marco, desde + static_cast<long>(inicio.size()) + 2, largo, comandos, primera, ultima);
    // A tab reads as a blank to the user, and every reader of these statements
    // parts its words at blanks ("Y", "F", a clause's key, a list's values): a
    // tab parts them as a blank does.
    for (std::string& c : comandos) std::replace(c.begin(), c.end(), '\t', ' ');
}

void GeneraComandosProceso(Sesion& s, int caja, std::vector<std::string>& comandos, int16_t& primera,
                           int16_t& ultima) {
    const CajaSintaxis& propia = s.Ventana.Cajas[static_cast<size_t>(caja)];
    GeneraComandosTexto(s, propia.Text, propia.SelStart, propia.SelLength, false, comandos, primera, ultima);
}

bool CorreBloquesEdo(Sesion& s, std::vector<std::string>& comandos, const std::string& prefijo) {
    std::string edicion;
    ExtraeBloquesEdo(comandos, edicion);
    EjecutaEdicion(s, std::move(edicion));
    if (s.MensajeError.empty()) return true;
    s.UI->Mensaje(prefijo + "\r" + s.MensajeError);
    return false;
}

} // namespace orva
