// The tables side of the main window: the table grid Fg3 takes the plan of the
// table display, the navigation grid Fg5 the rows of the navigation list, and
// the Tablas box, Fg5 and the Variables menu run the table line commands.
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "builder/grillas.h"
#include "builder/lineas_tabla.h"
#include "builder/variable_adicional.h"
#include "mainwindow/form1.h"
#include "mainwindow/geometria.h"
#include "platform/qt_colores.h"
#include "platform/qt_comandos.h"
#include "platform/qt_texto.h"
#include "platform/texto.h"
#include "platform/qt_controles.h"
#include "platform/twips.h"
#include "sesion/sesion.h"
#include "tables/navegacion.h"
#include "tables/reinicio.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// A cell of the navigation grid that makes its text when it is drawn or read,
// from the row of the navigation list it shows: a grid of tens of thousands of
// rows holds no text for the rows out of view. The list changes only where
// the grid is drawn again (its marks and colours are the cell's own). A text
// set on the cell is the cell's.
class CeldaDeFilaNavegacion : public QTableWidgetItem {
public:
    CeldaDeFilaNavegacion(const QTableWidgetItem& modelo, const std::vector<FilaNavegacion>& filas, int fila,
                          int columna, size_t visibles)
        : QTableWidgetItem(modelo), filas_(&filas), fila_(fila), columna_(columna), visibles_(visibles) {}

    QVariant data(int rol) const override {
        if (rol != Qt::DisplayRole && rol != Qt::EditRole) return QTableWidgetItem::data(rol);
        if (QVariant propio = QTableWidgetItem::data(rol); propio.isValid()) return propio;
        if (fila_ < 0 || static_cast<size_t>(fila_) >= filas_->size()) return QString();
        const FilaNavegacion& f = (*filas_)[static_cast<size_t>(fila_)];
        return ACadenaQt(columna_ == 0 ? EtiquetaConSangria(f, visibles_, visibles_)
                                       : ComandoDeFila(f, kLargoComandoMostrado));
    }
    QTableWidgetItem* clone() const override { return new CeldaDeFilaNavegacion(*this); }

private:
    const std::vector<FilaNavegacion>* filas_;
    int fila_, columna_;
    size_t visibles_;
};

// A cell of the table grid that makes its text when it is drawn or read, from
// the plan of the table shown: the heads of a grid inside thousands of filters
// are megabytes of text, which the plan holds once and the cells held again
// (twice as wide). The plan is looked up at each read, so a cell never reads
// one that went. A text set on the cell is the cell's.
class CeldaDelPlan : public QTableWidgetItem {
public:
    CeldaDelPlan(const QTableWidgetItem& modelo, const PlanCuadro& plan, int fila, int columna)
        : QTableWidgetItem(modelo), plan_(&plan), fila_(fila), columna_(columna) {}

    QVariant data(int rol) const override {
        if (rol != Qt::DisplayRole && rol != Qt::EditRole) return QTableWidgetItem::data(rol);
        if (QVariant propio = QTableWidgetItem::data(rol); propio.isValid()) return propio;
        const PlanCuadro& p = *plan_;
        if (fila_ < 0 || columna_ < 0 || fila_ >= p.Filas || columna_ >= p.Columnas ||
            static_cast<size_t>(fila_) * static_cast<size_t>(p.Columnas) + static_cast<size_t>(columna_) >=
                p.Celdas.size())
            return QString();
        std::string apoyo;
        return ACadenaQt(p.Celda(fila_, columna_).Texto.Vista(apoyo));
    }
    QTableWidgetItem* clone() const override { return new CeldaDelPlan(*this); }

private:
    const PlanCuadro* plan_;
    int fila_, columna_;
};

// Passes the events of one widget to a function; true from it eats the event.
class Filtro : public QObject {
public:
    Filtro(QObject* padre, std::function<bool(QEvent*)> f) : QObject(padre), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override { return f_(e); }

private:
    std::function<bool(QEvent*)> f_;
};

// The lines each text and each paragraph of the cells of one table take, by
// their font and width: a grid inside nested filters heads its columns with
// the same hundreds of lines, each laid out again for every column (3 s for
// 2,000 columns). The texts are known by how the plan keeps them, which
// outlives them: texts kept alike (the heads sharing their lines) are one, and
// a copy of each would hold the megabytes of those heads again.
struct HashForma {
    size_t operator()(const TextoCompartido::Forma& f) const { return f.Hash(); }
};
struct LineasVistas {
    std::map<std::pair<bool, int>, std::unordered_map<TextoCompartido::Forma, int, HashForma>> textos;
    std::map<std::pair<bool, int>, QHash<QString, int>> parrafos;
};

// The lines a text of the plan takes in `ancho` pixels, wrapped as the grid
// wraps a cell's text: at the words, and inside a word wider than the cell.
int LineasEnAncho(const QFont& letra, const TextoCompartido& delPlan, int ancho, LineasVistas& vistas) {
    std::unordered_map<TextoCompartido::Forma, int, HashForma>& textos = vistas.textos[{letra.bold(), ancho}];
    const TextoCompartido::Forma forma = delPlan.ComoSeGuarda();
    if (const auto v = textos.find(forma); v != textos.end()) return v->second;
    std::string apoyo;
    const std::string_view vista = delPlan.Vista(apoyo);
    const bool unaLinea = vista.find('\n') == std::string_view::npos;
    const QString texto = ACadenaQt(vista);
    if (unaLinea && QFontMetrics(letra).horizontalAdvance(texto) <= ancho) return textos.emplace(forma, 1).first->second;
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QHash<QString, int>& vistos = vistas.parrafos[{letra.bold(), ancho}];
    int lineas = 0;
    for (const QString& parrafo : texto.split(u'\n')) {
        if (const auto v = vistos.constFind(parrafo); v != vistos.constEnd()) {
            lineas += *v;
            continue;
        }
        QTextLayout l(parrafo, letra);
        l.setTextOption(opcion);
        l.beginLayout();
        int propias = 0;
        for (QTextLine linea = l.createLine(); linea.isValid(); linea = l.createLine()) {
            linea.setLineWidth(ancho);
            ++propias;
        }
        l.endLayout();
        vistos.insert(parrafo, propias);
        lineas += propias;
    }
    textos.emplace(forma, std::max(1, lineas));
    return std::max(1, lineas);
}

// Cells put into a grid by the thousand: the model's notice of each change
// (a navigation of 50,000 rows sent 100,000, each through the view and its
// header) is held while they go in, and one notice tells of them all.
class CeldasEnBloque {
public:
    explicit CeldasEnBloque(QTableWidget* g) : grilla_(g), bloqueo_(g->model()) {}
    ~CeldasEnBloque() {
        bloqueo_.unblock();
        QAbstractItemModel* m = grilla_->model();
        if (m->rowCount() > 0 && m->columnCount() > 0)
            emit m->dataChanged(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1));
    }
    CeldasEnBloque(const CeldasEnBloque&) = delete;
    CeldasEnBloque& operator=(const CeldasEnBloque&) = delete;

private:
    QTableWidget* grilla_;
    QSignalBlocker bloqueo_;
};

} // namespace

QTableWidget* form1::Grilla(int numero) const {
    switch (numero) {
    case 3: return Fg3_;
    case 4: return Fg4_;
    case 5: return Fg5_;
    case 6: return Fg6_;
    default: return nullptr;
    }
}

void form1::ConectaTablas() {
    sesion_.Hooks.ReiniciaCasos = [](Sesion& s) { ReiniciaCasos(s); };
    sesion_.Hooks.MuestraCuadro = [this](Sesion&) { PintaCuadro(); };
    sesion_.Hooks.MuestraMenuNavegacion = [this](Sesion&) { PintaNavegacion(); };
    // Ctrl+X and Ctrl+Y are Variables > Eje X and Eje Y, in the boxes too (not cut and redo).
    for (const char* eje : {"X", "Y"})
        for (const std::string& nombre : {std::string("MnuVariablesEje") + eje, std::string("MnuSintaxisEje") + eje})
            if (QAction* a = Accion(nombre)) {
                ConectaOrden(sesion_.UI, a, &QAction::triggered, this, [this, eje] {
                    if (!ProcesoOcupado()) MnuVariablesEje_Click(sesion_, eje);
                });
                conComando_.insert(a);
            }

    // A double click in the Tablas box runs its table line.
    if (auto* texto = qobject_cast<QPlainTextEdit*>(TextBox(1)))
        texto->viewport()->installEventFilter(new Filtro(texto, [this](QEvent* e) {
            if (e->type() != QEvent::MouseButtonDblClick) return false;
            Text1_DblClick(sesion_);
            return true;
        }));
    // Enter or F1 on a navigation row loads it (the Sintaxis menu, F1's own, is
    // off in Navegación, so the key reaches the grid); a double click too
    // (form1_elementos.cpp, with the grid's other mouse handling).
    // The row the user moves to is the selected row that every load reads (Variables > Eje X ...).
    connect(Fg5_, &QTableWidget::currentCellChanged, this, [this](int fila) {
        if (fila >= 0) sesion_.Tablas.FilaNavegacionActual = fila;
    });
    Fg5_->installEventFilter(new Filtro(Fg5_, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter && tecla != Qt::Key_F1) return false;
        EligeFilaNavegacion();
        return true;
    }));
    Fg3_->viewport()->installEventFilter(new Filtro(Fg3_, [this](QEvent* e) {
        if (e->type() != QEvent::MouseButtonPress) return false;
        Fg3_MouseDown(static_cast<QMouseEvent*>(e)->button());
        return false;
    }));
    Fg5_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hiding the focused grid (every layout does) moves the focus on as Tab does,
    // and Tab in a grid steps to the next cell: the hidden command column.
    Fg5_->setTabKeyNavigation(false);
    Fg3_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void form1::EligeFilaNavegacion() {
    sesion_.Tablas.FilaNavegacionActual = std::max(0, Fg5_->currentRow());
    // A title row (the additional variables' heading too) opens the topics index.
    if (FilaTitulo(sesion_, sesion_.Tablas.FilaNavegacionActual)) {
        Fg5_->setFocus();
        MnuOpcionesBuscarTemas_Click();
        return;
    }
    Text1_DblClick(sesion_);
}

void form1::PintaNavegacion() {
    const auto& filas = sesion_.Tablas.Navegacion;
    QTableWidget* g = Fg5_;
    const bool visible = g->isVisible();
    g->hide();
    QFont letra(u"Arial"_s, 9);
    g->setFont(letra);
    g->setShowGrid(false);
    g->setWordWrap(false);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->clearContents();
    g->setColumnCount(2);
    // Column 1 holds the command that the loaders read, never a text for the
    // user: hidden, no key or scroll brings it into view.
    g->setColumnHidden(1, true);
    g->setRowCount(0);
    g->setRowCount(static_cast<int>(filas.size()));
    AltoDeFilas(g, Px(AltoFilaNavegacion));
    // The layout paints the grid's empty area in the title colour; rows other than
    // titles keep the platform grid's own colours.
    const QBrush textoGrilla = QApplication::palette().text(), fondoGrilla = QApplication::palette().base();
    QFont negrita = letra;
    negrita.setBold(true);
    CeldasDeGrilla celdas;
    const size_t visibles = CaracteresVisibles();
    {
        const CeldasEnBloque enBloque(g);
        for (size_t r = 0; r < filas.size(); ++r) {
            const FilaNavegacion& f = filas[r];
            const int fila = static_cast<int>(r);
            // An additional variable shows the name of its file as the file system spells it.
            const std::filesystem::path adicional = NombreDeFilaAdicional(f, sesion_.Proyecto.CodigoProyecto);
            const QBrush texto = f.ColorTexto < 0 ? textoGrilla : QBrush(QColorDeWindows(f.ColorTexto));
            const QBrush fondo = f.ColorFondo < 0 ? fondoGrilla : QBrush(QColorDeWindows(f.ColorFondo));
            for (int c = 0; c < 2; ++c) {
                // Made whole before it goes into the grid, which then takes it in one change.
                const QFont& fuente = f.Negrita ? negrita : letra;
                if (c == 0 && !adicional.empty())
                    g->setItem(fila, c, celdas.Nueva(u" "_s + QRutaVisible(adicional), texto, fondo, fuente));
                else
                    g->setItem(fila, c,
                               new CeldaDeFilaNavegacion(celdas.Modelo(texto, fondo, fuente), filas, fila, c, visibles));
            }
        }
    }
    g->setCurrentCell(0, 0);
    g->setVisible(visible);
}

void form1::PintaCuadro() {
    const PlanCuadro& p = sesion_.Tablas.Plan;
    QTableWidget* g = Fg3_;
    if (QMenu* m = Menu("MnuTabla")) m->setEnabled(true);
    // The user's width of column 2 and height of row 4 survive a new table.
    const int anchoUsuario = g->columnCount() > 2 ? g->columnWidth(2) : Px(sesion_.Ventana.AnchoColumnaTabla);
    const int altoUsuario = g->rowCount() > 4 ? g->rowHeight(4) : Px(500);
    g->hide();
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->clearSpans();
    g->clearContents();
    g->setColumnCount(p.Columnas);
    g->setRowCount(p.Filas);
    g->setWordWrap(true);
    g->setStyleSheet(u"QTableWidget { gridline-color: %1; }"_s.arg(QApplication::palette().highlight().color().name()));
    const QBrush texto = g->palette().text(), fondo = g->palette().base();
    QFont letra = g->font(), negrita = g->font();
    letra.setBold(false);
    negrita.setBold(true);
    CeldasDeGrilla celdas;
    {
        const CeldasEnBloque enBloque(g);
        for (int r = 0; r < p.Filas; ++r)
            for (int c = 0; c < p.Columnas; ++c) {
                const CeldaPlan& celda = p.Celda(r, c);
                // Made whole before it goes into the grid (the contents were cleared):
                // each change of an item in the grid tells its view, five times a cell.
                const QTableWidgetItem& modelo =
                    celdas.Modelo(celda.ColorTexto < 0 ? texto : QBrush(QColorDeWindows(celda.ColorTexto)),
                                  celda.ColorFondo < 0 ? fondo : QBrush(QColorDeWindows(celda.ColorFondo)),
                                  celda.Negrita ? negrita : letra,
                                  Qt::AlignLeft | (r == 2 ? Qt::AlignTop : Qt::AlignVCenter));
                g->setItem(r, c, new CeldaDelPlan(modelo, p, r, c));
            }
    }
    if (p.DisenoUsuario) {
        if (p.Columnas > 2) g->setColumnWidth(2, anchoUsuario);
        if (p.Filas > 4) g->setRowHeight(4, altoUsuario);
        Fg3_MouseDown(Qt::LeftButton);
    } else {
        for (int c = 0; c < p.Columnas; ++c) g->setColumnWidth(c, Px(p.AnchoColumna[static_cast<size_t>(c)]));
        // The plan's heights are those of the original's font: a row is never lower
        // than its lines need in the grid's own font, wrapped at the words as the
        // grid wraps them in the width of the cell (or of the cells it spans): else
        // "6…" hides a base and "BASE…" a word. The data rows share one height, as
        // the plan gives them.
        const QFont& normal = g->font();
        const int margenes = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        std::map<std::pair<int, int>, int> anchos;   // a span's first cell: the width of all its cells; the others -1
        for (const UnionCeldas& u : p.Uniones) {
            int ancho = 0;
            for (int k = 0; k < u.Ancho; ++k) {
                ancho += g->columnWidth(u.Columna + k);
                if (k > 0) anchos[{u.Fila, u.Columna + k}] = -1;
            }
            anchos[{u.Fila, u.Columna}] = ancho;
        }
        LineasVistas vistas;
        auto lineas = [&](int r) {
            int n = 1;
            for (int c = 0; c < p.Columnas; ++c) {
                const CeldaPlan& celda = p.Celda(r, c);
                if (celda.Texto.empty()) continue;
                const auto unida = anchos.find({r, c});
                const int ancho = (unida != anchos.end() ? unida->second : g->columnWidth(c)) - margenes;
                if (ancho <= 0) continue;   // a hidden column, or one a span covers
                n = std::max(n, LineasEnAncho(celda.Negrita ? negrita : normal, celda.Texto, ancho, vistas));
            }
            return n;
        };
        int lineasDatos = 1;
        for (int r = 3; r < p.Filas; ++r) lineasDatos = std::max(lineasDatos, lineas(r));
        const int renglon = std::max(QFontMetrics(normal).lineSpacing(), QFontMetrics(negrita).lineSpacing());
        for (int r = 0; r < p.Filas; ++r) {
            const int alto = Px(p.AltoFila[static_cast<size_t>(r)]);
            const int necesario = (r >= 3 ? lineasDatos : lineas(r)) * renglon + 6;
            g->setRowHeight(r, alto > 0 ? std::max(alto, necesario) : alto);
        }
    }
    for (int r = 0; r < p.Filas; ++r)
        if (p.FilaSeparadora[static_cast<size_t>(r)]) g->setRowHeight(r, Px(100));
    for (const UnionCeldas& u : p.Uniones) g->setSpan(u.Fila, u.Columna, 1, u.Ancho);
    g->show();
}

void form1::Fg3_MouseDown(Qt::MouseButton boton) {
    QTableWidget* g = Fg3_;
    if (boton == Qt::RightButton) {
        if (QMenu* m = Menu("MnuTabla")) m->popup(QCursor::pos());
        return;
    }
    if (boton != Qt::LeftButton) return;
    if (g->rowCount() <= 3 && g->columnCount() <= 3) {
        QApplication::beep();
        return;
    }
    sesion_.Ventana.AnchosPredeterminados = 0;
    const Celdas& celdas = sesion_.Tablas.Cuadro.CeldasCuadro;
    for (int c = 2; c < g->columnCount(); ++c) g->setColumnWidth(c, g->columnWidth(2));
    for (int r = 4; r < g->rowCount(); ++r) {
        const bool separador = r <= celdas.Filas && celdas.Columnas >= 1 && celdas(1, r, 0).find('T') != std::string::npos &&
                               Recorta(celdas(1, r, 1)) == "-";
        g->setRowHeight(r, separador ? Px(100) : g->rowHeight(4));
    }
    if (g->columnCount() > 3) g->setColumnWidth(g->columnCount() - 1, 0);
}

} // namespace orva
