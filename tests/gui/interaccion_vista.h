// The program's own interaction (its panels are the window's labels) with its
// message boxes recorded and answered with Aceptar instead of waiting for the
// user: what the windows show is what the program shows.
#pragma once

#include <string>
#include <vector>

#include "platform/qt_interaccion.h"

namespace orva::prueba {

class InteraccionRegistrada : public InteraccionQt {
public:
    std::vector<std::string> mensajes;
    Respuesta Mensaje(const std::string& texto, Botones, Icono, int, const std::string&) override {
        PanelesAntesDeCaja(texto);
        mensajes.push_back(texto);
        return Respuesta::Aceptar;
    }
};

} // namespace orva::prueba
