// The main window's part in the web-data download: PROYECTO > Actualizar Datos
// de ORVAweb runs the command with the download dialog.
#include <QAction>

#include "mainwindow/form1.h"
#include "network/actualiza_datos_web.h"
#include "network/frmHTTPDownload.h"
#include "platform/qt_comandos.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaDatosWeb() {
    if (QAction* a = Accion("MnuProyectoActualizarDatosORVAweb"))
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this] {
            if (ProcesoOcupado()) return;
            ActualizaDatosWeb(sesion_, [this](Sesion& s) {
                // A new dialog for every download, as each showing starts a new request.
                frmHTTPDownload d(s, this);
                d.Descarga();
            });
        });
}

} // namespace orva
