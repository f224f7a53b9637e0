// The main window's side of the labels viewer: MÓDULO > Mostrar Estructura,
// the viewer's place over the table grid, the list refreshed after every
// structure load, and the jumps to the data editor and the structure editor.
#include <QAction>
#include <QTableWidget>

#include "builder/frmMostrarEtiquetas.h"
#include "dataeditor/editor.h"
#include "dataeditor/frmDatos.h"
#include "mainwindow/form1.h"
#include "mainwindow/procesos.h"
#include "sesion/sesion.h"
#include "structure_editor/editor_estructura.h"

namespace orva {

frmMostrarEtiquetas* form1::VisorEtiquetas() {
    if (!etiquetas_) {
        etiquetas_ = new frmMostrarEtiquetas(sesion_, centralWidget());
        etiquetas_->AbreDatos = [this] {
            Sesion& s = sesion_;
            EntraDatos(s, etiquetas_->Columna);
            s.Datos.BufferEdicion.clear();
            MuestraEditorDatos(2);
        };
        etiquetas_->AbreEstructura = [this](int32_t columna) {
            Sesion& s = sesion_;
            if (!s.Hooks.EditaEstructura) return;
            s.EditorEstructura.MeBuscar = BuscaDeColumna(s, columna);
            s.Hooks.EditaEstructura(s, 4);
        };
        AplicaAparienciaTexto();
    }
    return etiquetas_;
}

void form1::ConectaEtiquetas() {
    sesion_.Hooks.LLenaLista = [this](Sesion&) { VisorEtiquetas()->LLenaLista(); };
}

void form1::MnuModuloMostrarEstructura_Click() {
    Sesion& s = sesion_;
    if (!isMaximized()) {
        s.UI->Mensaje("Opción disponible sólo con ventana maximizada");
        return;
    }
    frmMostrarEtiquetas* v = VisorEtiquetas();
    v->Columna = static_cast<int16_t>(ColumnaEnCajaProceso(s));
    v->LLenaLista();
    v->LLenaColumna();
    v->show();
    Form_Resize();
    activateWindow();
}

void form1::ColocaEtiquetas() {
    if (!etiquetas_ || !etiquetas_->isVisible()) return;
    if (!isMaximized()) {
        etiquetas_->hide();
        return;
    }
    etiquetas_->setGeometry(Fg3_->geometry());
    etiquetas_->raise();
}

} // namespace orva
