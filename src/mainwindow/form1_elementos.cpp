// The elements side of the main window: the elements grid Fg4 mirrors the rows
// and marks the core keeps for the edited variable, the navigation grid Fg5 its
// marks, the topics grid Fg6 the topics index; the mouse and keys of these grids,
// the status bar's mouse, and the Elementos, Tabla and Variables commands of the
// table builder.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "builder/elementos.h"
#include "builder/filtros_elementos.h"
#include "builder/grillas.h"
#include "builder/variable_adicional.h"
#include "builder/variable_editada.h"
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "mainwindow/form1.h"
#include "tables/navegacion.h"
#include "mainwindow/geometria.h"
#include "platform/qt_comandos.h"
#include "platform/qt_controles.h"
#include "platform/qt_texto.h"
#include "platform/twips.h"
#include "builder/frmMostrarVariables.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// The lowest byte is red and the third is blue, the reverse of the usual RGB order: 0x0000FF is
// pure red and 0xFF0000 pure blue.
QColor ColorWindows(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Turns a function into an event filter. The QObject parent owns it, so the filters installed
// below are created with new and never deleted by hand. A true result from the function stops the
// event, and false lets the watched widget handle it as usual.
class FiltroEventos : public QObject {
public:
    FiltroEventos(QObject* padre, std::function<bool(QEvent*)> f) : QObject(padre), f_(std::move(f)) {}
    // Only the events of `tipos` reach `f`: a member of the window that `f` calls
    // is never called for the events its widgets get while it is destroyed.
    FiltroEventos(QObject* padre, std::initializer_list<QEvent::Type> tipos, std::function<bool(QEvent*)> f)
        : QObject(padre), f_(std::move(f)), tipos_(tipos) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // An empty list means no restriction, so a filter built with the first constructor passes
        // every event on to its function.
        if (!tipos_.empty() && std::find(tipos_.begin(), tipos_.end(), e->type()) == tipos_.end()) return false;
        return f_(e);
    }

private:
    std::function<bool(QEvent*)> f_;
    std::vector<QEvent::Type> tipos_;
};

// Never returns null for a cell inside the grid: a missing item is created on demand. The grid
// owns the item from setItem on, so callers must not delete it.
QTableWidgetItem* Celda(QTableWidget* g, int r, int c) {
    QTableWidgetItem* i = g->item(r, c);
    if (!i) {
        i = new QTableWidgetItem;
        g->setItem(r, c, i);
    }
    return i;
}

// Only Shift and Ctrl survive, so Alt with a click counts as a plain click. Both keys together
// give both bits, which is why a test such as mods == ConCtrl is false for Ctrl+Shift.
int Modificadores(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? ConMayus : 0) | (m & Qt::ControlModifier ? ConCtrl : 0);
}

// Zero means that the key is none of the grid's own, and AtiendeTeclaFg4 then leaves it to Qt and
// the menus. The Enter key of the main block and that of the keypad count as one.
int CodigoTecla(int tecla) {
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TeclaEnter;
    case Qt::Key_Escape: return TeclaEsc;
    case Qt::Key_Up: return TeclaArriba;
    case Qt::Key_Down: return TeclaAbajo;
    case Qt::Key_Insert: return TeclaInsertar;
    case Qt::Key_Delete: return TeclaSuprimir;
    case Qt::Key_F2: return TeclaF2;
    case Qt::Key_F12: return TeclaF12;
    default: return 0;
    }
}

} // namespace

// The hooks let the core ask for a repaint without knowing the window. Those that capture this are
// valid only as long as the window lives.
void form1::ConectaElementos() {
    sesion_.Hooks.MuestraVariableEditada = [](Sesion& s) { MuestraVariableEditada(s); };
    sesion_.Hooks.PintaElementos = [this](Sesion&) { PintaElementos(); };
    sesion_.Hooks.ConstruyeMenuTemas = [this](Sesion& s) {
        // The index is built before it is painted, and its rows are limited to the length that can
        // be in view.
        ConstruyeMenuTemas(s, CaracteresVisibles());
        PintaTemas();
    };
    sesion_.Hooks.AgregaVariablesAdicionales = [](Sesion& x, const std::string& carpeta) {
        AgregaVariablesAdicionales(x, carpeta);
    };
    ConectaComandosElementos();
    ConectaMenuElementos();
    ConectaFg4();
    ConectaFg5();
    ConectaFg6();
    // A mouse button on the status bar draws the edited variable again.
    statusBar()->installEventFilter(new FiltroEventos(statusBar(), [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonPress && !sesion_.Ventana.ProcesoEnCurso) MuestraVariableEditada(sesion_);
        return false;
    }));
}

void form1::ConectaComandosElementos() {
    // Every command repaints the grids from the core's rows and marks.
    auto conecta = [this](const std::string& nombre, std::function<void()> orden) {
        // A name without an action is skipped, so a missing menu entry disables its command and
        // nothing else.
        if (QAction* a = Accion(nombre)) {
            ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, orden] {
                if (ProcesoOcupado()) return;
                orden();
                // Both grids are painted after each command, since one order can change the rows
                // of Fg4 and the marks of Fg5 together. The orders below therefore only change the
                // session and need no repaint of their own.
                PintaElementos();
                PintaMarcasNavegacion();
            });
            conComando_.insert(a);
        }
    };
    Sesion& s = sesion_;
    conecta("MnuTablaEditarEjeX", [&s] { EditarVariable(s, 1); });
    conecta("MnuTablaEditarEjeY", [&s] { EditarVariable(s, 2); });
    conecta("MnuVariablesEditarNuevo", [&s] { EditarVariable(s, 3); });
    conecta("MnuVariablesEditarAgregar", [&s] { EditarVariable(s, 4); });
    conecta("MnuElementosEjeX", [&s] { PasarAlEje(s, "X"); });
    conecta("MnuElementosEjeY", [&s] { PasarAlEje(s, "Y"); });
    conecta("MnuElementosOperacionesUnion", [&s] { MnuElementosUnir_Click(s); });
    conecta("MnuElementosOperacionesInterseccion", [&s] { MnuElementosIntersectar_Click(s); });
    conecta("MnuElementosOperacionesComplemento", [&s] { MnuElementosNegar_Click(s); });
    conecta("MnuElementosOperacionesFiltrarGrupo", [&s] { MnuElementosFiltrarGrupo_Click(s); });
    conecta("MnuElementosModificarCopiar", [&s] { MnuElementosCopiar_Click(s); });
    conecta("MnuElementosModificarCortar", [&s] { MnuElementosEliminar_Click(s); });
    conecta("MnuElementosModificarInsertarAbajo", [&s] { MnuElementosInsertar_Click(s); });
    conecta("MnuElementosModificarInsertarTitulo", [&s] { MnuElementosInsertarTitulo_Click(s); });
    conecta("MnuElementosModificarCambiarNombre", [&s] { MnuEditarCambiarNombre_Click(s); });
    conecta("MnuElementosVariosOrden", [&s] { MnuElementosOrden_Click(s); });
    conecta("MnuElementosVariosBaseTotal", [&s] { MnuElementosBaseTotal_Click(s); });
    conecta("MnuElementosCancelar", [&s] { MnuElementosCancelarSeleccion_Click(s); });
    conecta("MnuElementosAdicional", [this, &s] {
        frmMostrarVariables variables(s, this);
        // exec returns when the dialog closes, so the repaint that follows the order already shows
        // what was chosen in it.
        variables.exec();
    });
    conecta("MnuElementosFiltroNuevo", [this, &s] {
        MnuFiltroNuevo_Click(s);
        Fg4_->setFocus();
    });
    conecta("MnuElementosFiltroAgregar", [this, &s] {
        MnuFiltroAgregar_Click(s);
        Fg4_->setFocus();
    });
    conecta("MnuElementosFiltroQuitarUltimo", [this, &s] {
        MnuFiltroQuitar_Click(s);
        Fg4_->setFocus();
    });
    conecta("MnuElementosFiltroQuitarTodos", [&s] { MnuElementosFiltroQuitarTodos_Click(s); });
    conecta("MnuTablaQuitarEjeX", [&s] { MnuTablaQuitarX_Click(s); });
    conecta("MnuTablaQuitarEjeY", [&s] { MnuTablaQuitarY_Click(s); });
    conecta("MnuTablaQuitarFiltro", [&s] { MnuTablaQuitarFiltro_Click(s); });
    conecta("MnuTablaQuitarTodo", [&s] { MnuTablaQuitarTodo_Click(s); });
    conecta("MnuVariablesGrupoGrilla", [&s] { MnuVariablesGrupo_Click(s, false); });
    conecta("MnuVariablesGrupoSuma", [&s] { MnuVariablesGrupo_Click(s, true); });
    conecta("MnuVariablesCancelar", [&s] { MnuVariablesCancelarSeleccion_Click(s); });
}

void form1::ConectaMenuElementos() {
    for (const char* marca : {"MnuElementosVariosOrdenar", "MnuElementosVariosEliminarVacias"})
        if (QAction* a = Accion(marca)) a->setCheckable(true);
    // The marks are read from the core at every opening, which also corrects the toggle Qt makes
    // by itself when a checkable item is clicked.
    if (QMenu* m = Menu("MnuElementos")) connect(m, &QMenu::aboutToShow, this, [this] { PreparaMenuElementos(); });
    // The check of the operands warns once the submenu is open. It only warns: the
    // message's window closes every open menu, so the submenu opens again where it
    // was, without a second check, and its items stay within reach.
    if (QMenu* m = Menu("MnuElementosOperaciones")) {
        // The flag is shared by both lambdas and outlives this method. It is true only between the
        // decision to reopen and the aboutToShow that popup raises.
        auto reabierto = std::make_shared<bool>(false);
        connect(m, &QMenu::aboutToShow, this, [this, m, reabierto] {
            // Reads and clears the flag in one step. The reopened menu skips the check once, and
            // the next opening by the user is checked again. Without this, a refused check would
            // reopen the menu and warn endlessly.
            if (std::exchange(*reabierto, false)) return;
            // aboutToShow comes before the menu is on screen. The zero timer waits for the event
            // loop, when isVisible and pos describe the open menu.
            QTimer::singleShot(0, this, [this, m, reabierto] {
                // Place and visibility are read before the check, because its message can close
                // the menu.
                const QPoint lugar = m->pos();
                const bool abierto = m->isVisible();
                const bool aceptado = MnuElementosOperaciones_Click(sesion_);
                PintaElementos();
                // The menu reopens only if the check refused, the menu was open before it and is
                // closed now. If the user had already left it, it stays closed.
                if (aceptado || !abierto || m->isVisible()) return;
                *reabierto = true;
                m->popup(lugar);
            });
        });
    }
}

void form1::ConectaFg4() {
    // Marks are cell colours the core keeps; the grid's own selection stays out of it.
    Fg4_->setSelectionMode(QAbstractItemView::NoSelection);
    Fg4_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg4_->setTabKeyNavigation(false);
    // Follows the moves that the grid makes itself, such as an arrow key the core did not take.
    // PintaElementos blocks the grid's signals, so its own setCurrentCell does not come back
    // through here. The row is -1 when the grid loses its current cell.
    connect(Fg4_, &QTableWidget::currentCellChanged, this, [this](int fila) {
        if (fila < 0) return;
        sesion_.Constructor.FilaElementoActual = fila;
        Fg4_SelChange(sesion_);
    });
    // Qt sends mouse events to the viewport of a scroll area and keys to the grid itself, hence
    // two filters on two objects.
    Fg4_->viewport()->installEventFilter(
        new FiltroEventos(Fg4_, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick},
                          [this](QEvent* e) { return AtiendeRatonFg4(e); }));
    Fg4_->installEventFilter(new FiltroEventos(Fg4_, {QEvent::KeyPress, QEvent::ShortcutOverride},
                                               [this](QEvent* e) { return AtiendeTeclaFg4(e); }));
}

// Every button event is consumed, even while a process runs or outside the rows, so Qt's own click
// handling never competes with the core's marks. What Qt would have done and is still wanted, such
// as taking the focus, has to be done here.
bool form1::AtiendeRatonFg4(QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease &&
        e->type() != QEvent::MouseButtonDblClick)
        return false;
    if (ProcesoOcupado()) return true;
    auto* m = static_cast<QMouseEvent*>(e);
    // rowAt gives -1 below the last row, which the branches treat as no row.
    const int fila = Fg4_->rowAt(static_cast<int>(m->position().y()));
    const int mods = Modificadores(m->modifiers());
    // Qt sends press, release, double click and release. The first release has already set
    // filaPulsadaFg4_ to -1, so the last one does not reach Fg4_MouseUp and cannot disturb the new
    // filter.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (m->button() == Qt::LeftButton && fila >= 0) {
            sesion_.Constructor.FilaElementoActual = fila;
            MnuFiltroNuevo_Click(sesion_);
            PintaElementos();
            Fg4_->setFocus();
        }
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        // A drag needs a valid row at both ends. Pressed on row 2 and released on row 5, the core
        // gets 2, 5 and the modifiers held at the release, not those of the press.
        if (m->button() == Qt::LeftButton && fila >= 0 && filaPulsadaFg4_ >= 0) {
            Fg4_MouseUp(sesion_, filaPulsadaFg4_, fila, mods);
            sesion_.Constructor.FilaElementoActual = fila;
            PintaElementos();
            Fg4_SelChange(sesion_);
        }
        // Cleared even when the button is released outside the rows, so that a later release
        // cannot pair with an old press.
        filaPulsadaFg4_ = -1;
        return true;
    }
    Fg4_->setFocus();
    // The right button records no pressed row and does not move the current one, so the menu works
    // on the marks already there.
    if (m->button() == Qt::RightButton) {
        PreparaMenuElementos();
        if (QMenu* menu = Menu("MnuElementos")) menu->popup(m->globalPosition().toPoint());
        return true;
    }
    if (m->button() != Qt::LeftButton || fila < 0) return true;
    filaPulsadaFg4_ = fila;
    // The current row is stored before the core handles the press, and the paint comes after it,
    // so that PintaElementos puts the grid's current cell on the clicked row.
    sesion_.Constructor.FilaElementoActual = fila;
    Fg4_MouseDown(sesion_, fila, mods);
    PintaElementos();
    Fg4_SelChange(sesion_);
    return true;
}

// A key arrives twice: first as ShortcutOverride, where the grid claims it, then as KeyPress,
// where the core acts on it.
bool form1::AtiendeTeclaFg4(QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const int codigo = CodigoTecla(k->key());
    // The grid's own keys come before the menus' (F2 renames here, it does
    // not open Mostrar Estructura).
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key to the grid instead of firing a menu
        // shortcut. This happens during a process too, so the menu's F2 does not fire from the
        // grid then either.
        if (codigo == 0) return false;
        e->accept();
        return true;
    }
    if (codigo == 0 || ProcesoOcupado()) return false;
    // With no current cell Qt reports -1, and the core gets row 0 instead.
    sesion_.Constructor.FilaElementoActual = std::max(0, Fg4_->currentRow());
    // False means that the core has no use for the key. It then goes on to the grid, whose own
    // move comes back through currentCellChanged.
    if (!Fg4_KeyDown(sesion_, codigo, Modificadores(k->modifiers()))) return false;
    PintaElementos();
    Fg4_SelChange(sesion_);
    return true;
}

void form1::ConectaFg5() {
    Fg5_->viewport()->installEventFilter(new FiltroEventos(Fg5_, {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick},
                                                           [this](QEvent* e) { return AtiendeRatonFg5(e); }));
    // This filter has no type list, so the event type is tested before any member of the window is
    // touched. Escape clears the marks and still reaches the grid.
    Fg5_->installEventFilter(new FiltroEventos(Fg5_, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        MnuVariablesCancelarSeleccion_Click(sesion_);
        PintaMarcasNavegacion();
        return false;
    }));
    connect(Fg5_, &QTableWidget::itemSelectionChanged, this, [this] {
        // The list is painted hidden: its own current cell is no choice of the user.
        if (!Fg5_->isVisible()) return;
        // The selected ranges are joined into one span, gaps included: ranges 2-4 and 7-7 give 2
        // to 7. The -1 start needs its own test for the minimum, since it would otherwise win over
        // every row.
        int desde = -1, hasta = -1;
        for (const QTableWidgetSelectionRange& r : Fg5_->selectedRanges()) {
            desde = desde < 0 ? r.topRow() : std::min(desde, r.topRow());
            hasta = std::max(hasta, r.bottomRow());
        }
        // An emptied selection leaves the current row and the core's state unchanged.
        if (desde < 0) return;
        sesion_.Tablas.FilaNavegacionActual = std::max(0, Fg5_->currentRow());
        Fg5_SelChange(sesion_, desde, hasta);
        if (desde != hasta) PintaMarcasNavegacion();
    });
}

// Unlike in Fg4, a plain left press returns false, so the grid also selects the row itself and
// itemSelectionChanged follows. Only the right button, double clicks and Ctrl alone are consumed
// here.
bool form1::AtiendeRatonFg5(QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    const int fila = Fg5_->rowAt(static_cast<int>(m->position().y()));
    // A double click loads the row (or opens the topics on a title).
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (m->button() != Qt::LeftButton || fila < 0 || ProcesoOcupado()) return true;
        Fg5_->setCurrentCell(fila, 0);
        EligeFilaNavegacion();
        return true;
    }
    if (m->button() == Qt::RightButton) {
        if (QMenu* menu = Menu("MnuVariables")) menu->popup(m->globalPosition().toPoint());
        return true;
    }
    if (m->button() != Qt::LeftButton || fila < 0 || ProcesoOcupado()) return false;
    const int mods = Modificadores(m->modifiers());
    // Read before Fg5_MouseDown, which may change it. If marks existed, even a plain click has to
    // repaint, or cleared marks would stay on screen.
    const bool habiaMarcas = sesion_.Ventana.SeleccionVariables == 1;
    sesion_.Tablas.FilaNavegacionActual = fila;
    Fg5_MouseDown(sesion_, fila, mods);
    if (mods == ConCtrl || habiaMarcas) PintaMarcasNavegacion();
    if (mods != ConCtrl) return false;
    // Ctrl toggles the mark only: the grid's own selection does not change.
    QSignalBlocker b(Fg5_);
    // NoUpdate moves the current cell without selecting it, and the blocked signals keep this move
    // from being taken for a new selection.
    Fg5_->setCurrentCell(fila, 0, QItemSelectionModel::NoUpdate);
    return true;
}

void form1::ConectaFg6() {
    // A topic scrolls the navigation list to its row.
    Fg6_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ConectaOrden(sesion_.UI, Fg6_.data(), &QTableWidget::cellDoubleClicked, this, [this] { EligeTema(); });
    // Enter does the same as a double click and is consumed, so the grid does not react to it as
    // well. Other keys keep their normal effect.
    Fg6_->installEventFilter(new FiltroEventos(Fg6_, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
        EligeTema();
        return true;
    }));
}

// setChecked raises toggled but not triggered, and the commands listen to triggered, so setting
// the marks here runs none of them.
void form1::PreparaMenuElementos() {
    const EstadoMenuElementos e = MnuElementos_Click(sesion_);
    if (QAction* a = Accion("MnuElementosVariosOrdenar")) a->setChecked(e.Ordenar);
    if (QAction* a = Accion("MnuElementosVariosEliminarVacias")) a->setChecked(e.EliminarVacias);
    if (QAction* a = Accion("MnuElementosModificarInsertarAbajo")) a->setEnabled(e.Insertar);
}

// Rebuilds the look of Fg4 from the core's rows alone. Items are reused between paints, so text,
// font, colours and hidden state are set again for every row; a property left out would keep the
// value of the row shown there before.
void form1::PintaElementos() {
    QTableWidget* g = Fg4_;
    if (!g) return;
    const auto& filas = sesion_.Constructor.FilasElementos;
    // The program's own settings of rows and current cell are no user selection.
    QSignalBlocker bloqueo(g);
    QFont letra(u"Arial"_s, 9);
    g->setFont(letra);
    g->setShowGrid(false);
    g->setWordWrap(false);
    g->setColumnCount(1);
    g->setRowCount(static_cast<int>(filas.size()));
    AltoDeFilas(g, Px(300));
    // This is the grid's own palette, whose Base Form_Resize sets to the title colour, so rows
    // without a background of their own take that colour.
    const QPalette& p = g->palette();
    for (size_t r = 0; r < filas.size(); ++r) {
        const FilaElemento& f = filas[r];
        const int fila = static_cast<int>(r);
        QTableWidgetItem* i = Celda(g, fila, 0);
        i->setText(ACadenaQt(f.Texto));
        QFont l = letra;
        l.setBold(f.Negrita);
        i->setFont(l);
        i->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A negative colour means none, and the palette's is used. For the background, the group
        // colour replaces the row's own and a mark replaces both: a marked group row shows the
        // highlight, and its group colour returns when the mark goes.
        QBrush texto = f.ColorTexto < 0 ? p.text() : QBrush(ColorWindows(f.ColorTexto));
        QBrush fondo = f.ColorFondo < 0 ? p.base() : QBrush(ColorWindows(f.ColorFondo));
        if (f.Grupo) fondo = QBrush(ColorWindows(sesion_.Ventana.ColorGrupo));
        if (f.Marcada) {
            texto = p.highlightedText();
            fondo = p.highlight();
        }
        i->setForeground(texto);
        i->setBackground(fondo);
        g->setRowHidden(fila, f.Oculta);
    }
    const int actual = sesion_.Constructor.FilaElementoActual;
    // A stored row past the end, possible after rows were removed, leaves the grid's current cell
    // alone.
    if (actual >= 0 && actual < g->rowCount()) g->setCurrentCell(actual, 0, QItemSelectionModel::NoUpdate);
}

// Grid 4 is the elements grid, and any other number reads the navigation list. A row outside the
// list counts as unmarked, so callers may pass -1.
bool form1::FilaMarcada(int grilla, int fila) const {
    if (grilla == 4) {
        const auto& f = sesion_.Constructor.FilasElementos;
        return fila >= 0 && static_cast<size_t>(fila) < f.size() && f[static_cast<size_t>(fila)].Marcada;
    }
    const auto& n = sesion_.Tablas.Navegacion;
    return fila >= 0 && static_cast<size_t>(fila) < n.size() && n[static_cast<size_t>(fila)].Marcada;
}

void form1::PintaMarcasNavegacion() {
    QTableWidget* g = Fg5_;
    const auto& filas = sesion_.Tablas.Navegacion;
    // A different row count means that the grid does not show this list yet, and colouring by
    // index would mark the wrong rows.
    if (!g || g->rowCount() != static_cast<int>(filas.size())) return;
    // The application's palette is used here, not the grid's: Form_Resize gives Fg5 the title
    // colour as Base, and unmarked rows would take it.
    const QPalette& p = QApplication::palette();
    for (size_t r = 0; r < filas.size(); ++r) {
        const FilaNavegacion& f = filas[r];
        for (int c = 0; c < g->columnCount(); ++c) {
            QTableWidgetItem* i = Celda(g, static_cast<int>(r), c);
            // A mark overrides the row's own colour, and a negative colour falls back to the
            // palette. Every column is coloured, so the mark spans the whole row.
            i->setForeground(f.Marcada ? p.highlightedText()
                                       : f.ColorTexto < 0 ? p.text() : QBrush(ColorWindows(f.ColorTexto)));
            i->setBackground(f.Marcada ? p.highlight()
                                       : f.ColorFondo < 0 ? p.base() : QBrush(ColorWindows(f.ColorFondo)));
        }
    }
}

size_t form1::CaracteresVisibles() const {
    // What lies further right than the desktop is wide is out of view on any
    // screen: a row holds no more of its label than that.
    const QFontMetrics letra(QFont(u"Arial"_s, 9));
    // The narrower of a blank and an l gives the highest count of characters that can fit. The
    // minimum of 1 keeps the division below from dividing by zero.
    const int blanco = std::max(1, std::min(letra.horizontalAdvance(u' '), letra.horizontalAdvance(u'l')));
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla) return kSangriaMaxima;
    // The width spans all screens of the desktop. At 1920 pixels and 3 per character this gives
    // 640 + 1 = 641, or kSangriaMaxima if that is smaller. Without a screen the maximum applies.
    return std::min(kSangriaMaxima, static_cast<size_t>(pantalla->virtualGeometry().width() / blanco) + 1);
}

// Temas must hold at least one entry, since the first is read whenever there are not several. A
// single empty entry means that there are no topics: the grid then shows one blank white row
// instead of bold rows in the title colour.
void form1::PintaTemas() {
    QTableWidget* g = Fg6_;
    const auto& temas = sesion_.Tablas.Temas;
    QSignalBlocker bloqueo(g);
    QFont letra(u"Arial"_s, 9);
    g->setFont(letra);
    g->setShowGrid(false);
    g->setWordWrap(false);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->clearContents();
    g->setRowCount(static_cast<int>(temas.size()));
    if (temas.size() > 1) AltoDeFilas(g, Px(350));
    const bool hayTemas = temas.size() > 1 || !temas.front().empty();
    QFont l = letra;
    l.setBold(hayTemas);
    const QBrush fondo = hayTemas ? QBrush(ColorWindows(sesion_.Ventana.ColorTitulo)) : QBrush(Qt::white);
    CeldasDeGrilla celdas;
    for (size_t r = 0; r < temas.size(); ++r)
        g->setItem(static_cast<int>(r), 0, celdas.Nueva(ACadenaQt(temas[r]), QBrush(Qt::black), fondo, l));
    g->setCurrentCell(0, 0);
}

void form1::EligeTema() {
    QTableWidget* g = Fg6_;
    // The current row serves when nothing is selected. Otherwise the bottom row of the last range
    // wins.
    int fila = g->currentRow();
    for (const QTableWidgetSelectionRange& r : g->selectedRanges()) fila = r.bottomRow();
    const QTableWidgetItem* i = fila >= 0 ? g->item(fila, 0) : nullptr;
    const int32_t destino = BuscaTema(sesion_, i ? DeCadenaQt(i->text()) : std::string());
    // A negative row or one past the end of the list does not scroll. scrollTo moves only the
    // view, so the selection and the marks of Fg5 stay as they were.
    if (destino >= 0 && destino < Fg5_->rowCount())
        Fg5_->scrollTo(Fg5_->model()->index(destino, 0), QAbstractItemView::PositionAtTop);
    // The topics close whether or not the search found a row. The flag has to change before
    // Form_Resize, which passes it to the layout.
    sesion_.Ventana.TemasVisibles = 0;
    Form_Resize();
}

} // namespace orva
