// The main window's side of the structure editor: MÓDULO > Editar Estructura,
// the hook through which the data editor opens it, and the return to the
// window that opened it.
#include <QAction>

#include "builder/frmMostrarEtiquetas.h"
#include "dataeditor/frmDatos.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "platform/qt_comandos.h"
#include "sesion/sesion.h"
#include "structure_editor/editor_estructura.h"
#include "structure_editor/frmNombres.h"

namespace orva {

void form1::ConectaEstructura() {
    sesion_.Hooks.EditaEstructura = [this](Sesion&, int16_t padre) { EditaEstructura(padre); };
    if (QAction* a = Accion("MnuModuloEditarEstructura")) {
        ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this] {
            if (ProcesoOcupado()) return;
            Sesion& s = sesion_;
            s.EditorEstructura.MeBuscar = BuscaDeColumna(s, ColumnaEnCajaProceso(s));
            // The labels viewer steps aside, and comes back when the editor is left.
            const bool conEtiquetas = etiquetas_ && etiquetas_->isVisible();
            if (conEtiquetas) etiquetas_->hide();
            EditaEstructura(conEtiquetas ? 3 : 1);
        });
        conComando_.insert(a);
    }
}

void form1::EditaEstructura(int16_t padre) {
    Sesion& s = sesion_;
    frmNombres* e = frmNombres::Instancia(s, this);
    if (!e->property("conectado").toBool()) {
        e->setProperty("conectado", true);
        connect(e, &frmNombres::salir, this, [this](int padre) {
            if (padre == 2 && datos_) {
                datos_->Muestra();
                return;
            }
            if (padre >= 1 && padre <= 4) {
                show();
                if ((padre == 3 || padre == 4) && etiquetas_) {
                    etiquetas_->show();
                    Form_Resize();
                }
                activateWindow();
            }
        });
    }
    // The data editor hid itself and its companion before asking.
    if (padre == 2) s.EditorEstructura.MePadre = 2;
    e->MuestraEstructura();
    s.EditorEstructura.MePadre = padre;
    hide();
}

} // namespace orva
