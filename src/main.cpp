// Start-up: the session, the interaction on Qt, and the main window, whose load
// runs the program's start-up; SALIR in the window quits the application. No
// exception of a window's handler ends it (AplicacionOrva).
#include <QApplication>

#include "mainwindow/form1.h"
#include "platform/qt_comandos.h"
#include "platform/qt_interaccion.h"
#include "sesion/sesion.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    orva::AplicacionOrva app(argc, argv);
    // A window without a caption of its own (the new project's, whose general title
    // is empty) shows the program's name, not the executable's.
    QApplication::setApplicationName(u"ORVAwin"_s);
    orva::CargaTraduccionQt(app);
    orva::InteraccionQt ui;
    app.FijaInteraccion(&ui);
    orva::Sesion sesion(ui);
    orva::form1 ventana(sesion);
    if (!ventana.Form_Load()) return 1;
    return app.exec();
}
