// The stop of a window that runs a long transfer from its own event loop: each
// yield lets the window system handle its events (the window's timer and its
// Cancelar among them), whatever interaction the session has.
#pragma once

#include <QCoreApplication>

#include "platform/interaccion_parada.h"

namespace orva {

class CedeVentana : public InteraccionConParada {
public:
    using InteraccionConParada::InteraccionConParada;
    bool Cede() override {
        QCoreApplication::processEvents();
        return InteraccionConParada::Cede();
    }
};

} // namespace orva
