// The main window's import commands that do not go through F1: PROYECTO > Excel
// and SPSS (new projects), UTILITARIOS > Listar variables SPSS and Lista Archivos.
#include <QAction>

#include "imports/proyecto_excel.h"
#include "imports/proyecto_sav.h"
#include "imports/utilidades.h"
#include "mainwindow/form1.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaImportaciones() {
    auto conecta = [this](const char* nombre, void (*comando)(Sesion&)) {
        if (QAction* a = Accion(nombre))
            connect(a, &QAction::triggered, this, [this, comando] {
                if (!ProcesoOcupado()) comando(sesion_);
            });
    };
    conecta("MnuProyectoExcel", MnuProyectoExcel);
    conecta("MnuProyectoSPSS", MnuProyectoSPSS);
    conecta("MNuOpcionesUtilListarSPSS", MnuOpcionesUtilVariablesSpss);
    conecta("MNuOpcionesUtilListaArchivos", MnuOpcionesUtilListaArchivos);
    conecta("MnuUtilPelarScript", MnuUtilPelaScriptCi3);
}

} // namespace orva
