#include "platform/qt_comandos.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <clocale>

#include "platform/qt_texto.h"

using namespace Qt::StringLiterals;

namespace orva {

namespace {

// A caption as the user reads it: no "&" marks, no key after a tab, its lines
// and blanks run together ("Seleccionar\narchivo" on a button reads as one).
QString Leido(QString t) {
    t = t.section(u'\t', 0, 0);
    t.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u"\x01"_s, u"&"_s);
    return t.simplified();
}

QString BuscaTituloVentana(const QObject* o) {
    for (; o; o = o->parent())
        if (auto* w = qobject_cast<const QWidget*>(o)) return Leido(w->window()->windowTitle());
    return {};
}

} // namespace

AplicacionOrva::AplicacionOrva(int& argc, char** argv) : QApplication(argc, argv) {
    std::setlocale(LC_NUMERIC, "C");
}

std::string NombreComando(const QObject* origen) {
    QStringList partes;
    if (auto* a = qobject_cast<const QAction*>(origen)) {
        partes << Leido(a->text());
        const QObject* o = a->parent();
        for (; auto* m = qobject_cast<const QMenu*>(o); o = o->parent())
            if (const QString t = Leido(m->title()); !t.isEmpty()) partes.prepend(t);
        // An item of no menu nor bar (a key of the window): the window names it.
        if (partes.size() == 1 && !qobject_cast<const QMenuBar*>(o)) partes.prepend(BuscaTituloVentana(o));
    } else {
        if (auto* b = qobject_cast<const QAbstractButton*>(origen)) partes << Leido(b->text());
        partes.prepend(BuscaTituloVentana(origen));
    }
    partes.removeAll(QString());
    if (partes.isEmpty() && origen) partes << origen->objectName();
    return DeCadenaQt(partes.join(u" > "_s));
}

namespace {

// The box of the failure being handled, named after `origen` (none: unnamed).
void AvisaFallaDe(Interaccion& ui, const QObject* origen) noexcept {
    std::string nombre;
    try {
        if (origen) nombre = NombreComando(origen);
    } catch (...) {
        // Unnamed, the failure is told all the same.
    }
    AvisaFallaComando(ui, nombre);
}

} // namespace

void EjecutaComandoDe(Interaccion& ui, const QObject* origen, const std::function<void()>& orden) noexcept {
    const QPointer<QObject> o(const_cast<QObject*>(origen));
    try {
        orden();
    } catch (...) {
        AvisaFallaDe(ui, o.data());
    }
}

bool AplicacionOrva::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        // The receiver took the event when it failed: it is still there. A box
        // is shown only from the windows' own thread.
        if (ui_ && QThread::currentThread() == thread()) AvisaFallaDe(*ui_, receptor);
        return true;
    }
}

} // namespace orva
