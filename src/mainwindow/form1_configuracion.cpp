// The main window's commands on the options of the current table: Tabla >
// Panel de propiedades, Tabla > Configurar, Tabla > X<>Y, and the element
// properties of Elementos > Varios. The clauses are the core's.
#include <QAction>
#include <functional>

#include "builder/frmTablaPropiedades.h"
#include "builder/propiedades_tabla.h"
#include "mainwindow/form1.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

namespace orva {

void form1::ConectaConfiguracion() {
    Sesion& s = sesion_;
    auto conecta = [this](const std::string& nombre, std::function<void(QAction*)> orden, bool ganaCajas = true) {
        if (QAction* a = Accion(nombre)) {
            ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, a, orden] {
                if (!ProcesoOcupado()) orden(a);
            });
            if (ganaCajas) conComando_.insert(a);
        }
    };
    // In the button-help mode these two show their help instead of acting.
    auto ayuda = [this, &s](QAction* a) {
        if (s.Ventana.AyudaBotones != 1) return false;
        VerAyudaBotones("> " + DeCadenaQt(a->text()), 1);
        return true;
    };
    conecta("MnuTablaConfigurarPanel", [this, &s, ayuda](QAction* a) {
        if (ayuda(a)) return;
        if (!propiedades_) {
            propiedades_ = new frmTablaPropiedades(s, this);
            propiedades_->show();
        }
        propiedades_->raise();
        propiedades_->activateWindow();
    });
    // Ctrl+C and Ctrl+V stay copy and paste inside the syntax boxes; elsewhere they run these.
    conecta("MnuTablaConfigurarSoloAbsolutos", [&s](QAction*) { MnuTablaConfigurarSolo_Click(s, 1); }, false);
    conecta("MnuTablaConfigurarSoloVerticales", [&s](QAction*) { MnuTablaConfigurarSolo_Click(s, 2); }, false);
    conecta("MnuTablaConfigurarPredeterminadas", [&s](QAction*) { MnuTablaConfigurarPredeterminadas_Click(s); });
    if (QAction* a = Accion("MnuTablaConfigurarResaltar")) a->setCheckable(true);
    // The check mark is the command's own: Qt's toggle is undone before the command reads it.
    conecta("MnuTablaConfigurarResaltar", [&s](QAction* a) {
        const bool antes = !a->isChecked();
        a->setChecked(MnuTablaConfigurarResaltar_Click(s, antes));
    });
    conecta("MnuTablaTransponer", [&s, ayuda](QAction* a) {
        if (!ayuda(a)) MnuTablaTransponer_Click(s);
    });
    // The marks of these two are set when the Elementos menu opens; Qt has toggled them by now.
    conecta("MnuElementosVariosOrdenar",
            [&s](QAction* a) { MnuElementosPropiedadesOrdenar_Click(s, !a->isChecked()); });
    conecta("MnuElementosVariosEliminarVacias",
            [&s](QAction* a) { MnuElementosPropiedadesEliminarVacias_Click(s, !a->isChecked()); });
}

} // namespace orva
