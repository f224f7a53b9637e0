/*
 * Offers the variable lists of the open project found in the folder shown, and hands the chosen
 * file back to the session. Each change of folder rebuilds the visible list and a parallel vector
 * of paths, and Cargar uses the selected row as the index into that vector. The caller learns the
 * outcome from the dialog result.
 */
#include "project/frmMostrarListas.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>

#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "platform/twips.h"
#include "project/carpetas.h"
#include "project/lista_proyectos.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

frmMostrarListas::frmMostrarListas(Sesion& s, QWidget* padre) : frmCarpetaBase(s, padre, 150) {
    setObjectName(u"frmMostrarListas"_s);
    setWindowTitle(u"Listas de variables"_s);
    LetraLista(u"Arial"_s);
    ConectaOrden(s_.UI, AgregaMenu("MnuCargar", u"Cargar"_s), &QAction::triggered, this, [this] { MnuCargar_Click(); });
    ConectaOrden(s_.UI, AgregaMenu("MnuSalir", u"Salir"_s), &QAction::triggered, this, [this] { MnuSalir_Click(); });
    ConectaOrden(s_.UI, List1, &QListWidget::itemDoubleClicked, this, [this] { MnuCargar_Click(); });
    setGeometry(Px(5000), Px(900), Px(6000), Px(6800));
    setFixedHeight(Px(6800));

    const EstadoProyecto& p = s.Proyecto;
    std::error_code ec;
    const std::filesystem::path propia = DeQRuta(QCoreApplication::applicationDirPath());
    // The project's folder is tried first; when it cannot be set, the dialog falls back to the
    // folder of the executable.
    if (!PonCarpeta(p.CarpetaProyecto)) PonCarpeta(propia);
    // A project of this window's own folder offers only its own lists.
    OcultaCarpetas(MismaCarpeta(p.CarpetaProyecto, p.Carpetas.CarpetaAuxiliar));
}

void frmMostrarListas::Dir1_Change() {
    // Both containers are emptied and filled together, because row n of List1 must stay the file
    // in rutas_[n].
    List1->clear();
    rutas_.clear();
    for (const ListaVariablesArchivo& l : ListasVariables(Carpeta(), s_.Proyecto.CodigoProyecto)) {
        List1->addItem(QRutaVisible(l.ItemReal));
        rutas_.push_back(l.Ruta);
    }
    MuestraFinal();
}

void frmMostrarListas::MnuCargar_Click() {
    const int fila = List1->currentRow();
    // The row test must come first: with no current item the row is -1 and currentItem() is null.
    // A current item may also be unselected, and that does not count as a choice.
    if (fila < 0 || !List1->currentItem()->isSelected() || static_cast<size_t>(fila) >= rutas_.size()) {
        s_.UI->Mensaje("Seleccione un lista");
        return;
    }
    // Stored before the dialog closes; Salir leaves ListaElegida as it was.
    s_.Proyecto.ListaElegida = rutas_[static_cast<size_t>(fila)];
    done(Accepted);
}

void frmMostrarListas::MnuSalir_Click() { done(Rejected); }

} // namespace orva
