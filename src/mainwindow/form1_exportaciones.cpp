// The main window's export commands that do not go through F1: UTILITARIOS >
// Exportar, and PROYECTO > Exportar Proyecto (offered by the PROYECTO menu's
// refresh only for a project with an export specification).
#include <QAction>
#include <QMenu>

#include "exports/frente_exportacion.h"
#include "exports/proyecto_spss.h"
#include "mainwindow/form1.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaExportaciones() {
    if (QAction* a = Accion("MNuOpcionesUtilExportar"))
        connect(a, &QAction::triggered, this, [this] {
            if (!ProcesoOcupado()) MnuExportar(sesion_);
        });
    if (QAction* a = Accion("MnuProyectoExportar"))
        connect(a, &QAction::triggered, this, [this] {
            if (!ProcesoOcupado()) MnuProyectoExportar(sesion_);
        });
}

} // namespace orva
