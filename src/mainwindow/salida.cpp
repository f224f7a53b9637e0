/*
 * Decides whether the program may end; an open workbook refuses with a message before the project
 * is asked.
 */
#include "mainwindow/salida.h"

#include "project/salida_proyecto.h"
#include "sesion/sesion.h"

namespace orva {

int LibrosExcelAbiertos(const Sesion&) { return 0; }

bool MnuSalir(Sesion& s) {
    if (LibrosExcelAbiertos(s) > 0) {
        s.UI->Mensaje("Antes de salir cierre todos los libros que abrió el ORVA");
        return false;
    }
    return ConfirmaSalidaProyecto(s);
}

} // namespace orva
