// Controls placed in twips keep the sizes of the original layout, which was drawn
// for a smaller font: a caption or a label may need more room with the font the
// program runs with. These widen such controls to what their text needs.
#pragma once

class QWidget;

namespace orva {

// The width a control needs to show its whole text with its own font (0 when it
// has no text of its own to show, or lets its text wrap).
int AnchoParaTexto(const QWidget* control);

// Widens every control of the window whose text does not fit, towards its text's
// alignment; a control to the right on the same row moves right as much, and a
// container (the window included) grows to hold what moved. Never shrinks.
void AjustaAnchosATextos(QWidget* ventana);

} // namespace orva
