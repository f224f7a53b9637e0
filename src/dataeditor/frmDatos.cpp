/*
 * Builds the editor's window, lays out its panes in twips and paints them from the display state
 * kept in the session. Muestra loads the editor if needed, shows both windows, lays them out and
 * asks the core to draw; the core reaches back through the hooks set in the constructor. Keys go
 * to the core's handler, and a request to leave ends in MnuSalir_Click, as does closing the
 * window. The splitter position is the shared value of the layout: dragging or FijaSeparador
 * changes it, and Form_Resize limits it and places everything around it.
 */
#include "dataeditor/frmDatos.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <algorithm>
#include <exception>
#include <functional>

#include "dataeditor/editor.h"
#include "dataeditor/frmDatosCategorias.h"
#include "dataeditor/frmDatos_teclas.h"
#include "dataeditor/pantalla.h"
#include "dataeditor/teclas.h"
#include "platform/qt_comandos.h"
#include "platform/twips.h"
#include "platform/colores.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

void Coloca(QWidget* w, double left, double top, double width, double height) {
    // A small window can make the computed width or height negative, so both stop at zero.
    w->setGeometry(Px(left), Px(top), std::max(0, Px(width)), std::max(0, Px(height)));
}

QColor ColorQt(long windows) {
    const ColorRgb c = RgbDeColorWindows(windows);
    return QColor(c.r, c.g, c.b);
}

// Text boxes paint their background with Base and labels with Window; setting both lets one
// function serve either kind.
void Fondo(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

QTextEdit* Caja(QWidget* padre, const QString& nombre) {
    auto* t = new QTextEdit(padre);
    t->setObjectName(nombre);
    t->setReadOnly(true);
    t->setLineWrapMode(QTextEdit::NoWrap);
    // Without focus or text interaction the box takes no keys and no selection, so keys stay with
    // the window.
    t->setFocusPolicy(Qt::NoFocus);
    t->setTextInteractionFlags(Qt::NoTextInteraction);
    return t;
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre) {
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label paints no background of its own by default; this is needed for the colour set by
    // Fondo to show.
    l->setAutoFillBackground(true);
    return l;
}

// A pane's text with its highlighted stretch, the caret where the pane must scroll to.
void PintaCaja(QTextEdit* caja, const QString& texto, const Resaltado& r, int cursor) {
    caja->setPlainText(texto);
    // The new text takes the format at the caret, which the last highlight may have left
    // bold and red: the whole text starts plain.
    QTextCursor todo(caja->document());
    todo.select(QTextCursor::Document);
    todo.setCharFormat(QTextCharFormat());
    const int largo = static_cast<int>(texto.size());
    // A start that is negative or past the text means no highlight; the pane is still filled and
    // scrolled.
    if (r.Inicio >= 0 && r.Inicio < largo) {
        QTextCursor c(caja->document());
        c.setPosition(r.Inicio);
        // The end is cut at the text's length: in a text of 10, a start of 8 with a length of 5
        // marks 8 to 10. Positions beyond the document would be refused by the cursor.
        c.setPosition(std::min(largo, r.Inicio + r.Largo), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        if (r.Rojo) f.setForeground(QColor(255, 0, 0));
        if (r.Subrayado) f.setFontUnderline(true);
        // Merging adds only the properties set above and keeps the rest of the format.
        c.mergeCharFormat(f);
    }
    QTextCursor c(caja->document());
    c.setPosition(std::clamp(cursor, 0, largo));
    caja->setTextCursor(c);
    caja->ensureCursorVisible();
}

// The labels panel holds CR LF; the box holds LF, so its offsets lose one per CR before them.
void PintaEtiquetas(QTextEdit* caja, const std::string& texto, Resaltado r) {
    // In "A", CR, LF, "B" the B is at offset 3; one CR precedes it, so it is at 2 in the box. A
    // negative start has to skip this, as it is no valid offset. A start of zero or more must lie
    // within the text.
    if (r.Inicio >= 0)
        r.Inicio -= static_cast<int32_t>(std::count(texto.begin(), texto.begin() + r.Inicio, '\r'));
    std::string lf;
    lf.reserve(texto.size());
    for (char c : texto)
        if (c != '\r') lf += c;
    // The caret goes to the start of the highlight so that the marked label is scrolled into view,
    // or to the top when there is none.
    PintaCaja(caja, ACadenaQt(lf), r, std::max(0, r.Inicio));
}

} // namespace

frmDatos::frmDatos(Sesion& sesion, QWidget* dueno) : QMainWindow(dueno, Qt::Window), sesion_(sesion) {
    setObjectName(u"frmDatos"_s);
    setFocusPolicy(Qt::StrongFocus);
    // The controls come first because the later steps build on them. The companion is created
    // last, so code that can run earlier tests categorias_ before using it.
    ConstruyeControles();
    ConstruyeMenus();
    ConectaMenus();
    ConectaRegistros();
    categorias_ = new FrmDatosCategorias(this);
    sesion_.Hooks.PintaDatos = [this](Sesion&) { Pinta(); };
    sesion_.Hooks.FormResizeDatos = [this](Sesion&) { Form_Resize(); };
    // The hooks hold a pointer to this window and must not outlast it. The lambda captures the
    // session and not the window, whose own members are already gone when destroyed is emitted;
    // the session therefore has to outlive the window.
    connect(this, &QObject::destroyed, [&s = sesion_] {
        s.Hooks.PintaDatos = nullptr;
        s.Hooks.FormResizeDatos = nullptr;
    });
}

void frmDatos::ConstruyeControles() {
    centro_ = new QWidget(this);
    centro_->setObjectName(u"centro"_s);
    // Below 6000 twips a side the panes would not fit: the client area, which the
    // layout counts from, without the menu bar and the status bar below it.
    centro_->setMinimumSize(Px(6000 - MarcoHorizontal), Px(6000 - MarcoVertical));
    setCentralWidget(centro_);
    Image1_ = new QFrame(centro_);
    Image1_->setObjectName(u"Image1"_s);
    Image1_->setCursor(Qt::SizeHorCursor);
    // Mouse events on the grip are handled in eventFilter, which needs no subclass of QFrame.
    Image1_->installEventFilter(this);
    Label4_ = Etiqueta(centro_, u"Label4"_s);
    Label1_ = Etiqueta(centro_, u"Label1"_s);
    RText2_ = Caja(centro_, u"RText2"_s);
    RText3_ = Caja(centro_, u"RText3"_s);
    RText1_ = Caja(centro_, u"RText1"_s);
    Label3_ = Etiqueta(centro_, u"Label3"_s);
    Label2_ = Etiqueta(centro_, u"Label2"_s);
    Label6_ = Etiqueta(centro_, u"Label6"_s);
    Picture1_ = new QFrame(centro_);
    Picture1_->setObjectName(u"Picture1"_s);
    Picture1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Picture1_->setAutoFillBackground(true);
    Picture1_->setBackgroundRole(QPalette::Dark);
    Picture1_->hide();
    // The grip lies under the boxes: only the gap between them shows it.
    Image1_->lower();
    // The main window is hidden while the editor shows: the activity and progress
    // of a run given here (Informes > Errores names its workbook) are told here too.
    QStatusBar* barra = statusBar();
    barra->setObjectName(u"SB1"_s);
    barra->setSizeGripEnabled(false);
    QLabel* paneles[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(barra);
        l->setObjectName(i == 0 ? u"SB1Panel3"_s : u"SB1Panel4"_s);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // Keeps a long message from forcing the status bar, and with it the window, to a greater
        // width.
        l->setMinimumWidth(1);
        barra->addWidget(l, i == 0 ? 4 : 1);
        paneles[i] = l;
    }
    // The panels are registered only when the session's interaction is the Qt one; with any other
    // they stay empty.
    if (auto* qt = dynamic_cast<InteraccionQt*>(sesion_.UI)) qt->FijaPanelesVentana(paneles[0], paneles[1]);
}

void frmDatos::Muestra() {
    Sesion& s = sesion_;
    Protege([&] {
        if (!s.Datos.Cargada) {
            // The first showing starts from the owner's rectangle, and Cargada keeps this and the
            // load from being repeated.
            if (QWidget* dueno = parentWidget()) setGeometry(dueno->geometry());
            CargaDatos(s);
        }
        // The companion is shown before the editor is raised and activated, so that the editor
        // ends up with the keyboard.
        if (categorias_) categorias_->show();
        // Without a window manager maximizing does nothing: take the screen's area first.
        if (QScreen* pantalla = screen(); pantalla && !isVisible()) setGeometry(pantalla->availableGeometry());
        showMaximized();
        raise();
        activateWindow();
        setFocus();
        // Called directly because resizeEvent skips the layout while the window is hidden, and
        // showing it again at the same size need not bring a resize.
        Form_Resize();
        // Text left in the edit buffer from an earlier showing must not join the first key typed
        // now.
        s.Datos.BufferEdicion.clear();
        MuestraDatos(s);
    });
}

void frmDatos::Protege(const std::function<void()>& f) { EjecutaComandoDe(*sesion_.UI, this, f); }

FrmDatosCategorias* frmDatos::Categorias() const { return categorias_; }

void frmDatos::FijaSeparador(double twips) {
    separador_ = twips;
    // The layout brings the value within its limits, so Separador may afterwards return a
    // different number. While the window is minimized the value is kept as given until the next
    // layout.
    Form_Resize();
}

void frmDatos::Form_Resize() {
    if (isMinimized() || !centro_) return;
    Sesion& s = sesion_;
    setWindowTitle(ACadenaQt(TituloDatos(s)));
    // The positions below are counted from the outer size of the window, so the frame is added
    // back to the client area.
    double W = centro_->width() * TwipsPorPixel + MarcoHorizontal;
    double H = centro_->height() * TwipsPorPixel + MarcoVertical;
    if (!isMaximized()) {
        W = std::max(W, 6000.0);
        H = std::max(H, 6000.0);
    }
    // The upper limit is applied last and wins when the two conflict. With W at 15000, a splitter
    // at 14000 moves to 13500; with W at 5000 on a maximized window it goes to 3500, below the
    // usual minimum of 3800.
    double d = std::max(separador_, 3800.0);
    d = std::min(d, W - 1500);
    // The limited value is stored, so a splitter pushed in by a narrow window does not return when
    // the window grows.
    separador_ = d;
    // With d at 4000 and W at 10000, the labels box runs from 100 to 3100, the identifiers from
    // 3150 to 4050 and the cases from 4150 to 9800. Label1 and Label3 span the last two, 3150 to
    // 9800. The panes end at H - 1650, 50 above the lower labels. A change to one offset has to be
    // carried to its neighbours.
    Coloca(Label4_, 100, 100, d - 1000, 800);
    Coloca(Label1_, d - 850, 100, W - d + 650, 800);
    Coloca(RText2_, 100, 950, d - 1000, H - 2600);
    Coloca(RText3_, d - 850, 950, 900, H - 2600);
    Coloca(RText1_, d + 150, 950, W - d - 350, H - 2600);
    Coloca(Label3_, d - 850, H - 1600, W - d + 650, 900);
    Coloca(Label2_, 100, H - 1600, d - 1000, 420);
    Coloca(Label6_, 100, H - 1130, d - 1000, 420);
    // The grip runs from d - 50 to d + 250, wider than the gap it shows through, which goes from d
    // + 50 to d + 150.
    Coloca(Image1_, d - 50, 0, 300, H);
    Picture1_->move(Px(d), Picture1_->y());
    RText2_->setLineWrapMode(ajustaEtiquetas_ ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);

    const AparienciaDatos a = LeeAparienciaDatos(s);
    QFont letra(u"Courier New"_s);
    letra.setStyleHint(QFont::TypeWriter);   // any fixed-pitch font keeps the columns aligned
    letra.setPointSizeF(9);
    // Qt accepts only sizes above zero, so a setting of zero or less keeps the 9 points set
    // before.
    if (a.TamanoFuente && *a.TamanoFuente > 0) letra.setPointSizeF(*a.TamanoFuente);
    if (a.Negrita) letra.setBold(*a.Negrita);
    QList<QWidget*> conLetra{RText1_, RText2_, RText3_, Label1_, Label2_, Label3_, Label4_, Label6_};
    if (categorias_) conLetra.append(categorias_->RText1());
    for (QWidget* w : conLetra) w->setFont(letra);
    // The palette is copied and changed so that roles without a setting keep their present
    // colours.
    QPalette p = RText1_->palette();
    p.setColor(QPalette::Text, ColorQt(a.ColorTexto));
    if (a.FondoDatos) p.setColor(QPalette::Base, ColorQt(*a.FondoDatos));
    RText1_->setPalette(p);
    if (a.FondoTitulos) {
        QList<QWidget*> titulos{RText2_, RText3_, Label1_, Label2_, Label3_, Label4_, Label6_};
        if (categorias_) titulos.append(categorias_->RText1());
        for (QWidget* w : titulos) Fondo(w, ColorQt(*a.FondoTitulos));
    }
    // Comes after the labels box has its new geometry, which the companion copies.
    ColocaCategorias();
}

void frmDatos::ColocaCategorias() {
    // Move events can arrive while the window is still being built, before either of these exists.
    if (!categorias_ || !RText2_) return;
    // The companion is a window of its own, so its place is given in screen coordinates, not
    // relative to the editor.
    const QPoint arriba = RText2_->mapToGlobal(QPoint(0, 0));
    categorias_->setGeometry(arriba.x(), arriba.y(), RText2_->width(), RText2_->height());
    categorias_->RText1()->setLineWrapMode(QTextEdit::NoWrap);
}

void frmDatos::Pinta() {
    const EstadoDatos& d = sesion_.Datos;
    const PantallaDatos& p = d.Pantalla;
    Label4_->setText(ACadenaQt(p.Label4));
    Label1_->setText(ACadenaQt(p.Label1));
    Label2_->setText(ACadenaQt(d.Label2));
    Label3_->setText(ACadenaQt(d.Label3));
    Label6_->setText(ACadenaQt(p.Label6));
    // The text is rebuilt at each painting, so each pane gets its scroll position again: the cases
    // follow their own cursor, while the identifiers always return to the top.
    PintaCaja(RText1_, ACadenaQt(p.Casos), p.ColumnaMarcada, p.CursorCasos);
    PintaCaja(RText3_, ACadenaQt(p.Identificadores), p.IdentificadorMarcado, 0);
    PintaEtiquetas(RText2_, p.Etiquetas, p.CodigoMarcado);
    if (categorias_) PintaEtiquetas(categorias_->RText1(), p.Etiquetas, p.CodigoMarcado);
    PintaMarcas();
}

void frmDatos::Form_KeyDown(int16_t KeyCode, int16_t Shift) {
    bool salir = false;
    Protege([&] { salir = orva::Form_KeyDown(sesion_, KeyCode, Shift); });
    // Leaving waits until the key's command has finished. If the command fails, salir stays false
    // and the editor remains open.
    if (salir) MnuSalir_Click();
}

void frmDatos::MnuSalir_Click() {
    bool sale = false;
    // A failure in the check leaves sale false, so the window stays. Once the check passes, the
    // editor is hidden, the opener is told through volver, and only then are the main window's
    // tables reset, with the windows already changed.
    Protege([&] { sale = PuedeSalirDatos(sesion_); });
    if (!sale) return;
    Oculta();
    emit volver(sesion_.Datos.MePadre);
    Protege([&] { TrasSalirDatos(sesion_); });
}

void frmDatos::Oculta() {
    // The companion and the modeless dialogs (filter, help) act on this window: they go with it.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow()) w->hide();
    hide();
}

void frmDatos::keyPressEvent(QKeyEvent* e) {
    int16_t tecla = 0, shift = 0;
    // Accepted even when the key has no translation, so that no key travels on to a parent widget.
    e->accept();
    if (TeclaVirtual(*e, tecla, shift)) Form_KeyDown(tecla, shift);
}

void frmDatos::closeEvent(QCloseEvent* e) {
    // The window is never closed while the program runs: closing it is Volver.
    e->ignore();
    MnuSalir_Click();
}

void frmDatos::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Resizes while hidden are left out, as Muestra lays the window out itself.
    if (isVisible()) Form_Resize();
}

void frmDatos::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    ColocaCategorias();
}

bool frmDatos::eventFilter(QObject* objeto, QEvent* e) {
    // Only the grip is watched here; events of other objects take the normal route.
    if (objeto != Image1_) return QMainWindow::eventFilter(objeto, e);
    EstadoDatos& d = sesion_.Datos;
    // Only the mouse cases carry a mouse event: the grip also gets polish, paint and palette events.
    auto x = [e] { return static_cast<int>(static_cast<QMouseEvent*>(e)->position().x()); };
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        // The event's position is relative to the grip, so the grip's own x is added: a grip at
        // 260 pressed at 5 puts the bar at 265.
        Picture1_->setGeometry(Image1_->x() + x(), Image1_->y(), Px(130), Image1_->height());
        Picture1_->show();
        Picture1_->raise();
        d.MeMueveSeparador = 1;
        return true;
    case QEvent::MouseMove:
        // During the drag only the bar moves; the panes keep their place until the button is
        // released.
        if (d.MeMueveSeparador == 1) Picture1_->move(Image1_->x() + x(), Picture1_->y());
        return true;
    case QEvent::MouseButtonRelease:
        if (d.MeMueveSeparador != 1) return true;
        // The bar's pixel position becomes the new splitter in twips. Form_Resize then limits it
        // and moves the bar to match, so the bar is read before the layout and hidden after it.
        separador_ = Picture1_->x() * TwipsPorPixel;
        Form_Resize();
        Picture1_->hide();
        d.MeMueveSeparador = 0;
        // The panes are drawn again after the layout, under Protege because a failure must not
        // escape into Qt's event handling.
        Protege([this] { MuestraDatos(sesion_); });
        return true;
    default: return QMainWindow::eventFilter(objeto, e);
    }
}

} // namespace orva
