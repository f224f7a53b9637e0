// Start-up: the session, the interaction on Qt, and the main window.
#include <QApplication>

#include "mainwindow/form1.h"
#include "platform/qt_interaccion.h"
#include "sesion/sesion.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orva::InteraccionQt ui;
    orva::Sesion sesion(ui);
    orva::form1 ventana(sesion);
    ui.FijaPadre(&ventana);
    ventana.showMaximized();
    return app.exec();
}
