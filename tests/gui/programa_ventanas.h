// The window tests of a set are one program: each file registers its test class
// under the file's name, and the program runs the one its first argument names
// (CTest runs each in a process of its own, as if each were a program).
#pragma once

#include <QApplication>
#include <QtTest/QtTest>

namespace orva::prueba {

using PruebaDeVentanas = int (*)(int argc, char** argv);

// Registers `ejecuta` under the name of `archivo` without folder or extension.
bool RegistraPruebaDeVentanas(const char* archivo, PruebaDeVentanas ejecuta);

// What Qt's own test main does: an application, then the class's test functions.
template <typename Aplicacion, typename Prueba>
int EjecutaPruebaDeVentanas(int argc, char** argv) {
    Aplicacion app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Prueba prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

} // namespace orva::prueba

// In place of QTEST_MAIN: the class, and the application it runs in.
#define ORVA_PRUEBA_DE_VENTANAS_CON(Aplicacion, Clase)                                                        \
    namespace {                                                                                               \
    const bool kRegistrada##Clase = ::orva::prueba::RegistraPruebaDeVentanas(                                 \
        __FILE__, &::orva::prueba::EjecutaPruebaDeVentanas<Aplicacion, Clase>);                               \
    }
#define ORVA_PRUEBA_DE_VENTANAS(Clase) ORVA_PRUEBA_DE_VENTANAS_CON(QApplication, Clase)
