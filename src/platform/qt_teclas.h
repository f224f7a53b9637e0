// Keys of a window that stands beside the main window and reads text (the text
// viewer, the labels viewer): Qt keeps the owner's menu shortcuts alive in a
// tool window it owns and in a widget laid over it, so Ctrl+C would run the
// owner's command instead of copying. While such a window has the focus every
// key is its own: its text box copies, selects and searches, and its handlers
// run its own commands.
#pragma once

class QWidget;

namespace orva {

// From now on no shortcut of another window runs while the focus is in `ventana`.
void TeclasPropias(QWidget* ventana);

} // namespace orva
