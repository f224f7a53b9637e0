// The main window's export commands that do not go through F1: UTILITARIOS >
// Exportar, the structure file, the list of variables and the DOS project, and
// PROYECTO > Exportar Proyecto (offered by the PROYECTO menu's refresh only for a
// project with an export definition).
#include <QAction>
#include <QMenu>

#include "exports/frente_exportacion.h"
#include "exports/ims.h"
#include "exports/lista_variables.h"
#include "exports/proyecto_dos.h"
#include "exports/proyecto_spss.h"
#include "mainwindow/form1.h"
#include "platform/qt_comandos.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaExportaciones() {
    if (QAction* a = Accion("MNuOpcionesUtilExportar"))
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this] {
            if (!ProcesoOcupado()) MnuExportar(sesion_);
        });
    const std::pair<const char*, void (*)(Sesion&)> utilitarios[] = {
        {"MNuOpcionesUtilQuantum", GrabaArchivoQuantum},
        {"MNuOpcionesUtilListaVariables", ExportaListaVariables},
        {"MNuOpcionesUtilOrvaDOS", MnuOpcionesUtilExportarDOS},
        // The hidden utilities menu: no user reaches it.
        {"MnuUtilIMS", ExportaIMS},
        {"MnuUtilSimulaIMS", MnuUtilSimulaIMS},
        {"MnuUtilHoleCount", MnuUtilHolecount},
    };
    for (const auto& [nombre, comando] : utilitarios)
        if (QAction* a = Accion(nombre))
            ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, comando] {
                if (!ProcesoOcupado()) comando(sesion_);
            });
    if (QAction* a = Accion("MnuProyectoExportar"))
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this] {
            if (!ProcesoOcupado()) MnuProyectoExportar(sesion_);
        });
}

} // namespace orva
