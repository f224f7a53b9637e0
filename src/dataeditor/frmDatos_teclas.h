// Qt key events as the data editor's key handler reads them: Windows virtual-key
// codes and the shift state (1 Shift, 2 Ctrl, 4 Alt).
#pragma once

#include <cstdint>

class QAction;
class QKeyEvent;
class QWidget;

namespace orva {

// False when the key has no code the editor knows (it then does nothing).
// The keypad is told apart by KeypadModifier (digits 96..105, "*" 106, "+" 107,
// "-" 109, the decimal key 110, "/" 111); the plus key of the main keyboard is
// 187 and carries no Shift of its own, since some layouts need Shift to type "+".
bool TeclaVirtual(const QKeyEvent& e, int16_t& KeyCode, int16_t& Shift);

// Shift with the plus key. Qt's shortcut matching looks at the symbols of the
// key at every level, so a shortcut Shift+"+" is recognised also where Shift with
// that key types another character (the "*" of Spanish and German keyboards),
// which the key event alone would report as that other character.
QAction* AccionMayusculasMas(QWidget* ventana);

} // namespace orva
