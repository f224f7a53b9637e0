// The main window's part in the project service: PROYECTO > ORVAred and
// ORVAred sin conexión with their list window, and AYUDA > Restaurar Conexión Orvared.
#include "mainwindow/form1.h"
#include "network/frmORVAred.h"
#include "network/orvared.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

void form1::ConectaOrvared() {
    // One list window, created at its first use and hidden between uses.
    auto lista = [this](Sesion& s, const std::string& titulo, const std::vector<std::string>& items) {
        auto* d = findChild<frmORVAred*>(u"frmORVAred"_s);
        if (!d) d = new frmORVAred(s, this);
        d->Muestra(titulo, items);
    };
    ConectaComando("MnuProyectoORVAred", [this, lista] {
        MnuProyectoInternet_Click(sesion_, lista);
        Form_Resize();
    });
    ConectaComando("MnuProyectoORVAredSinConexion", [this, lista] {
        MnuProyectoOrvaredSinConexion_Click(sesion_, lista);
        Form_Resize();
    });
    ConectaComando("MnuAyudaRestaurarConexion", [this] { MnuAyudaRestaurar_Click(sesion_); });
}

} // namespace orva
