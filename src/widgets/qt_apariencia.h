// The text appearance settings applied to a widget: the syntax boxes, the
// table grid and the lists that show texts of the project take them.
#pragma once

class QWidget;

namespace orva {

struct AparienciaTexto;

// Background and text colours of the settings (those that are set).
void PonColores(QWidget* w, const AparienciaTexto& a);
// Font name, size and bold of the settings over a widget's own font.
void PonFuente(QWidget* w, const AparienciaTexto& a);

} // namespace orva
