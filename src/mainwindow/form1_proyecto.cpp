// The main window's commands on the project as a whole: the PROYECTO menu (its
// refresh, Local, Nuevo, Guardar Como), the MÓDULO items of the structure,
// Listas de Variables, the version items of UTILITARIOS, Restaurar Parámetros and the choice
// of the outside programs. The dialogs are shown here; the work is the core's.
#include <QAction>
#include <QDir>
#include <QMenu>

#include "mainwindow/comandos_proyecto.h"
#include "mainwindow/form1.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "project/Form2.h"
#include "project/frmGuardarProyecto.h"
#include "project/frmMostrarListas.h"
#include "project/version.h"
#include "sesion/sesion.h"

namespace orva {

// Binds named menu actions to project commands and runs the dialogs some of them need. Each
// handler bound through the local helper first checks that no process is busy, while the PROYECTO
// menu refreshes three of its items just before it opens. The actions and menus must already be
// registered when the wiring runs, because a name that is not found is skipped silently. The
// dialog commands share the session: a preparation step may stop them, the dialog runs modally,
// and the window is laid out again afterwards.
void form1::ConectaProyecto() {
    auto conecta = [this](const std::string& nombre, auto funcion) {
        if (QAction* a = Accion(nombre)) {
            ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, funcion] {
                if (!ProcesoOcupado()) funcion();
            });
            conComando_.insert(a);
        }
    };
    conecta("MnuProyectoLocal", [this] { MnuProyectoLocal_Click(); });
    conecta("MnuProyectoNuevo", [this] { MnuProyectoNuevo(sesion_); });
    conecta("MnuProyectoGuardarComo", [this] { MnuProyectoGuardar_Click(); });
    conecta("MnuVariablesListas", [this] { MnuVariablesListas_Click(); });
    conecta("MnuModuloMostrarEstructura", [this] { MnuModuloMostrarEstructura_Click(); });
    conecta("MnuAyudaRestaurarParametros", [this] { MnuAyudaRestaurarParametros(sesion_); });
    conecta("MNuOpcionesUtilCambiarVersion", [this] { CambiaVersionProyecto(sesion_); });
    conecta("MNuOpcionesUtilMostrarVersion", [this] { MuestraSellosVersion(sesion_); });
    conecta("MnuOpcionesAplicacionesEditor", [this] {
        EligeAplicacionExterna(sesion_, "Orvawin_EditorTextoExterno", "Seleccione el editor de texto que desea utilizar");
    });
    conecta("MnuOpcionesAplicacionesGenerador", [this] {
        EligeAplicacionExterna(sesion_, "Orvawin_GeneradorPresentaciones", "Seleccione el generador de presentaciones");
    });
    if (QMenu* m = Menu("MnuProyecto"))
        connect(m, &QMenu::aboutToShow, this, [this] {
            const EstadoMenuProyecto e = MnuProyecto_Click(sesion_);
            if (QAction* a = Accion("MnuProyectoActualizarDatosORVAweb")) a->setEnabled(e.ORVAweb);
            if (QAction* a = Accion("MnuProyectoActualizarDatosSTG")) a->setEnabled(e.STG);
            if (QAction* a = Accion("MnuProyectoExportar")) a->setEnabled(e.Exportar);
        });
}

// The dialog is created once and kept, so its folder and state carry over from one use to the
// next.
void form1::MnuProyectoLocal_Click() {
    Sesion& s = sesion_;
    if (!PreparaProyectoLocal(s)) return;
    if (!form2_) form2_ = new Form2(s, this);
    // The home folder is used only if the project's folder is refused and the dialog has none of
    // its own yet.
    if (!form2_->PonCarpeta(s.Proyecto.CarpetaLocal) && form2_->Carpeta().empty())
        form2_->PonCarpeta(DeQRuta(QDir::homePath()));
    form2_->Dir1_Change();
    const QRect r = frameGeometry();
    // Centred across the window at 80% of its width and 70% of its height: a 1000 x 800 frame at
    // (100, 50) gives 800 x 560 at (200, 170).
    form2_->setGeometry(r.left() + static_cast<int>(0.1 * r.width()), r.top() + static_cast<int>(0.15 * r.height()),
                        static_cast<int>(0.8 * r.width()), static_cast<int>(0.7 * r.height()));
    // Reset before each run, so that a 1 left by an earlier use is not taken for this one's
    // answer.
    form2_->MeSalida = 0;
    form2_->exec();
    // The result of exec() is not used; only MeSalida equal to 1 opens the project.
    if (form2_->MeSalida == 1) AbreProyectoLocal(s, form2_->Carpeta(), form2_->CodigoElegido());
    Form_Resize();
}

void form1::MnuProyectoGuardar_Click() {
    Sesion& s = sesion_;
    if (!PreparaGuardarComo(s)) return;
    if (!guardar_) {
        guardar_ = new frmGuardarProyecto(s, this);
        if (!guardar_->PonCarpeta(s.Proyecto.CarpetaLocal)) guardar_->PonCarpeta(DeQRuta(QDir::homePath()));
    } else {
        // On later uses a refused folder has no fallback to the home folder.
        guardar_->PonCarpeta(s.Proyecto.CarpetaLocal);
    }
    guardar_->exec();
    Form_Resize();
}

void form1::MnuVariablesListas_Click() {
    Sesion& s = sesion_;
    // Cleared first, so that an earlier choice is not loaded again when the dialog closes without
    // a new one.
    s.Proyecto.ListaElegida.clear();
    {
        // The inner block destroys the dialog before the list is loaded.
        frmMostrarListas listas(s, this);
        listas.exec();
    }
    CargaListaElegida(s);
}

} // namespace orva
