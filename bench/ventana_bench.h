// What the window benchmarks share: the folder of the run with the project the
// window opens, and the program that runs them offscreen.
#pragma once

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <system_error>

#include "carpeta_encue.h"
#include "gui/interaccion_vista.h"
#include "mainwindow/form1.h"
#include "sesion/sesion.h"

namespace orva::bench {

// The main window over that project, with the program's own interaction.
struct VentanaEncue {
    CarpetaEncue carpeta;
    prueba::InteraccionRegistrada ui;
    Sesion s{ui};
    form1 w{s};
    bool cargada = w.Form_Load();
};

// The benchmarks of the program with the windows offscreen; `cierra` closes
// the windows they opened before the application ends.
inline int CorreEnVentanas(int argc, char** argv, const std::function<void()>& cierra) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    cierra();
    benchmark::Shutdown();
    return 0;
}

} // namespace orva::bench
