/*
 * Builds the shared part of the folder dialogs and keeps the place box, the folder tree and
 * carpeta_ in step. Choosing a place goes through PonCarpeta, which normalises the path, finds the
 * closest place and moves the tree; a selection in the tree sets carpeta_ directly. Both ways end
 * in the virtual Dir1_Change, where the derived dialog refills its list. The constructor calls
 * neither, so carpeta_ is empty until PonCarpeta succeeds or a folder is selected.
 */
#include "project/frmCarpetaBase.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/qt_texto.h"
#include "project/lista_proyectos.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

namespace fs = std::filesystem;

// True when `carpeta` lies in `lugar` (or is it).
bool Contiene(const fs::path& lugar, const fs::path& carpeta) {
    auto l = lugar.begin(), c = carpeta.begin();
    for (; l != lugar.end(); ++l, ++c) {
        if (l->empty()) continue;   // a trailing separator
        // Comparing whole components keeps "/mnt/a" from holding "/mnt/ab", as a plain text prefix
        // would. The test is purely lexical, so both paths should be absolute and normalised.
        if (c == carpeta.end() || *l != *c) return false;
    }
    return true;
}

} // namespace

frmCarpetaBase::frmCarpetaBase(Sesion& s, QWidget* padre, int anchoCarpetas) : QDialog(padre), s_(s) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    barra_ = new QMenuBar(this);
    raiz->setMenuBar(barra_);

    divisor_ = new QSplitter(Qt::Horizontal, this);
    divisor_->setObjectName(u"Image1"_s);
    divisor_->setChildrenCollapsible(false);
    raiz->addWidget(divisor_);

    izquierda_ = new QWidget(divisor_);
    auto* columna = new QVBoxLayout(izquierda_);
    columna->setContentsMargins(0, 0, 0, 0);
    Drive1 = new QComboBox(izquierda_);
    Drive1->setObjectName(u"Drive1"_s);
    columna->addWidget(Drive1);
    modelo_ = new QFileSystemModel(this);
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo_->setRootPath(u"/"_s);
    Dir1 = new QTreeView(izquierda_);
    Dir1->setObjectName(u"Dir1"_s);
    Dir1->setModel(modelo_);
    // Column 0 is the name; the other details of the file model are hidden.
    for (int c = 1; c < modelo_->columnCount(); ++c) Dir1->hideColumn(c);
    Dir1->header()->hide();
    columna->addWidget(Dir1);

    auto* derecha = new QWidget(divisor_);
    auto* lista = new QVBoxLayout(derecha);
    lista->setContentsMargins(0, 0, 0, 0);
    List1 = new QListWidget(derecha);
    List1->setObjectName(u"List1"_s);
    lista->addWidget(List1, 1);
    // Starts empty; derived dialogs add their boxes through Pie(), and the stretch of 1 gives
    // spare height to the list.
    pie_ = new QVBoxLayout;
    lista->addLayout(pie_);
    divisor_->setStretchFactor(1, 1);
    divisor_->setSizes({anchoCarpetas, 600});

    CargaLugares();
    // `activated` fires when the user chooses, not on setCurrentIndex, so PonCarpeta can move the
    // box without coming back here.
    connect(Drive1, &QComboBox::activated, this, &frmCarpetaBase::Drive1_Change);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual) {
                // While PonCarpeta moves the tree itself, the change is ignored; it rebuilds the
                // list at the end.
                if (poniendo_ || !actual.isValid()) return;
                carpeta_ = DeQRuta(modelo_->filePath(actual));
                Dir1_Change();
            });
}

void frmCarpetaBase::CargaLugares() {
    Drive1->addItem(u"Carpeta personal (%1)"_s.arg(QDir::homePath()), QDir::homePath());
    // With the root as a place, PonCarpeta finds a holder for any absolute folder.
    Drive1->addItem(u"Raíz del sistema (/)"_s, u"/"_s);
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString r = v.rootPath();
        if (!v.isValid() || !v.isReady() || r == u"/"_s) continue;
        // Keeps system mounts out of the box. The root was added above and is skipped by the
        // previous test.
        if (!r.startsWith(u"/media/"_s) && !r.startsWith(u"/mnt/"_s) && !r.startsWith(u"/run/media/"_s)) continue;
        const QString nombre = v.displayName().isEmpty() ? r : v.displayName();
        Drive1->addItem(u"%1 (%2)"_s.arg(nombre, r), r);
    }
}

void frmCarpetaBase::Drive1_Change(int indice) {
    const fs::path lugar = DeQRuta(Drive1->itemData(indice).toString());
    std::error_code ec;
    // A place that cannot be read is ignored.
    if (!fs::is_directory(lugar, ec)) return;
    PonCarpeta(lugar);
}

bool frmCarpetaBase::PonCarpeta(const fs::path& carpeta) {
    std::error_code ec;
    // Nothing has changed at this point, so a refusal leaves the dialog as it was. The error_code
    // form makes an unreadable path a plain false instead of an exception.
    if (carpeta.empty() || !fs::is_directory(carpeta, ec)) return false;
    // Contiene compares components, so "." and ".." have to be resolved first.
    fs::path absoluta = fs::absolute(carpeta, ec).lexically_normal();
    // "/a/b/" is the folder "/a/b".
    if (!absoluta.has_filename() && absoluta.has_relative_path()) absoluta = absoluta.parent_path();
    // The place that holds the folder most closely.
    int mejor = -1;
    size_t largo = 0;
    for (int i = 0; i < Drive1->count(); ++i) {
        const fs::path lugar = DeQRuta(Drive1->itemData(i).toString());
        const size_t n = lugar.native().size();
        // For "/mnt/a/b", both "/" (length 1) and "/mnt/a" (length 6) match, and the longer wins.
        // On equal lengths the earlier item stays.
        if (Contiene(lugar, absoluta) && (mejor < 0 || n > largo)) {
            mejor = i;
            largo = n;
        }
    }
    // Setting the current index below emits currentChanged; without the flag Dir1_Change would run
    // there as well, before this function has finished.
    poniendo_ = true;
    if (mejor >= 0) {
        Drive1->setCurrentIndex(mejor);
        Dir1->setRootIndex(modelo_->index(Drive1->itemData(mejor).toString()));
    }
    const QModelIndex i = modelo_->index(QRuta(absoluta));
    Dir1->setCurrentIndex(i);
    Dir1->expand(i);
    Dir1->scrollTo(i);
    poniendo_ = false;
    // Must be set before Dir1_Change, which reads the folder through Carpeta().
    carpeta_ = absoluta;
    Dir1_Change();
    return true;
}

QAction* frmCarpetaBase::AgregaMenu(const char* nombre, const QString& titulo) {
    QAction* a = barra_->addAction(titulo);
    a->setObjectName(QString::fromLatin1(nombre));
    return a;
}

// Hiding the left panel takes both the place box and the tree with it.
void frmCarpetaBase::OcultaCarpetas(bool ocultas) { izquierda_->setVisible(!ocultas); }

void frmCarpetaBase::LlenaProyectos(const std::string& codigoLocal) {
    List1->clear();
    const ListaCarpetaProyectos l = ListaProyectos(carpeta_, codigoLocal);
    for (const std::string& i : l.Items) List1->addItem(ACadenaQt(i));
    MuestraFinal();
    // Selected after the scroll to the end, so that the project's own row decides what shows; with
    // no match the end of the list stays in view.
    if (l.Seleccion >= 0) List1->setCurrentRow(l.Seleccion);
}

void frmCarpetaBase::LetraLista(const QString& familia) {
    QFont letra(familia);
    // The hint guides the substitute when the family isn't installed: "Courier New" falls back to
    // a fixed-width font.
    letra.setStyleHint(familia.startsWith(u"Courier"_s) ? QFont::Monospace : QFont::SansSerif);
    letra.setPointSize(8);
    letra.setBold(false);
    List1->setFont(letra);
}

void frmCarpetaBase::MuestraFinal() {
    // An empty list has no last item to scroll to.
    if (List1->count() > 0) List1->scrollToItem(List1->item(List1->count() - 1), QAbstractItemView::PositionAtTop);
}

} // namespace orva
