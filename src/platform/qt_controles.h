// Controls placed in twips keep the sizes of the original layout, which was drawn
// for a smaller font: a caption or a label may need more room with the font the
// program runs with. These widen such controls to what their text needs.
#pragma once

#include <QBrush>
#include <QFont>
#include <QString>

#include <memory>
#include <vector>

class QTableView;
class QTableWidgetItem;
class QWidget;

namespace orva {

// The width a control needs to show its whole text with its own font (0 when it
// has no text of its own to show, or lets its text wrap).
int AnchoParaTexto(const QWidget* control);

// Widens every control of the window whose text does not fit, towards its text's
// alignment; a control to the right on the same row moves right as much, and a
// container (the window included) grows to hold what moved. Never shrinks.
void AjustaAnchosATextos(QWidget* ventana);

// Every row of a grid `alto` pixels high, given once, however many rows it has:
// a height set row by row costs the header a walk over the rows before it (a
// list of 32,000 rows took seconds), and rows added later take it too.
void AltoDeFilas(QTableView* grilla, int alto);

// The cells of a grid of many rows, each a copy of a whole cell of its look
// (text and back colours, font, alignment) with its own text: a cell given its
// properties one by one grows their list as many times.
class CeldasDeGrilla {
public:
    CeldasDeGrilla();
    ~CeldasDeGrilla();
    QTableWidgetItem* Nueva(const QString& texto, const QBrush& letra, const QBrush& fondo, const QFont& fuente,
                            Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
    // The cell every new one of that look copies (without a text): a copy that
    // sets nothing shares what the look holds.
    const QTableWidgetItem& Modelo(const QBrush& letra, const QBrush& fondo, const QFont& fuente,
                                   Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);

private:
    struct Aspecto {
        QBrush letra, fondo;
        QFont fuente;
        Qt::Alignment alineacion;
        std::unique_ptr<QTableWidgetItem> celda;
    };
    std::vector<Aspecto> modelos_;
};

} // namespace orva
