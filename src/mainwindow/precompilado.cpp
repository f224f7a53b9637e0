/*
 * Shows what the preprocessor makes of the current box's selection. The Inicio text is put in
 * front of the whole box, so the selection is translated with all the text around it, and only its
 * own statements are then picked out.
 */
#include "mainwindow/precompilado.h"

#include "mainwindow/procesos.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/preprocesador.h"
#include "sesion/procesos.h"

namespace orva {

namespace {
}

bool TextoPrecompilado(Sesion& s, int caja, std::string& vista) {
    const CajaSintaxis& b = s.Ventana.Cajas[static_cast<size_t>(caja)];
    const std::string& inicio = s.Ventana.Cajas[CajaInicio].Text;
    long desde = b.SelStart;
    long largo = b.SelLength;
    // No selection means the whole box.
    if (largo == 0) {
        desde = 0;
        largo = static_cast<long>(b.Text.size());
    }
    // As in every process front but the tables one, a "!" line is a comment here.
    const std::string texto = Reemplaza(inicio + "\r\n" + b.Text, "!", "¡");
    desde += static_cast<long>(inicio.size()) + 2;
    std::vector<std::string> comandos;
    int16_t primera = 0, ultima = 0;
    GeneraComandos(s, texto, desde, largo, comandos, primera, ultima);
    if (!s.MensajeError.empty()) return false;
    vista.clear();
    // The statements at primera and ultima themselves are left out: with 3 and 6 the view holds
    // comandos 4 and 5. A primera of 0 leaves the view empty.
    for (int16_t i = primera + 1; primera > 0 && i < ultima; ++i) vista += "\r\n" + comandos[static_cast<size_t>(i)];
    return true;
}

void MnuSintaxisPrecompilado(Sesion& s) {
    const int16_t caja = ProcesoTexto(s);
    if (caja == CajaInicio) {
        s.UI->Mensaje("Función no disponible en modo 'Inicio'");
        return;
    }
    // This must come before the call below, which uses the number as an index into Cajas.
    if (caja < 1) return;   // Navegación: no box (its Sintaxis menu is off)
    std::string vista;
    if (!TextoPrecompilado(s, caja, vista)) {
        s.UI->Mensaje(s.MensajeError);
        return;
    }
    s.UI->MuestraTexto("Precompilado ", vista);
}

} // namespace orva
