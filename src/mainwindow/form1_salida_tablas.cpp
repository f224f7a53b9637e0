// The main window's table output: Tabla > Excel, Power Point and Historial,
// Variables > Proceso > Lineal Hoja Única, Lineal Libro and Especial.
#include <QAction>
#include <QListWidget>

#include "mainwindow/form1.h"
#include "output/comandos_salida.h"
#include "output/frmPPT.h"
#include "output/historial.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaSalidaTablas() {
    // An action that Accion does not find is skipped, so its command is simply left unconnected.
    // ProcesoOcupado() is asked at each trigger, not here, and a busy process makes the trigger do
    // nothing. The slot keeps its own copy of f, as the parameter is gone once conecta returns.
    auto conecta = [this](const char* nombre, std::function<void()> f) {
        if (QAction* a = Accion(nombre)) {
            ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, f] {
                if (!ProcesoOcupado()) f();
            });
            conComando_.insert(a);
        }
    };
    conecta("MnuTablaExcel", [this] { MnuTablaExcel_Click(sesion_); });
    conecta("MnuVariablesProcesoEspecial", [this] { MnuVariablesProcesoEspecial_Click(sesion_); });
    conecta("MnuVariablesProcesoLinealHoja", [this] { MnuVariablesProcesoLinealHoja_Click(sesion_); });
    conecta("MnuVariablesProcesoLinealLibro", [this] { MnuVariablesProcesoLinealLibro_Click(sesion_); });
    conecta("MnuTablaPPT", [this] {
        // The command runs first and the dialog opens only on a complete result; otherwise nothing
        // is shown.
        ResultadoSalida r = MnuTablaPPT_Click(sesion_);
        if (!r.completa) return;
        // The workbook is moved into the dialog's constructor, so r.libro must not be read after
        // this line; the two lists stay in r and fill the boxes before exec() shows them.
        frmPPT dialogo(sesion_, std::move(r.libro), r.archivo, this);
        for (const auto& l : r.ListaX) dialogo.ListX->addItem(ACadenaQt(l));
        for (const auto& l : r.ListaY) dialogo.ListY->addItem(ACadenaQt(l));
        // exec() returns only when the dialog closes, which lets it live on the stack.
        dialogo.exec();
    });
    conecta("MnuTablaHistorialExcelAbrir", [this] { MnuTablaHistorialExcelAbrir_Click(sesion_); });
    conecta("MnuTablaHistorialExcelCerrar", [this] { MnuTablaHistorialExcelCerrar_Click(sesion_); });
    conecta("MnuTablaHistorialPPTAbrir", [this] { MnuTablaHistorialPPTAbrir_Click(sesion_); });
    conecta("MnuTablaHistorialPPTCerrar", [this] { MnuTablaHistorialPPTCerrar_Click(sesion_); });
}

} // namespace orva
