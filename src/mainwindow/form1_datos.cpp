// The main window's side of the data editor: the entry sequence that opening a
// project builds, MÓDULO > Datos, and the return from the editor.
#include <QAction>

#include "builder/frmMostrarEtiquetas.h"
#include "dataeditor/editor.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/secuencia.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "sesion/sesion.h"
#include "syntax/columna_caret.h"

namespace orva {

void form1::ConectaDatos() {
    InstalaGanchosDatos(sesion_);
    sesion_.Hooks.IrADatos = [this](Sesion&) { IrADatos(); };
    if (QAction* a = Accion("MnuModuloDatos")) {
        connect(a, &QAction::triggered, this, [this] { IrADatos(); });
        conComando_.insert(a);
    }
}

int16_t form1::ColumnaEnCaret() {
    Sesion& s = sesion_;
    // A word that names no column is no error here.
    int16_t columna = 0;
    if (const int16_t caja = ProcesoTexto(s); caja > 0) {
        const std::string mensaje = s.MensajeError;
        const CajaSintaxis& c = s.Ventana.Cajas[static_cast<size_t>(caja)];
        columna = ColumnaEnTexto(s, c.Text, c.SelStart);
        s.MensajeError = mensaje;
    }
    return columna;
}

void form1::IrADatos() {
    Sesion& s = sesion_;
    EntraDatos(s, ColumnaEnCaret());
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
