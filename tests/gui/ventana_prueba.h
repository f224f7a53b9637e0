// The main window of the window tests: a fresh folder, the fixture project ENCUE
// as the last project opened (or none), and the start-up run as the program does.
#pragma once

#include <QTableWidget>

#include "comun/prueba.h"
#include "mainwindow/form1.h"
#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"

namespace orva::prueba {

struct VentanaPrueba {
    CarpetaPrueba carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
    form1 w{s};
    bool cargada = false;

    explicit VentanaPrueba(bool conProyecto = true) {
        if (conProyecto) FijaUltimoProyecto(carpeta.Ruta());
        cargada = w.Form_Load();
    }
    QTableWidget* Grilla(const char* nombre) { return w.findChild<QTableWidget*>(QString::fromLatin1(nombre)); }
};

} // namespace orva::prueba
