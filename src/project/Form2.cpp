/*
 * Runs the dialog that chooses a local project from the list of a folder. Menu entries, shortcuts,
 * a double click and Enter share a few handlers. The search word is kept in the session, so Ctrl+S
 * goes on with the word that the search box last stored. Opening or cancelling sets MeSalida
 * before the dialog ends, and CodigoElegido then gives the code of the current row.
 */
#include "project/Form2.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QShortcut>

#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "project/lista_proyectos.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

Form2::Form2(Sesion& s, QWidget* padre) : frmCarpetaBase(s, padre, 200) {
    setObjectName(u"Form2"_s);
    setWindowTitle(u"ORVAWIN - Abrir Proyecto Local"_s);
    LetraLista(u"Courier New"_s);
    ConectaOrden(s_.UI, AgregaMenu("MnuAbrir", u"ABRIR"_s), &QAction::triggered, this, [this] { MnuAbrir_Click(); });
    ConectaOrden(s_.UI, AgregaMenu("MnuLista", u"LISTA"_s), &QAction::triggered, this, [this] { MnuLista_Click(); });
    QAction* buscar = AgregaMenu("MnuBuscar", u"BUSCAR"_s);
    ConectaOrden(s_.UI, buscar, &QAction::triggered, this, [this] { MnuBuscar_Click(); });
    ConectaOrden(s_.UI, AgregaMenu("MnuCancelar", u"CANCELAR"_s), &QAction::triggered, this,
                 [this] { MnuCancelar_Click(); });
    auto* ctrlB = new QShortcut(QKeySequence(u"Ctrl+B"_s), this);
    ConectaOrden(s_.UI, ctrlB, &QShortcut::activated, this, [this] { MnuBuscar_Click(); });
    auto* ctrlS = new QShortcut(QKeySequence(u"Ctrl+S"_s), this);
    // Starts one row past the current one, so the match already selected is not found again: with
    // row 4 current, the search starts at row 5.
    ConectaOrden(s_.UI, ctrlS, &QShortcut::activated, this, [this] { Buscar(1); });
    ConectaOrden(s_.UI, List1, &QListWidget::itemDoubleClicked, this, [this] { MnuAbrir_Click(); });
    List1->installEventFilter(this);
}

std::string Form2::CodigoElegido() const {
    const QListWidgetItem* i = List1->currentItem();
    return i ? DeCadenaQt(i->text()).substr(0, 5) : std::string();
}

void Form2::Dir1_Change() { LlenaProyectos(s_.Proyecto.CodigoLocal); }

void Form2::Buscar(int16_t Desde) {
    std::vector<std::string> items;
    for (int i = 0; i < List1->count(); ++i) items.push_back(DeCadenaQt(List1->item(i)->text()));
    // currentRow is -1 when no row is current; raised to 0, it lets Buscar(0) start at the first
    // row.
    const int desde = std::max(List1->currentRow(), 0) + Desde;
    const int hallado = BuscaEnLista(items, s_.Ventana.PalabraBuscada, desde);
    if (hallado >= 0) List1->setCurrentRow(hallado);
}

void Form2::MnuBuscar_Click() {
    std::string palabra;
    s_.UI->PideTexto("Escriba el texto que desea buscar\n\nCTRL B abre este cuadro de diálogo\nCTRL S continúa la búsqueda",
                     "Buscar", s_.Ventana.PalabraBuscada, palabra);
    // Stored first, because Buscar takes the word from the session.
    s_.Ventana.PalabraBuscada = palabra;
    Buscar(0);
}

void Form2::MnuLista_Click() {
    std::vector<std::string> items;
    for (int i = 0; i < List1->count(); ++i) items.push_back(DeCadenaQt(List1->item(i)->text()));
    // Emptied first, so that a message left by earlier work is not shown as this one's.
    s_.MensajeError.clear();
    EscribeListaProyectos(s_, items);
    if (!s_.MensajeError.empty()) {
        s_.UI->Mensaje(s_.MensajeError);
        s_.MensajeError.clear();
    }
}

void Form2::MnuAbrir_Click() {
    // In Qt a row can be current without being selected, and CodigoElegido reads the current one,
    // so both are required.
    if (!List1->currentItem() || !List1->currentItem()->isSelected()) {
        s_.UI->Mensaje("No hay proyectos seleccionados");
        return;
    }
    MeSalida = 1;
    hide();
    done(Accepted);
}

void Form2::MnuCancelar_Click() {
    MeSalida = 0;
    hide();
    // Ends with done and not with reject, which is overridden to call this handler and would
    // recurse.
    done(Rejected);
}

// Esc and the close box are CANCELAR.
void Form2::reject() { MnuCancelar_Click(); }

bool Form2::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == List1 && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Qt tells the main key (Key_Return) from the keypad's (Key_Enter); returning true keeps
        // the list from handling either.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            MnuAbrir_Click();
            return true;
        }
    }
    return frmCarpetaBase::eventFilter(objeto, e);
}

} // namespace orva
