/*
 * Lays the text settings over a widget's current palette and font: each function copies what the
 * widget has, changes just the parts that are set and writes the copy back.
 */
#include "widgets/qt_apariencia.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "platform/qt_colores.h"
#include "platform/qt_texto.h"
#include "project/apariencia.h"

namespace orva {

void PonColores(QWidget* w, const AparienciaTexto& a) {
    QPalette p = w->palette();
    if (a.hayColorFondo) p.setColor(QPalette::Base, QColorDeWindows(a.colorFondo));
    if (a.hayColorFuente) p.setColor(QPalette::Text, QColorDeWindows(a.colorFuente));
    w->setPalette(p);
}

// Font name, size and bold of the settings over a widget's own font.
void PonFuente(QWidget* w, const AparienciaTexto& a) {
    QFont f = w->font();
    if (!a.nombre.empty()) {
        f.setFamily(ACadenaQt(a.nombre));
        // If the named family is not installed, this hint steers Qt to a fixed-pitch substitute.
        f.setStyleHint(QFont::TypeWriter);
    }
    // Qt accepts only point sizes above zero.
    if (a.hayTamano && a.tamano > 0) f.setPointSize(a.tamano);
    if (a.hayNegrita) f.setBold(a.negrita);
    w->setFont(f);
}

} // namespace orva
