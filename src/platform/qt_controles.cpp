#include "platform/qt_controles.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidgetItem>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <vector>

namespace orva {

int AnchoParaTexto(const QWidget* control) {
    if (auto* l = qobject_cast<const QLabel*>(control)) {
        if (l->text().isEmpty() || l->wordWrap()) return 0;
        return l->sizeHint().width();
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return static_cast<const QAbstractButton*>(control)->text().isEmpty() ? 0 : control->sizeHint().width();
    if (auto* b = qobject_cast<const QPushButton*>(control)) {
        if (b->text().isEmpty()) return 0;
        // The style's own hint has a minimum width for any button with text; a
        // short caption in a narrow button fits, so count the text and the frame
        // and margin around it.
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        if (b->autoDefault() || b->isDefault()) o.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect contenido = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        int texto = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
        if (!b->icon().isNull()) texto += b->iconSize().width() + 4;
        return texto + (b->width() - contenido.width()) + b->style()->pixelMetric(QStyle::PM_ButtonMargin, &o, b);
    }
    return 0;
}

namespace {

bool MismaFila(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

// Moves right, as far as the widened control needs, each control of its row that
// it now reaches, keeping their gap up to a few pixels; then theirs.
void Empuja(const std::vector<QWidget*>& hijos, QWidget* w, const QRect& antes) {
    for (QWidget* otro : hijos) {
        const QRect o = otro->geometry();
        if (otro == w || o.x() <= antes.right() || !MismaFila(o, antes)) continue;
        const int separacion = std::min(o.x() - antes.right(), 6);
        const int mueve = w->geometry().right() + separacion - o.x();
        if (mueve <= 0) continue;
        otro->move(o.x() + mueve, o.y());
        Empuja(hijos, otro, o);
    }
}

// One container's own controls, from left to right; then the container grows to
// keep its right margin.
void AjustaHijos(QWidget* padre) {
    std::vector<QWidget*> hijos;
    for (QWidget* w : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) hijos.push_back(w);
    for (QWidget* w : hijos)
        if (!qobject_cast<QAbstractButton*>(w)) AjustaHijos(w);
    // A layout gives its controls their room itself.
    if (padre->layout() || hijos.empty()) return;
    std::sort(hijos.begin(), hijos.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    int derechaAntes = 0;
    for (QWidget* w : hijos) derechaAntes = std::max(derechaAntes, w->geometry().right());
    for (QWidget* w : hijos) {
        const int falta = AnchoParaTexto(w) - w->width();
        if (falta <= 0) continue;
        const QRect antes = w->geometry();
        Qt::Alignment a = Qt::AlignLeft;
        if (auto* l = qobject_cast<QLabel*>(w)) a = l->alignment();
        int izquierda = antes.x();
        if (a & Qt::AlignRight) izquierda -= falta;
        else if (a & Qt::AlignHCenter) izquierda -= falta / 2;
        w->setGeometry(std::max(0, izquierda), antes.y(), antes.width() + falta, antes.height());
        Empuja(hijos, w, antes);
    }
    int derecha = 0;
    for (QWidget* w : hijos) derecha = std::max(derecha, w->geometry().right());
    if (derecha <= derechaAntes) return;
    const int ancho = padre->width() + (derecha - derechaAntes);
    if (padre->minimumWidth() == padre->maximumWidth()) padre->setFixedWidth(ancho);
    else padre->resize(ancho, padre->height());
}

} // namespace

void AjustaAnchosATextos(QWidget* ventana) { AjustaHijos(ventana); }

void AltoDeFilas(QTableView* grilla, int alto) {
    QHeaderView* filas = grilla->verticalHeader();
    if (filas->minimumSectionSize() > alto) filas->setMinimumSectionSize(alto);
    // The default size goes to every row that is not hidden, in one pass.
    filas->setDefaultSectionSize(alto);
}

CeldasDeGrilla::CeldasDeGrilla() = default;
CeldasDeGrilla::~CeldasDeGrilla() = default;

const QTableWidgetItem& CeldasDeGrilla::Modelo(const QBrush& letra, const QBrush& fondo, const QFont& fuente,
                                               Qt::Alignment alineacion) {
    for (const Aspecto& m : modelos_)
        if (m.letra == letra && m.fondo == fondo && m.fuente == fuente && m.alineacion == alineacion) return *m.celda;
    auto m = std::make_unique<QTableWidgetItem>();
    m->setForeground(letra);
    m->setBackground(fondo);
    m->setFont(fuente);
    m->setTextAlignment(alineacion);
    return *modelos_.emplace_back(Aspecto{letra, fondo, fuente, alineacion, std::move(m)}).celda;
}

QTableWidgetItem* CeldasDeGrilla::Nueva(const QString& texto, const QBrush& letra, const QBrush& fondo,
                                        const QFont& fuente, Qt::Alignment alineacion) {
    auto* celda = Modelo(letra, fondo, fuente, alineacion).clone();
    celda->setText(texto);
    return celda;
}

} // namespace orva
