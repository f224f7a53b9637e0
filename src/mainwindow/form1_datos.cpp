// The main window's side of the data editor: the entry sequence that opening a
// project builds, MÓDULO > Datos, and the return from the editor.
#include <QAction>

#include "builder/frmMostrarEtiquetas.h"
#include "dataeditor/editor.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/secuencia.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/qt_comandos.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaDatos() {
    InstalaGanchosDatos(sesion_);
    InstalaLimpieza(sesion_);
    sesion_.Hooks.IrADatos = [this](Sesion&) { IrADatos(); };
    if (QAction* a = Accion("MnuModuloDatos")) {
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this] { IrADatos(); });
        conComando_.insert(a);
    }
}

void form1::IrADatos() {
    Sesion& s = sesion_;
    EntraDatos(s, ColumnaEnCajaProceso(s));
    // The labels viewer steps aside while the editor is open, and comes back with the main window.
    const bool conEtiquetas = etiquetas_ && etiquetas_->isVisible();
    if (conEtiquetas) etiquetas_->hide();
    MuestraEditorDatos(conEtiquetas ? 3 : 1);
}

void form1::MuestraEditorDatos(int16_t padre) {
    Sesion& s = sesion_;
    if (!datos_) {
        datos_ = new frmDatos(s, this);
        connect(datos_, &frmDatos::volver, this, [this](int vuelta) {
            show();
            if ((vuelta == 2 || vuelta == 3) && etiquetas_) {
                etiquetas_->show();
                Form_Resize();
            }
            activateWindow();
        });
    }
    s.Datos.MePadre = padre;
    // The editor first, so that it takes the focus the main window gives up.
    datos_->Muestra();
    hide();
}

} // namespace orva
