// The main window's side of the data editor: the entry sequence that opening a
// project builds, MÓDULO > Datos, and the return from the editor.
#include <QAction>

#include "cleaning/limpieza.h"
#include "dataeditor/editor.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/secuencia.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaDatos() {
    InstalaGanchosDatos(sesion_);
    InstalaLimpieza(sesion_);
    sesion_.Hooks.IrADatos = [this](Sesion&) { IrADatos(); };
    if (QAction* a = Accion("MnuModuloDatos")) {
        connect(a, &QAction::triggered, this, [this] { IrADatos(); });
        conComando_.insert(a);
    }
}

void form1::IrADatos() {
    Sesion& s = sesion_;
    const int32_t columna = ColumnaEnCajaProceso(s);
    EntraDatos(s, columna);
    if (!datos_) {
        datos_ = new frmDatos(s, this);
        connect(datos_, &frmDatos::volver, this, [this](int) {
            show();
            activateWindow();
        });
    }
    s.Datos.MePadre = 1;
    // The editor first, so that it takes the focus the main window gives up.
    datos_->Muestra();
    hide();
}

} // namespace orva
