#include "mainwindow/form1.h"

#include "platform/qt_texto.h"
#include "sesion/sesion.h"

namespace orva {

form1::form1(Sesion& sesion, QWidget* parent) : QMainWindow(parent), sesion_(sesion) {
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("ORVAwin ") + ACadenaQt(sesion_.Ventana.VersionPrograma));
    resize(1024, 720);
}

} // namespace orva
