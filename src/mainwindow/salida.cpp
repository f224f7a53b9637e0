#include "mainwindow/salida.h"
#include "sesion/sesion.h"
namespace orva {
int LibrosExcelAbiertos(const Sesion&) { return 0; }
bool MnuSalir(Sesion&) { return true; }
}
