// The editor's commands on whole cases: finding them by record, identifier or
// filter, going to a column, deleting and duplicating cases, moving them to and
// from text files, the record length and the sort. The work is the core's; the
// dialogs of the filter, the column finder and the partial export are opened here.
#include <QAction>

#include "dataeditor/busqueda_casos.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/frmDatosColumna.h"
#include "dataeditor/frmExportarTexto.h"
#include "dataeditor/frmFiltro.h"
#include "dataeditor/orden_casos.h"
#include "dataeditor/pantalla.h"
#include "dataeditor/registros_editor.h"
#include "dataeditor/teclas.h"
#include "dataeditor/texto_casos.h"
#include "platform/numeros.h"
#include "platform/qt_comandos.h"
#include "sesion/sesion.h"

namespace orva {

void frmDatos::ConectaRegistros() {
    Sesion& s = sesion_;
    auto conecta = [this](const std::string& nombre, std::function<void()> f) {
        if (QAction* a = Accion(nombre)) ConectaOrden(sesion_.UI, a, &QAction::triggered, this, f);
    };
    // The one filter dialog, made when first shown (and again after it unloaded itself).
    auto filtro = [this, &s]() {
        frmFiltro* f = findChild<frmFiltro*>();
        if (!f) f = new frmFiltro(s, this);
        return f;
    };

    conecta("MnuDatosCargar", [&s] { MnuDatosCargar(s); });
    conecta("MnuDatosGuardar", [&s] { MnuDatosGuardar(s); });
    conecta("MnuEstructuraLongitud", [&s] { MnuEstructuraLongitud(s); });
    conecta("MnuColumnaTexto", [&s] { MnuColumnaTexto(s); });
    conecta("MnuCuestionarioEliminar", [&s] { MnuCuestionarioEliminar(s); });
    conecta("MnuCuestionarioInsertar", [&s] { MnuCuestionarioInsertar(s); });
    conecta("MnuFiltroSiguiente", [&s] { MnuFiltroSiguiente(s); });
    conecta("MnuDatosOrdenar", [&s] { MnuDatosOrdenar(s); });
    conecta("MnuDatosImportarFormatoTextoTarjetas", [&s] { MnuDatosImportarFormatoTextoTarjetas(s); });

    conecta("MnuCuestionarioBuscarOrden", [&s, filtro] {
        if (CambiosNoGrabados(s)) return;
        frmFiltro* f = filtro();
        f->Prepara(1, "@N = ", false, "@N es la posición del cuestionario en la base");
        f->Muestra();
    });
    conecta("MnuFiltroAbrir", [&s, filtro] {
        if (CambiosNoGrabados(s)) return;
        frmFiltro* f = filtro();
        f->Prepara(1, s.Datos.MeFiltro, true, "");
        f->Muestra();
    });
    conecta("MnuCuestionarioBuscarIdentificador", [&s, filtro] {
        if (CambiosNoGrabados(s)) return;
        frmFiltro* f = filtro();
        f->Prepara(0, TextoEntero(s.Proyecto.ColumnaIdentificador) + " = ", false, "");
        f->Muestra();
    });
    conecta("MnuColumnaBuscar", [this, &s] {
        frmDatosColumna d(s, this);
        d.Columna = static_cast<int16_t>(s.Datos.ColumnaActual);
        d.Form_Load();
        d.exec();
        MuestraDatos(s);
    });
    conecta("MnuDatosGuardarParcial", [this, &s] {
        if (CambiosNoGrabados(s)) return;
        if (s.Proyecto.NumCasos < 1) {
            s.UI->Mensaje("No hay datos grabados");
            return;
        }
        frmExportarTexto d(s, this);
        d.exec();
    });
}

} // namespace orva
