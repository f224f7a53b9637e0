// Helpers of the window tests that drive a modal dialog opened from a menu item.
#pragma once

#include <QtTest/QtTest>

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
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

// A message box of the program as the user met it: its text, what the status
// panels said behind it, and whether the keyboard's focus was in it (Enter answers).
struct CajaVista {
    QString texto, actividad, progreso;
    bool conFoco = false;
};

// Runs `orden` and answers every message box it shows as the user does: Enter on
// the default button, or a click on the button named next in `botones`. A box
// without the keyboard's focus is closed all the same (and noted so).
inline std::vector<CajaVista> CajasDe(const std::function<void()>& orden, QLabel* actividad = nullptr,
                                      QLabel* progreso = nullptr, QStringList botones = {}) {
    std::vector<CajaVista> vistas;
    QPointer<QMessageBox> ultima;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible()) return;
        if (caja == ultima) {
            // Still there: Enter did not reach it.
            vistas.back().conFoco = false;
            return caja->reject();
        }
        ultima = caja;
        QWidget* foco = QApplication::focusWidget();
        vistas.push_back({caja->text(), actividad ? actividad->text() : QString(),
                          progreso ? progreso->text() : QString(),
                          caja->isActiveWindow() && foco && caja->isAncestorOf(foco)});
        if (!botones.isEmpty()) {
            const QString nombre = botones.takeFirst();
            for (QAbstractButton* b : caja->buttons())
                if (b->text() == nombre) return b->click();
        }
        if (vistas.back().conFoco) QTest::keyClick(foco, Qt::Key_Return);
        else caja->reject();
    });
    t.start();
    orden();
    t.stop();
    return vistas;
}

inline QStringList Items(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

} // namespace orva::prueba
