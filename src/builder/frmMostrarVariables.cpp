/*
 * Lists the additional variable files of the folder being browsed and saves, deletes, renames or
 * loads them. Dir1_Change fills List1 and rutas_ together, and Elegida relies on that shared order
 * to turn the selected row into a file. Saving, deleting and renaming are left to the builder
 * functions, and the list is read again only when they return true. Loading takes the folder as a
 * whole, whatever is selected, and closes the dialog.
 */
#include "builder/frmMostrarVariables.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "builder/variable_adicional.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "platform/rutas.h"
#include "platform/twips.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

frmMostrarVariables::frmMostrarVariables(Sesion& s, QWidget* padre) : frmCarpetaBase(s, padre, 200) {
    setObjectName(u"frmMostrarVariables"_s);
    setWindowTitle(u"Variables Adicionales"_s);
    LetraLista(u"Arial"_s);
    Label1 = new QLabel(u"Nombre de la variable: "_s, this);
    Label1->setObjectName(u"Label1"_s);
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    Text1 = new QLineEdit(u"Nueva"_s, this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setMaximumWidth(Px(5000));
    Pie()->addWidget(Label1);
    Pie()->addWidget(Text1);
    ConectaOrden(s_.UI, AgregaMenu("MnuGuardar", u"Guardar"_s), &QAction::triggered, this,
                 [this] { MnuGuardar_Click(); });
    ConectaOrden(s_.UI, AgregaMenu("MnuEliminar", u"Eliminar"_s), &QAction::triggered, this,
                 [this] { MnuEliminar_Click(); });
    ConectaOrden(s_.UI, AgregaMenu("MnuNombre", u"Nombre"_s), &QAction::triggered, this, [this] { MnuNombre_Click(); });
    ConectaOrden(s_.UI, AgregaMenu("MnuCargar", u"Cargar"_s), &QAction::triggered, this, [this] { MnuCargar_Click(); });
    // A click replaces whatever was typed in Text1, so Guardar and Nombre then start from the
    // clicked name.
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { Text1->setText(i->text()); });
    setGeometry(Px(5000), Px(900), Px(6000), Px(6800));
    setFixedHeight(Px(6800));

    // The project's local folder, or the root when it is gone.
    std::error_code ec;
    const std::filesystem::path& local = s.Proyecto.CarpetaLocal;
    // The error_code overload makes a failed query count as no directory instead of throwing. A
    // false from PonCarpeta also ends at the root.
    if (local.empty() || !std::filesystem::is_directory(local, ec) || !PonCarpeta(local)) PonCarpeta("/");
}

void frmMostrarVariables::Dir1_Change() {
    List1->clear();
    rutas_.clear();
    for (const VariableAdicionalArchivo& v : VariablesAdicionales(Carpeta(), s_.Proyecto.CodigoProyecto)) {
        List1->addItem(QRuta(v.NombreReal));
        rutas_.push_back(v.Ruta);
    }
    MuestraFinal();
}

std::filesystem::path frmMostrarVariables::Elegida() const {
    const int fila = List1->currentRow();
    // The order matters: an empty list gives row -1 and returns before currentItem() is
    // dereferenced. The current row can also be unselected, which counts as no choice.
    if (fila < 0 || !List1->currentItem()->isSelected() || static_cast<size_t>(fila) >= rutas_.size()) return {};
    return rutas_[static_cast<size_t>(fila)];
}

void frmMostrarVariables::MnuGuardar_Click() {
    if (GuardaVariableAdicional(s_, Carpeta(), DeCadenaQt(Text1->text()))) Dir1_Change();
}

void frmMostrarVariables::MnuEliminar_Click() {
    const std::filesystem::path ruta = Elegida();
    // currentItem() is read only once Elegida has found a file, as it can be null otherwise.
    const std::string nombre = ruta.empty() ? std::string() : DeCadenaQt(List1->currentItem()->text());
    if (EliminaVariableAdicional(s_, ruta, nombre)) Dir1_Change();
}

void frmMostrarVariables::MnuNombre_Click() {
    if (RenombraVariableAdicional(s_, Elegida(), Carpeta(), DeCadenaQt(Text1->text()))) Dir1_Change();
}

void frmMostrarVariables::MnuCargar_Click() {
    AgregaVariablesAdicionales(s_, TextoExactoDeRuta(Carpeta()));
    if (s_.Hooks.ConstruyeMenuTemas) s_.Hooks.ConstruyeMenuTemas(s_);
    if (s_.Hooks.MuestraMenuNavegacion) s_.Hooks.MuestraMenuNavegacion(s_);
    done(Accepted);
}

} // namespace orva
