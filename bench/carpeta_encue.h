// The temporary folder of a benchmark's run, holding a copy of the fixture
// project ENCUE (the window benchmarks and the core's F1 benchmark open it).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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

} // namespace orva::bench
