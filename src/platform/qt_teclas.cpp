#include "platform/qt_teclas.h"

#include <QEvent>
#include <QWidget>

namespace orva {

namespace {

// An accepted ShortcutOverride sends the key to the focused widget as a key press
// and keeps it from every shortcut.
class FiltroTeclasPropias : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return false;
        e->accept();
        return true;
    }
};

} // namespace

void TeclasPropias(QWidget* ventana) { ventana->installEventFilter(new FiltroTeclasPropias(ventana)); }

} // namespace orva
