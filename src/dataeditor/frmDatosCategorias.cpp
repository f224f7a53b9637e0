/*
 * Shows the category labels in a frameless tool window whose box never acts on a key itself. The
 * event filter catches each key press in the box, translates it, and Reenvia activates the editor
 * and runs the key there, either as a menu action or through its key handler. The editor owns this
 * window and sets its place, font and text.
 */
#include "dataeditor/frmDatosCategorias.h"

#include <QAction>
#include <QKeyEvent>
#include <QTextEdit>

#include "dataeditor/editor.h"
#include "dataeditor/frmDatos.h"
#include "dataeditor/frmDatos_teclas.h"
#include "dataeditor/teclas.h"
#include "platform/twips.h"

using namespace Qt::StringLiterals;

namespace orva {

FrmDatosCategorias::FrmDatosCategorias(frmDatos* editor)
    : QWidget(editor, Qt::Tool | Qt::FramelessWindowHint), editor_(editor) {
    setObjectName(u"FrmDatosCategorias"_s);
    // Borderless, but the window list names it: by what it shows, not by the executable.
    setWindowTitle(u"Categorías"_s);
    RText1_ = new QTextEdit(this);
    RText1_->setObjectName(u"RText1"_s);
    RText1_->setReadOnly(true);
    RText1_->setLineWrapMode(QTextEdit::NoWrap);
    RText1_->setTabChangesFocus(false);
    // The box can take the focus, so its keys must be caught before it scrolls or copies with
    // them.
    RText1_->installEventFilter(this);
}

void FrmDatosCategorias::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Leaves 50 twips free above, below and at the right; sizes stop at zero in a tiny window.
    RText1_->setGeometry(0, Px(50), std::max(0, width() - Px(50)), std::max(0, height() - Px(100)));
}

bool FrmDatosCategorias::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto != RText1_ || e->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, e);
    int16_t tecla = 0, shift = 0;
    if (TeclaVirtual(*static_cast<QKeyEvent*>(e), tecla, shift)) Reenvia(tecla, shift);
    // The labels are only to read: no key acts on the box itself.
    return true;
}

void FrmDatosCategorias::Reenvia(int16_t KeyCode, int16_t Shift) {
    editor_->show();
    editor_->raise();
    editor_->activateWindow();
    const std::string item = ItemDeTeclaCategorias(KeyCode, Shift);
    if (QAction* a = item.empty() ? nullptr : editor_->Accion(item)) {
        // A disabled command uses up its key without effect; the key handler gets only keys for
        // which no action was found.
        if (a->isEnabled()) a->trigger();
        return;
    }
    editor_->Form_KeyDown(KeyCode, Shift);
}

} // namespace orva
