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

#include "gui/interaccion_vista.h"
#include "mainwindow/form1.h"
#include "sesion/sesion.h"

namespace orva::bench {

// The temporary folder of the run (TMPDIR), holding a copy of the fixture
// project ENCUE and the settings that name it as the last project, so that the
// main window opens it at start-up.
struct CarpetaEncue {
    std::filesystem::path ruta;
    CarpetaEncue() {
        namespace fs = std::filesystem;
        std::string plantilla = (fs::temp_directory_path() / "orva-ventana-XXXXXX").string();
        ruta = ::mkdtemp(plantilla.data());
        ::setenv("TMPDIR", ruta.c_str(), 1);
        const fs::path proyecto = ruta / "proyectos" / "ENCUE";
        fs::create_directories(proyecto.parent_path());
        fs::copy(fs::path(ORVA_FIXTURES) / "proyectos" / "ENCUE", proyecto, fs::copy_options::recursive);
        fs::create_directories(ruta / "Orvawin_BDGA");
        std::ofstream(ruta / "Orvawin_BDGA" / "Orvawin_CarpetaEncuesta.ini", std::ios::binary) << proyecto.string() << "\r\n";
        std::ofstream(ruta / "Orvawin_BDGA" / "Orvawin_CodigoEncuesta.ini", std::ios::binary) << "ENCUE\r\n";
    }
    ~CarpetaEncue() {
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
    CarpetaEncue(const CarpetaEncue&) = delete;
    CarpetaEncue& operator=(const CarpetaEncue&) = delete;
};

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
