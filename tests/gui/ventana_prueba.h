// The main window of the window tests over a copy of the fixture project ENCUE,
// opened at start-up as the last project, with a scripted interaction.
#pragma once

#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"

namespace orva::prueba {

template <class Guion = InteraccionGuion>
struct VentanaConProyecto {
    CarpetaPrueba carpeta;
    Guion ui;
    Sesion s{ui};
    form1 w{s};
    bool cargada = false;

    VentanaConProyecto() {
        FijaUltimoProyecto(carpeta.Ruta());
        cargada = w.Form_Load();
    }
};

} // namespace orva::prueba
