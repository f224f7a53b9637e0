// Helpers of the window tests that drive a modal dialog opened from a menu item.
#pragma once

#include <QtTest/QtTest>

#include <functional>

#include <QAction>
#include <QListWidget>
#include <QTimer>

#include "ventana_prueba.h"

namespace orva::prueba {

// Runs `accion` on the dialog of type D once the modal loop that `menu` starts is running.
template <class D, class F>
bool EnDialogo(VentanaConProyecto<>& v, const char* menu, F accion) {
    bool visto = false;
    QTimer::singleShot(0, &v.w, [&] {
        D* d = v.w.findChild<D*>();
        if (!d || !d->isVisible()) return;
        visto = true;
        accion(d);
    });
    v.w.Accion(menu)->trigger();
    return visto;
}

inline void Dispara(QObject* dialogo, const char* accion) {
    QAction* a = dialogo->findChild<QAction*>(QString::fromLatin1(accion));
    QVERIFY(a);
    a->trigger();
}

// Runs `accion` once `condicion` holds, looking each time the window system gets its turn.
inline void AlOcurrir(std::function<bool()> condicion, std::function<void()> accion) {
    QTimer::singleShot(0, [=] {
        if (condicion()) accion();
        else AlOcurrir(condicion, accion);
    });
}

inline QStringList Items(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

} // namespace orva::prueba
