#include "mainwindow/form1.h"
namespace orva {
void form1::MnuArchivoAbrir_Click() {}
void form1::MnuArchivoGuardar_Click() {}
void form1::MnuArchivoNuevo_Click() {}
} // namespace orva
