// The main window's part in the downloads: it lends the transfer window to the
// engine's callers and runs the proxy commands of its Utilitarios menu.
#include <QAction>

#include "mainwindow/form1.h"
#include "network/descarga_archivo.h"
#include "network/frmFTPinternet.h"
#include "platform/qt_comandos.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaRed() {
    sesion_.Hooks.MuestraDescarga = [this](Sesion& s, const std::string& mensaje) {
        // A new window for every download, as each showing starts a new transfer.
        frmFTPinternet f(s, this);
        f.Mensaje = mensaje;
        f.Descarga();
    };
    if (QAction* a = Accion("MnuUtilProxyDireccion"))
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this] { PideProxyDireccion(sesion_); });
    if (QAction* a = Accion("MnuUtilProxyPuerto"))
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this] { PideProxyPuerto(sesion_); });
}

} // namespace orva
