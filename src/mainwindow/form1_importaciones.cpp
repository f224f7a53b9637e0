// The main window's import commands that do not go through F1: PROYECTO > Excel
// and SPSS (new projects), UTILITARIOS > Listar variables SPSS and Lista Archivos.
#include <QAction>

#include "imports/importar_texto.h"
#include "imports/proyecto_excel.h"
#include "imports/proyecto_sav.h"
#include "imports/utilidades.h"
#include "mainwindow/form1.h"
#include "platform/qt_comandos.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaImportaciones() {
    auto conecta = [this](const char* nombre, void (*comando)(Sesion&)) {
        if (QAction* a = Accion(nombre))
            ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, comando] {
                if (!ProcesoOcupado()) comando(sesion_);
            });
    };
    conecta("MnuProyectoExcel", MnuProyectoExcel);
    conecta("MnuProyectoSPSS", MnuProyectoSPSS);
    conecta("MNuOpcionesUtilListarSPSS", MnuOpcionesUtilVariablesSpss);
    conecta("MNuOpcionesUtilListaArchivos", MnuOpcionesUtilListaArchivos);
    conecta("MnuUtilPelarScript", MnuUtilPelaScriptCi3);
    // The data editor's Datos > Tarjetas imports through the direct text import.
    sesion_.Hooks.ImportarTextoDirecto = [](Sesion& s, const std::string& Arc, int16_t Modo, int16_t Cues1,
                                            int16_t Cues2, int16_t Tar1, int16_t Tar2) {
        std::string archivo = Arc;
        ImportarTextoDirecto(s, archivo, Modo, Cues1, Cues2, Tar1, Tar2);
        if (s.MensajeError == "Cancela") s.MensajeError.clear();
    };
}

} // namespace orva
