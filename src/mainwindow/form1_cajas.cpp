// The syntax boxes, the grids and the status bar of the main window, and the
// traffic between the boxes and the session's model of them.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>

#include "platform/finales_linea.h"
#include "mainwindow/form1.h"
#include "mainwindow/geometria.h"
#include "platform/qt_interaccion.h"
#include "platform/qt_texto.h"
#include "sesion/sesion.h"
#include "syntax/archivo_sintaxis.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// Adding 0.5 before the cast rounds to the nearest pixel, which holds for sizes of zero or more.
int Pixeles(double twips) { return static_cast<int>(twips / TwipsPorPixel + 0.5); }

// A syntax box whose paste takes only data that has a format. Qt 6.4's text
// control reads the first format of what it pastes without looking, and an X
// server with no clipboard owner hands over data with none: that paste crashed.
template <class Caja>
class CajaPegadoSeguro final : public Caja {
public:
    using Caja::Caja;

protected:
    void insertFromMimeData(const QMimeData* datos) override {
        if (!datos || datos->formats().isEmpty()) return;
        Caja::insertFromMimeData(datos);
    }
};

// The widget must be one of the two editor kinds: the second cast is not checked. The cursor
// returned is a copy, so a change to it reaches the box only through PonCursor.
QTextCursor Cursor(QWidget* caja) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) return p->textCursor();
    return qobject_cast<QTextEdit*>(caja)->textCursor();
}

void PonCursor(QWidget* caja, const QTextCursor& c) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) p->setTextCursor(c);
    else qobject_cast<QTextEdit*>(caja)->setTextCursor(c);
}

} // namespace

void form1::ConstruyeCajas() {
    for (int i = 1; i <= 9; ++i) {
        QWidget* w = nullptr;
        if (i == 2) {
            // The Inicio box takes plain text only and never wraps its lines.
            auto* r = new CajaPegadoSeguro<QTextEdit>(centro_);
            r->setAcceptRichText(false);
            r->setLineWrapMode(QTextEdit::NoWrap);
            r->setObjectName(u"RText2"_s);
            connect(r, &QTextEdit::textChanged, this, [this] { CajaEditada(2); });
            connect(r, &QTextEdit::cursorPositionChanged, this, [this] { SeleccionEditada(2); });
            w = r;
        } else {
            auto* p = new CajaPegadoSeguro<QPlainTextEdit>(centro_);
            p->setLineWrapMode(QPlainTextEdit::NoWrap);
            p->setObjectName(u"Text"_s + QString::number(i));
            connect(p, &QPlainTextEdit::textChanged, this, [this, i] { CajaEditada(i); });
            connect(p, &QPlainTextEdit::cursorPositionChanged, this, [this, i] { SeleccionEditada(i); });
            // A selection can change while the caret stays where it is, for instance when it is
            // dropped, so the caret signal alone would leave SelLength stale.
            connect(p, &QPlainTextEdit::selectionChanged, this, [this, i] { SeleccionEditada(i); });
            w = p;
        }
        QFont letra(u"Monospace"_s);
        letra.setStyleHint(QFont::TypeWriter);
        w->setFont(letra);
        // Keys reach form1::eventFilter before the box sees them.
        w->installEventFilter(this);
        w->hide();
        cajas_[static_cast<size_t>(i)] = w;
    }
}

QWidget* form1::TextBox(int caja) const {
    return (caja >= 1 && caja <= 9) ? cajas_[static_cast<size_t>(caja)].data() : nullptr;
}

QTextDocument* form1::Documento(int caja) const {
    QWidget* w = TextBox(caja);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->document();
    if (auto* r = qobject_cast<QTextEdit*>(w)) return r->document();
    return nullptr;
}

// Boxes count from 1, so 0 is free to mean "not a syntax box"; eventFilter and the word search
// both rely on that.
int form1::CajaDe(const QObject* objeto) const {
    for (int i = 1; i <= 9; ++i)
        if (cajas_[static_cast<size_t>(i)] == objeto) return i;
    return 0;
}

// The text is stored before the selection is worked out, because SeleccionEditada counts its
// offsets in the model's text.
void form1::CajaEditada(int caja) {
    // MuestraCaja's own writes raise the same signals; without this test, showing a box would mark
    // it as modified.
    if (poniendoTexto_) return;
    sesion_.Ventana.Cajas[static_cast<size_t>(caja)].Text = TextoDeCaja(Documento(caja));
    MarcaCajaModificada(sesion_, caja);
    SeleccionEditada(caja);
}

void form1::SeleccionEditada(int caja) {
    if (poniendoTexto_) return;
    QTextCursor c = Cursor(TextBox(caja));
    CajaSintaxis& m = sesion_.Ventana.Cajas[static_cast<size_t>(caja)];
    // The model holds the box's text (CajaEditada keeps it so).
    long inicio = PosicionCrLf(m.Text, c.selectionStart());
    // The box counts a line break as one character and the model as two: in "ab", break, "cd", the
    // caret before "c" is 3 in the box and 4 in the model. Both ends are converted, so a selected
    // break adds two to SelLength.
    long fin = PosicionCrLf(m.Text, c.selectionEnd());
    m.SelStart = inicio;
    m.SelLength = fin - inicio;
}

void form1::MuestraCaja(int caja) {
    QWidget* w = TextBox(caja);
    if (!w) return;
    const CajaSintaxis& m = sesion_.Ventana.Cajas[static_cast<size_t>(caja)];
    // `m` refers to the live model, so the flag must be up before the text goes in: the signals
    // would otherwise overwrite SelStart and SelLength before they are read below.
    poniendoTexto_ = true;
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) PonTextoEnCaja(p, m.Text);
    else PonTextoEnCaja(qobject_cast<QTextEdit*>(w), m.Text);
    QTextCursor c = Cursor(w);
    // characterCount includes the closing paragraph mark, so an empty document gives 0, the last
    // valid caret position.
    int largo = Documento(caja)->characterCount() - 1;
    int inicio = std::clamp(static_cast<int>(PosicionLf(m.Text, m.SelStart)), 0, largo);
    // The lower bound is `inicio`, so a stale selection longer than the text shrinks to what is
    // there and never runs backwards.
    int fin = std::clamp(static_cast<int>(PosicionLf(m.Text, m.SelStart + m.SelLength)), inicio, largo);
    c.setPosition(inicio);
    // The first call put anchor and caret together; this one moves only the caret, which leaves
    // the range selected with the caret at its end.
    c.setPosition(fin, QTextCursor::KeepAnchor);
    PonCursor(w, c);
    poniendoTexto_ = false;
}

bool form1::eventFilter(QObject* objeto, QEvent* e) {
    int caja = CajaDe(objeto);
    if (caja == 0) return QMainWindow::eventFilter(objeto, e);
    if (e->type() == QEvent::ShortcutOverride) {
        // The menu's shortcut wins over the box's own use of the key (Ctrl+A is
        // Archivo > Abrir here, not "select all"), for the items that run a command.
        auto* k = static_cast<QKeyEvent*>(e);
        QKeySequence tecla(k->keyCombination());
        // Returning true keeps the event from the box, which might accept it and claim the key. A
        // disabled item does not match, so the box keeps its own use of that key.
        for (QAction* a : conComando_)
            if (a->isEnabled() && a->shortcut() == tecla) return true;
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Esc in the weighting box stops a running weighting (and passes on).
        if (caja == 7 && k->key() == Qt::Key_Escape) sesion_.Ventana.DetenerPonderacion = -1;
        std::string t = DeCadenaQt(k->text());
        // Keys without text, such as the arrows, and characters of more than one byte skip the
        // remapping.
        if (t.size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            char c = RemapeaTecla(t[0], caja);
            if (c != t[0]) {
                // Inserting through the cursor replaces a selection as typing does and raises the
                // usual edit signals. The event then ends here, or the original character would be
                // typed as well.
                QTextCursor cur = Cursor(TextBox(caja));
                cur.insertText(ACadenaQt(std::string(1, c)));
                PonCursor(TextBox(caja), cur);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(objeto, e);
}

void form1::ConstruyeGrillas() {
    auto grilla = [this](const QString& nombre, int columnas, int filas) {
        auto* g = new QTableWidget(filas, columnas, centro_);
        g->setObjectName(nombre);
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->hide();
        return g;
    };
    Fg3_ = grilla(u"Fg3"_s, 3, 3);
    Fg4_ = grilla(u"Fg4"_s, 1, 1);
    Fg5_ = grilla(u"Fg5"_s, 2, 1);
    Fg6_ = grilla(u"Fg6"_s, 3, 1);
}

void form1::ConstruyeBarraEstado() {
    QStatusBar* sb = statusBar();
    sb->setObjectName(u"SB1"_s);
    sb->setSizeGripEnabled(false);
    QFont letra = sb->font();
    letra.setPointSize(10);
    letra.setBold(true);
    for (size_t i = 1; i <= 4; ++i) {
        auto* l = new QLabel(sb);
        l->setObjectName(u"SB1Panel"_s + QString::number(i));
        l->setFont(letra);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // With almost no minimum width, a long text cannot widen its panel, and the stretch
        // factors decide the shares.
        l->setMinimumWidth(1);
        // Stretch factors are whole numbers, so a proportion of 0.25 becomes 25. The proportions
        // count from 0, the panels from 1.
        sb->addWidget(l, static_cast<int>(ProporcionPaneles[i - 1] * 100));
        paneles_[i] = l;
    }
    sb->setFixedHeight(Pixeles(350));
}

// Form_Load calls this before ArranqueProyecto, and the order matters: it empties the model of all
// nine boxes, so a text loaded earlier would be lost.
void form1::PreparaControles() {
    statusBar()->hide();
    for (int i = 1; i <= 9; ++i) {
        sesion_.Ventana.Cajas[static_cast<size_t>(i)] = CajaSintaxis{};
        MuestraCaja(i);
        sesion_.Ventana.SintaxisModificada[static_cast<size_t>(i)] = false;
    }
    // Set before the widths below, which take the third column's from it.
    sesion_.Ventana.AnchoColumnaTabla = 800;
    Fg3_->setColumnCount(3);
    Fg3_->setRowCount(3);
    const int anchos[] = {300, 2600, static_cast<int>(sesion_.Ventana.AnchoColumnaTabla)};
    const int altos[] = {800, 950, 700};
    for (int i = 0; i < 3; ++i) {
        Fg3_->setColumnWidth(i, Pixeles(anchos[i]));
        Fg3_->setRowHeight(i, Pixeles(altos[i]));
    }
    for (QTableWidget* g : {Fg4_.data(), Fg5_.data(), Fg6_.data()}) {
        // The row must exist before its height is set; column 0 has been there since
        // ConstruyeGrillas, so its width can precede the column counts.
        g->setRowCount(1);
        g->setColumnWidth(0, Pixeles(300));
        g->setRowHeight(0, Pixeles(500));
    }
    Fg4_->setColumnCount(1);
    Fg5_->setColumnCount(2);
    Fg6_->setColumnCount(3);
}

void form1::PonPanel(int i, const std::string& texto) {
    MuestraEnPanel(Panel(i), ACadenaQt(texto));
}

} // namespace orva
