// The windows' side of running a command (platform/comandos.h): the name the
// user knows a menu item or a button by, the connection of a signal to a
// command, and the application whose every event is a last line of defence.
#pragma once

#include <QApplication>
#include <QObject>
#include <functional>
#include <string>
#include <utility>

#include "platform/comandos.h"

namespace orva {

// "PROYECTO > Excel": the titles of the menus that hold a menu item, then its
// own; a button, a list or a shortcut is named by its window's title and its
// own caption. Without the accelerator marks and the keys written after a tab.
std::string NombreComando(const QObject* origen);

// EjecutaComando for the command that `origen` starts, named after it.
void EjecutaComandoDe(Interaccion& ui, const QObject* origen, const std::function<void()>& orden) noexcept;

// Connects `senal` of `emisor` to `orden`, run as the command that `emisor`
// starts. `ui`: the session's interaction, followed where it points when the
// command runs.
template <class Emisor, class Senal, class Orden>
QMetaObject::Connection ConectaOrden(Interaccion* const& ui, Emisor* emisor, Senal senal, const QObject* contexto,
                                     Orden orden) {
    return QObject::connect(emisor, senal, contexto,
                            [&ui, emisor, orden = std::move(orden)] { EjecutaComandoDe(*ui, emisor, orden); });
}

// The program's application. An exception that an event handler of a window
// lets out (a key, a click, a close; whatever no command runner wrapped) stops
// at the delivery of that event and is told, naming the window; Qt's loop goes on.
// Only a last line: Qt's own code between the handler and here runs none of its
// cleanup as the exception passes (a key's delivery loses a few bytes), which is
// why every command is run by EjecutaComandoDe before it returns into Qt.
class AplicacionOrva : public QApplication {
public:
    // Qt gives the whole process the user's locale; numbers stay in the C locale's
    // form ("." decimal point) whatever the desktop writes them with.
    AplicacionOrva(int& argc, char** argv);
    // The boxes go through it (none: the failure is only dropped).
    void FijaInteraccion(Interaccion* ui) { ui_ = ui; }
    bool notify(QObject* receptor, QEvent* evento) override;

private:
    Interaccion* ui_ = nullptr;
};

} // namespace orva
