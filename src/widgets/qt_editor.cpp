/*
 * Shows plain text in a read-only tool window and runs its find and find-next commands. The free
 * functions at the end take the session's open viewer or a new one, set its wrapping, caption and
 * text, and show it last, because a modal viewer is destroyed before that call returns. The search
 * term is kept in the session and outlasts the window, while the point to continue from is the
 * box's own selection. Searching and selecting go through shared templates, so both kinds of text
 * box treat positions alike.
 */
#include "widgets/qt_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/qt_comandos.h"
#include "platform/twips.h"
#include "project/visor.h"
#include "platform/qt_colores.h"
#include "platform/qt_teclas.h"
#include "platform/qt_texto.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

void PonFondo(QWidget* t, const QColor& color) {
    QPalette p = t->palette();
    p.setColor(QPalette::Base, color);
    t->setPalette(p);
}

} // namespace

frmEditor::frmEditor(Sesion& s, QWidget* dueno)
    : QMainWindow(dueno, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), sesion_(s) {
    setObjectName(u"frmEditor"_s);
    // The window deletes itself once closed, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    QMenu* buscar = menuBar()->addMenu(u"Buscar"_s);
    buscar->setObjectName(u"MnuBuscar"_s);
    QAction* comenzar = buscar->addAction(u"Comenzar"_s);
    comenzar->setObjectName(u"MnuBuscarComenzar"_s);
    comenzar->setShortcut(QKeySequence(u"Ctrl+B"_s));
    QAction* seguir = buscar->addAction(u"Seguir"_s);
    seguir->setObjectName(u"MnuBuscarSeguir"_s);
    seguir->setShortcut(QKeySequence(u"Ctrl+S"_s));
    ConectaOrden(sesion_.UI, comenzar, &QAction::triggered, this, [this] { MnuBuscarComenzar_Click(); });
    ConectaOrden(sesion_.UI, seguir, &QAction::triggered, this, [this] { MnuBuscarSeguir_Click(); });

    auto* centro = new QWidget(this);
    auto* capa = new QVBoxLayout(centro);
    capa->setContentsMargins(Px(80), Px(100), Px(80), Px(80));
    RText1_ = new QPlainTextEdit(centro);
    RText1_->setObjectName(u"RText1"_s);
    // Read, select, copy and search: the caret moves with the keys, typing changes nothing.
    RText1_->setReadOnly(true);
    // Has to follow setReadOnly, which resets these flags; without the keyboard flag the keys
    // could not move the caret or select.
    RText1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RText1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    RText1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    RText1_->installEventFilter(this);
    TeclasPropias(this);
    PonFondo(RText1_, QColorDeWindows(sesion_.Ventana.ColorTitulo));
    capa->addWidget(RText1_);
    setCentralWidget(centro);
    // The order is top, left, height, width: 1000 twips down, 500 across, 6800 high and 6000 wide.
    PonGeometria(1000, 500, 6800, 6000);
}

// Deletion after a close is deferred, so a closed viewer can still be among the top-level widgets
// for a while; cerrado_ rules it out. Sessions are compared by address.
frmEditor* frmEditor::Abierto(const Sesion& s) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmEditor*>(w); e && !e->cerrado_ && &e->sesion_ == &s) return e;
    return nullptr;
}

frmEditor* frmEditor::Abre(Sesion& s, QWidget* dueno) {
    frmEditor* e = Abierto(s);
    if (!e) return new frmEditor(s, dueno);
    if (e->parentWidget() != dueno) {
        const QRect g = e->geometry();
        const bool visible = e->isVisible();
        // setParent hides the window and can move it, hence the geometry and visibility saved
        // before and restored after. Passing the present flags keeps it a tool window instead of a
        // child embedded in the new owner.
        e->setParent(dueno, e->windowFlags());
        e->setGeometry(g);
        if (visible) e->show();
    }
    return e;
}

void frmEditor::PonGeometria(double top, double left, double height, double width) {
    setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void frmEditor::PonMargenDerecho(double twips) {
    RText1_->setLineWrapMode(twips == 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void frmEditor::PonTitulo(const std::string& titulo) { setWindowTitle(ACadenaQt(titulo)); }

bool frmEditor::CargaArchivo(const fs::path& ruta) {
    std::string texto;
    // Leaves before touching the box, so the earlier text stays when the file cannot be read.
    if (!LeeTextoVisor(ruta, texto)) return false;
    PonTexto(texto);
    return true;
}

void frmEditor::PonTexto(const std::string& texto) {
    PonTextoEnCaja(RText1_, texto);
    // Puts the caret at the start, so a reused viewer opens at the top and the first search covers
    // the whole text.
    PonSeleccion(0, 0);
}

std::string frmEditor::Texto() const { return TextoDeCaja(RText1_->document()); }

long frmEditor::Busca(const std::string& buscado, long desde) { return BuscaEnCajaTexto(RText1_, buscado, desde); }

void frmEditor::PonSeleccion(long inicio, long largo) { SeleccionaEnCajaTexto(RText1_, inicio, largo); }

long frmEditor::SelStart() const { return RText1_->textCursor().selectionStart(); }

long frmEditor::SelLength() const {
    const QTextCursor c = RText1_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void frmEditor::Muestra(bool modal) {
    if (modal) {
        // One window: a modeless viewer becomes the modal one.
        hide();
        // Qt ignores a change of modality while the window is visible; it takes effect at the next
        // show().
        setWindowModality(Qt::ApplicationModal);
        QEventLoop bucle;
        // The local loop ends when the window is destroyed, not merely hidden. After exec() this
        // object no longer exists, so no member may be used and the function returns at once.
        connect(this, &QObject::destroyed, &bucle, &QEventLoop::quit);
        show();
        raise();
        activateWindow();
        bucle.exec();
        return;
    }
    show();
    raise();
    activateWindow();
}

void frmEditor::MnuBuscarComenzar_Click() {
    std::string respuesta;
    sesion_.UI->PideTexto("Escriba el párrafo que quiere buscar", "Buscar", sesion_.Ventana.Buscar, respuesta);
    // A blank answer ends here and keeps the stored term for Seguir.
    if (Recorta(respuesta).empty()) return;
    sesion_.Ventana.Buscar = respuesta;
    Busqueda(SelStart());
}

void frmEditor::MnuBuscarSeguir_Click() {
    if (sesion_.Ventana.Buscar.empty()) return;
    // Starting one past the selection keeps the current match from being found again: after a
    // match at 10 the search resumes at 11. Overlapping matches still count, so "aa" in "aaa" is
    // found at 0 and then at 1.
    Busqueda(SelStart() + 1);
}

void frmEditor::Busqueda(long desde) {
    const long p = SelStart();
    if (Busca(sesion_.Ventana.Buscar, desde) >= 0) return;
    // On a miss the earlier selection collapses to its start, so another Seguir begins from the
    // same place.
    PonSeleccion(p, 0);
    sesion_.UI->Mensaje("Párrafo no encontrado");
}

void frmEditor::closeEvent(QCloseEvent* e) {
    // Set before the deferred deletion runs, so that Abierto stops returning this window and Abre
    // builds a new one.
    cerrado_ = true;
    sesion_.Ventana.AyudaBotones = 0;
    QMainWindow::closeEvent(e);
}

bool frmEditor::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == RText1_) {
        if (e->type() == QEvent::KeyPress) {
            // The keys are the viewer's own (TeclasPropias): Ctrl+B and Ctrl+S run its Buscar.
            const auto* k = static_cast<QKeyEvent*>(e);
            // The modifiers must be exactly Ctrl; Ctrl+Shift+B, for one, goes on to the box.
            // Returning true consumes a key, so the box does not handle it as well.
            if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_B || k->key() == Qt::Key_S)) {
                if (k->key() == Qt::Key_B) MnuBuscarComenzar_Click();
                else MnuBuscarSeguir_Click();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                close();
                return true;
            }
        }
        // The box is white while it has the focus and takes the session's title colour otherwise.
        // Both events still go on to the box, which needs them for its caret.
        if (e->type() == QEvent::FocusIn) PonFondo(RText1_, Qt::white);
        if (e->type() == QEvent::FocusOut) PonFondo(RText1_, QColorDeWindows(sesion_.Ventana.ColorTitulo));
    }
    return QMainWindow::eventFilter(objeto, e);
}

namespace {

// The viewer's plain box and the labels viewer's rich one select and search alike.
template <class Caja>
void SeleccionaEnCaja(Caja* caja, long inicio, long largo) {
    QTextCursor c = caja->textCursor();
    // The document counts a closing paragraph separator, so the last valid position is one less:
    // "abc" counts 4 and fin is 3. Asking there for 5 characters from 2 selects from 2 to 3. An
    // empty text gives fin 0.
    const int fin = caja->document()->characterCount() - 1;
    const int a = std::clamp(static_cast<int>(inicio), 0, fin);
    c.setPosition(a);
    // The lower bound is a, so a negative length gives an empty selection instead of one running
    // backwards.
    c.setPosition(std::clamp(static_cast<int>(inicio + largo), a, fin), QTextCursor::KeepAnchor);
    caja->setTextCursor(c);
    caja->ensureCursorVisible();
}

template <class Caja>
long BuscaEnCaja(Caja* caja, const std::string& buscado, long desde) {
    // In the LF form a line end takes one position, as it does in the document's cursor; with CR
    // LF each earlier line would shift the match by one.
    const long p = BuscaSinMayusculasDesde(TextoLfDeCaja(caja->document()), buscado, desde);
    if (p >= 0) {
        // The end first and then the match, so that the view scrolls to show the match.
        SeleccionaEnCaja(caja, p + static_cast<long>(buscado.size()), 0);
        SeleccionaEnCaja(caja, p, static_cast<long>(buscado.size()));
    }
    return p;
}

} // namespace

void SeleccionaEnCajaTexto(QTextEdit* caja, long inicio, long largo) { SeleccionaEnCaja(caja, inicio, largo); }
void SeleccionaEnCajaTexto(QPlainTextEdit* caja, long inicio, long largo) { SeleccionaEnCaja(caja, inicio, largo); }

long BuscaEnCajaTexto(QTextEdit* caja, const std::string& buscado, long desde) {
    return BuscaEnCaja(caja, buscado, desde);
}
long BuscaEnCajaTexto(QPlainTextEdit* caja, const std::string& buscado, long desde) {
    return BuscaEnCaja(caja, buscado, desde);
}

bool MuestraTextoEnEditor(Sesion& s, int16_t modal, const std::string& texto, const std::string& titulo,
                          QWidget* dueno) {
    // The file is written before any viewer is looked up, so a failure leaves an open one
    // untouched.
    const std::string error = GrabaTextoVisor(s, texto, titulo);
    if (!error.empty()) {
        s.UI->Mensaje(error);
        return false;
    }
    frmEditor* e = frmEditor::Abre(s, dueno);
    e->PonMargenDerecho(9999999);
    e->PonTitulo(titulo);
    e->CargaArchivo(ArchivoVisor(s, titulo));
    // Only the value 1 is modal. This must stay the last use of e.
    e->Muestra(modal == 1);
    return true;
}

void MuestraArchivoEnEditor(Sesion& s, const fs::path& ruta, QWidget* dueno) {
    // A viewer that is already open is reused and keeps its place and size.
    frmEditor* e = frmEditor::Abre(s, dueno);
    e->PonMargenDerecho(99999);
    e->PonTitulo(TituloDeArchivoVisor(ruta));
    e->CargaArchivo(ruta);
    e->Muestra(false);
}

} // namespace orva
