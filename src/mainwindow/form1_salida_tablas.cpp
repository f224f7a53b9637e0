// The main window's table output: Tabla > Excel, Power Point and Historial,
// Variables > Proceso > Lineal Hoja Única, Lineal Libro and Especial.
#include <QAction>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTableWidget>

#include "mainwindow/form1.h"
#include "output/comandos_salida.h"
#include "output/frmPPT.h"
#include "output/historial.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaSalidaTablas() {
    auto conecta = [this](const char* nombre, std::function<void()> f) {
        if (QAction* a = Accion(nombre)) {
            connect(a, &QAction::triggered, this, [this, f] {
                if (!ProcesoOcupado()) f();
            });
            conComando_.insert(a);
        }
    };
    // The marked rows of the navigation list: the rows the grid holds selected,
    // and rows painted in the grid's selection colour.
    auto marcas = [this] {
        std::vector<bool> m(sesion_.Tablas.Navegacion.size(), false);
        QTableWidget* g = Fg5_;
        if (!g || !g->selectionModel()) return m;
        const QColor seleccion = g->palette().highlight().color();
        for (int r = 0; r < g->rowCount() && static_cast<size_t>(r) < m.size(); ++r) {
            const QTableWidgetItem* i = g->item(r, 0);
            m[static_cast<size_t>(r)] = g->selectionModel()->isSelected(g->model()->index(r, 0)) ||
                                        (i && i->background().style() != Qt::NoBrush && i->background().color() == seleccion);
        }
        return m;
    };
    conecta("MnuTablaExcel", [this] { MnuTablaExcel_Click(sesion_); });
    conecta("MnuVariablesProcesoEspecial", [this, marcas] { MnuVariablesProcesoEspecial_Click(sesion_, marcas()); });
    conecta("MnuVariablesProcesoLinealHoja", [this, marcas] { MnuVariablesProcesoLinealHoja_Click(sesion_, marcas()); });
    conecta("MnuVariablesProcesoLinealLibro", [this, marcas] { MnuVariablesProcesoLinealLibro_Click(sesion_, marcas()); });
    conecta("MnuTablaPPT", [this] {
        ResultadoSalida r = MnuTablaPPT_Click(sesion_);
        if (!r.completa) return;
        frmPPT dialogo(sesion_, std::move(r.libro), r.archivo, this);
        for (const auto& l : r.ListaX) dialogo.ListX->addItem(ACadenaQt(l));
        for (const auto& l : r.ListaY) dialogo.ListY->addItem(ACadenaQt(l));
        dialogo.exec();
    });
    conecta("MnuTablaHistorialExcelAbrir", [this] { MnuTablaHistorialExcelAbrir_Click(sesion_); });
    conecta("MnuTablaHistorialExcelCerrar", [this] { MnuTablaHistorialExcelCerrar_Click(sesion_); });
    conecta("MnuTablaHistorialPPTAbrir", [this] { MnuTablaHistorialPPTAbrir_Click(sesion_); });
    conecta("MnuTablaHistorialPPTCerrar", [this] { MnuTablaHistorialPPTCerrar_Click(sesion_); });
}

} // namespace orva
