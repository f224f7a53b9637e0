// The data editor's structure commands (but Editar), reports, column listing, Excel inserts
// and help, wired to their menu items.
#include <QAction>

#include "dataeditor/frmDatos.h"
#include "dataeditor/frmInsertarExcel.h"
#include "dataeditor/informes.h"
#include "dataeditor/teclas.h"
#include "platform/qt_comandos.h"
#include "widgets/qt_editor.h"
#include "sesion/sesion.h"

namespace orva {

// Needs the actions that ConstruyeMenus registers, since a name that Accion does not find is
// skipped without notice. ConectaMenus calls it as its last step.
void frmDatos::ConectaMenusInformes() {
    Sesion& s = sesion_;
    auto conecta = [this](const std::string& nombre, std::function<void()> f) {
        if (QAction* a = Accion(nombre)) ConectaOrden(sesion_.UI, a, &QAction::triggered, this, f);
    };
    conecta("MnuEstructuraDesplazar", [&s] { MnuEstructuraDesplazar(s); });
    conecta("MNuEstructuraCompactar", [&s] { MNuEstructuraCompactar(s); });
    conecta("MnuEstructuraDatosFuera", [&s] { MnuEstructuraDatosFuera(s); });
    conecta("MnuInformeCuestionarios", [&s] { MnuInformeCuestionarios(s); });
    conecta("MnuInformeColumnas", [&s] { MnuInformeColumnas(s); });
    conecta("MnuInformesListas", [&s] { MnuInformesListas(s); });
    conecta("MnuInformeComandos", [&s] { MnuInformeComandos(s); });
    conecta("MnuColumnaListar", [&s] { MnuColumnaListar(s); });

    // Both Excel items share one dialog, looked up among the editor's children and created on
    // first use; modo tells it which command was chosen, 1 to insert and 3 to append. The lambda
    // is copied into each connection because this local one ends with the method.
    auto inserta = [this, &s](int16_t modo) {
        // Checked before the dialog is looked up, so a true answer leaves everything as it was.
        if (CambiosNoGrabados(s)) return;
        auto* dialogo = findChild<frmInsertarExcel*>();
        if (!dialogo) dialogo = new frmInsertarExcel(s, this);
        dialogo->Muestra(modo);
    };
    conecta("MnuDatosImportarExcelInsertar", [inserta] { inserta(1); });
    conecta("MnuDatosImportarExcelAgregar", [inserta] { inserta(3); });

    conecta("MnuAyuda", [this, &s] {
        const fs::path ayuda = DescargaAyudaDatos(s);
        // An empty path means there is no help file to show, so no viewer is opened.
        if (ayuda.empty()) return;
        frmEditor* visor = frmEditor::Abre(s, this);
        visor->PonGeometria(2000, 10000, 7000, 9000);
        visor->PonMargenDerecho(0);
        visor->CargaArchivo(ayuda);
        visor->PonTitulo("ORVAwin - Ayuda");
        visor->Muestra(false);
    });
}

} // namespace orva
