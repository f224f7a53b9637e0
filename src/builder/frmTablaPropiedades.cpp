/*
 * Shows the current table's options in lists and hands the choices back to the core through one
 * PanelPropiedades. LlenaListas takes the panel from the session and selects the rows it names;
 * Eleccion goes the other way, starting from a copy of that panel. The link between both is
 * position: row i of a list stands for entry i of the matching vector, so rows must not be sorted
 * or filtered. The constructor creates the lists before it calls LlenaListas, and the buttons read
 * them before closing.
 */
#include "builder/frmTablaPropiedades.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/qt_comandos.h"
#include "platform/qt_controles.h"
#include "platform/qt_texto.h"
#include "platform/twips.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// Names and places a control, then returns it with its own type so that it can be stored without a
// cast. The control must arrive with its parent already set: padre is not used to give it one.
template <typename T>
T* Control(QWidget* padre, const QString& nombre, int x, int y, int ancho, int alto, T* c) {
    c->setObjectName(nombre);
    c->setGeometry(Px(x), Px(y), Px(ancho), Px(alto));
    Q_UNUSED(padre);
    return c;
}

void Llena(QListWidget* l, const std::vector<std::string>& items) {
    l->clear();
    for (const std::string& i : items) l->addItem(ACadenaQt(i));
}

// An index outside the list leaves nothing selected: with three items, both -1 and 3 only clear
// the selection.
void Elige(QListWidget* l, int32_t i) {
    l->clearSelection();
    if (i >= 0 && i < l->count()) {
        l->setCurrentRow(i);
        l->item(i)->setSelected(true);
    }
}

// The inverse of Elige: the first selected row, or -1 when there is none. It asks each item rather
// than currentRow(), which can point at a row that is not selected.
int32_t Elegido(const QListWidget* l) {
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) return i;
    return -1;
}

} // namespace

frmTablaPropiedades::frmTablaPropiedades(Sesion& s, QWidget* padre) : QDialog(padre), s_(s) {
    setObjectName(u"frmTablaPropiedades"_s);
    setWindowTitle(u"Propiedades de la tabla"_s);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Closing destroys the dialog, so no pointer to it may be used afterwards. Qt defers the
    // deletion to the event loop, which lets a button's handler call close() and still return
    // normally.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto boton = [this](const char* nombre, const QString& texto, int x, int y, int w, int h) {
        return Control(this, QString::fromLatin1(nombre), x, y, w, h, new QPushButton(texto, this));
    };
    auto rotulo = [this](const char* nombre, const QString& texto, int x, int y, int w, int h) {
        return Control(this, QString::fromLatin1(nombre), x, y, w, h, new QLabel(texto, this));
    };
    // With varios the list accepts several rows, as List_AVH and List_Media need because the panel
    // keeps one flag per row for them. The other lists are kept as a single index.
    auto lista = [this](const char* nombre, bool varios, int x, int y, int w, int h) {
        auto* l = Control(this, QString::fromLatin1(nombre), x, y, w, h, new QListWidget(this));
        l->setSelectionMode(varios ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        return l;
    };
    BotAbsolutos = boton("BotAbsolutos", u"Sólo Absolutos [Ctrl+C]"_s, 360, 240, 1575, 495);
    BotVerticales = boton("BotVerticales", u"Sólo Verticales [Ctrl+V]"_s, 2880, 240, 1575, 495);
    BotPredeterminadas = boton("BotPredeterminadas", u"Predeterminadas [Ctrl+D]"_s, 5280, 240, 1575, 495);
    rotulo("Label1", u"Porcentajes"_s, 240, 960, 1215, 255);
    List_AVH = lista("List_AVH", true, 240, 1200, 1815, 1230);
    rotulo("Label2", u"Medias"_s, 2520, 960, 1095, 255);
    List_Media = lista("List_Media", true, 2520, 1200, 1815, 1230);
    rotulo("Label3", u"Test"_s, 4920, 960, 975, 255);
    List_Test = lista("List_Test", false, 4920, 1200, 2175, 1230);
    rotulo("Label4", u"Decimales"_s, 5520, 2640, 855, 255);
    rotulo("Label7", u"%"_s, 5280, 2880, 135, 255);
    rotulo("Label5", u"Medias"_s, 6360, 2880, 615, 255);
    List_DecPor = lista("List_DecPor", false, 5040, 3240, 735, 1035);
    List_DecMed = lista("List_DecMed", false, 6240, 3240, 735, 1035);
    rotulo("Label9", u"Ponderar"_s, 240, 2760, 1575, 255);
    List_Pondera = lista("List_Pondera", false, 240, 3000, 1815, 1230);
    rotulo("Label6", u"Orden (Local)"_s, 2520, 2760, 1335, 255);
    List_Orden = lista("List_Orden", false, 2520, 3000, 1815, 1230);
    BotAceptar = boton("BotAceptar", u"Aceptar"_s, 3600, 4800, 855, 375);
    BotAplicar = boton("BotAplicar", u"Aplicar"_s, 4800, 4800, 855, 375);
    BotSalir = boton("BotSalir", u"Salir"_s, 6000, 4800, 855, 375);
    setFixedSize(Px(7335), Px(5520));
    AjustaAnchosATextos(this);
    move(Px(2000), Px(2000));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a list would otherwise
    // trigger one of them.
    for (QPushButton* b : {BotAbsolutos, BotVerticales, BotPredeterminadas, BotAceptar, BotAplicar, BotSalir})
        b->setAutoDefault(false);

    ConectaOrden(s_.UI, BotAbsolutos, &QPushButton::clicked, this, [this] { BotAbsolutos_Click(); });
    ConectaOrden(s_.UI, BotVerticales, &QPushButton::clicked, this, [this] { BotVerticales_Click(); });
    ConectaOrden(s_.UI, BotPredeterminadas, &QPushButton::clicked, this, [this] { BotPredeterminadas_Click(); });
    ConectaOrden(s_.UI, BotAplicar, &QPushButton::clicked, this, [this] { BotAplicar_Click(); });
    ConectaOrden(s_.UI, BotAceptar, &QPushButton::clicked, this, [this] { BotAceptar_Click(); });
    ConectaOrden(s_.UI, BotSalir, &QPushButton::clicked, this, [this] { BotSalir_Click(); });
    LlenaListas();
}

void frmTablaPropiedades::LlenaListas() {
    panel_ = LlenaPanel(s_);
    Llena(List_AVH, panel_.Porcentajes);
    // Needs at least as many flags as texts, since the index is not checked. Flags true, false,
    // true select rows 0 and 2.
    for (int i = 0; i < List_AVH->count(); ++i) List_AVH->item(i)->setSelected(panel_.PorcentajesElegidos[static_cast<size_t>(i)]);
    Llena(List_Media, panel_.Medias);
    for (int i = 0; i < List_Media->count(); ++i) List_Media->item(i)->setSelected(panel_.MediasElegidas[static_cast<size_t>(i)]);
    Llena(List_Test, panel_.Tests);
    Elige(List_Test, panel_.Test);
    Llena(List_Pondera, panel_.Ponderar);
    Elige(List_Pondera, panel_.Pondera);
    Llena(List_DecPor, panel_.DecPor);
    Elige(List_DecPor, panel_.DecimalesPor);
    Llena(List_DecMed, panel_.DecMed);
    Elige(List_DecMed, panel_.DecimalesMed);
    Llena(List_Orden, panel_.Orden);
    Elige(List_Orden, panel_.OrdenElegido);
}

PanelPropiedades frmTablaPropiedades::Eleccion() const {
    // Starting from the stored panel keeps its texts and gives the flag vectors their size, as the
    // loops below only overwrite entries.
    PanelPropiedades p = panel_;
    for (int i = 0; i < List_AVH->count(); ++i) p.PorcentajesElegidos[static_cast<size_t>(i)] = List_AVH->item(i)->isSelected();
    for (int i = 0; i < List_Media->count(); ++i) p.MediasElegidas[static_cast<size_t>(i)] = List_Media->item(i)->isSelected();
    // A list with nothing selected gives -1, here and in the four indexes that follow.
    p.Test = Elegido(List_Test);
    p.Pondera = Elegido(List_Pondera);
    p.DecimalesPor = Elegido(List_DecPor);
    p.DecimalesMed = Elegido(List_DecMed);
    p.OrdenElegido = Elegido(List_Orden);
    return p;
}

void frmTablaPropiedades::BotAbsolutos_Click() {
    // The selections in the lists are not read here, so unapplied choices are dropped when the
    // window closes.
    PanelSolo(s_, 1);
    close();
}

void frmTablaPropiedades::BotVerticales_Click() {
    PanelSolo(s_, 2);
    close();
}

void frmTablaPropiedades::BotPredeterminadas_Click() {
    PanelPredeterminadas(s_, Eleccion());
    close();
}

// Leaves the window open and panel_ as it was loaded; the next Eleccion reads the lists again over
// that same panel.
void frmTablaPropiedades::BotAplicar_Click() { AplicaPanel(s_, Eleccion()); }

void frmTablaPropiedades::BotAceptar_Click() {
    BotAplicar_Click();
    close();
}

// Drops choices not yet applied, but does not undo an earlier Aplicar.
void frmTablaPropiedades::BotSalir_Click() { close(); }

} // namespace orva
