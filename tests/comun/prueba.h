// Shared helpers of the tests: a fresh temporary folder per test (TMPDIR points
// at it) and a fresh session with scripted interaction.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/interaccion_guion.h"
#include "sesion/sesion.h"

namespace orva::prueba {

namespace fs = std::filesystem;

// Sets a variable of the environment (`valor` nullptr: removes it). Every change
// a test makes goes through here: a window test's library reads the environment
// from a thread of its own at each test function (its watchdog), so there the
// change is made under Qt's lock of the environment (FijaEntornoCon).
void FijaEntorno(const char* nombre, const char* valor);
void FijaEntornoCon(void (*fija)(const char* nombre, const char* valor));

// Creates an empty folder under the system temporary folder and points TMPDIR at it;
// removes it when destroyed.
class CarpetaPrueba {
public:
    CarpetaPrueba();
    ~CarpetaPrueba();
    const fs::path& Ruta() const { return ruta_; }

private:
    fs::path ruta_;
    std::string tmpdirAnterior_;
    bool habiaTmpdir_ = false;
};

// Base fixture: a fresh folder and a fresh session.
class ConSesion : public ::testing::Test {
protected:
    CarpetaPrueba carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
};

// The same, with the session's folders made and the table engine's reset of the
// cases hooked, as a new project needs them.
class ConCarpetasSesion : public ConSesion {
protected:
    void SetUp() override;
};

// While it lives, a file of this process cannot grow past `bytes`: the write that
// would pass it fails (also for root) instead of ending the process.
class LimiteArchivos {
public:
    explicit LimiteArchivos(unsigned long bytes);
    ~LimiteArchivos();
    LimiteArchivos(const LimiteArchivos&) = delete;
    LimiteArchivos& operator=(const LimiteArchivos&) = delete;

private:
    unsigned long anterior_ = 0;
    void (*senal_)(int) = nullptr;
};

// Stand-ins for outside programs: shell scripts in `carpeta`/bin, a folder put
// first on PATH while this lives.
class ProgramasDePrueba {
public:
    explicit ProgramasDePrueba(const fs::path& carpeta);
    ~ProgramasDePrueba();
    ProgramasDePrueba(const ProgramasDePrueba&) = delete;
    ProgramasDePrueba& operator=(const ProgramasDePrueba&) = delete;
    // The program `nombre`, running the shell text `guion`.
    void Pon(const std::string& nombre, const std::string& guion) const;
    // The program `nombre`, adding its arguments, one per line, to `registro`. The
    // record is written aside and renamed into place: a test that waits for the
    // file never reads it half written.
    void PonQueAnota(const std::string& nombre, const fs::path& registro) const;
    const fs::path& Carpeta() const { return bin_; }
    // PATH as it was before.
    const std::string& PathAnterior() const { return path_; }

private:
    fs::path bin_;
    std::string path_;
};

// While it lives, the environment names the locale es_ES.UTF-8 (LC_ALL, with
// LOCPATH at a copy built by localedef in `carpeta`), as a Spanish desktop
// does: a program started then writes and reads numbers with a decimal comma.
// This process's own locale does not change. `Hecho` is false, with `error`,
// when the locale could not be built.
class EscritorioConComa {
public:
    explicit EscritorioConComa(const fs::path& carpeta);
    ~EscritorioConComa();
    EscritorioConComa(const EscritorioConComa&) = delete;
    EscritorioConComa& operator=(const EscritorioConComa&) = delete;
    bool Hecho() const { return error.empty(); }
    // The changes of the environment a shell script makes to run a program so.
    std::string EnGuion() const;
    std::string error;

private:
    fs::path locales_;
    std::string lcAll_, locpath_;
    bool habiaLcAll_ = false, habiaLocpath_ = false;
};

// Writes bytes to a file (creating folders).
void EscribeArchivo(const fs::path& ruta, const std::string& bytes);
// Reads a whole file ("" when missing).
std::string LeeTodo(const fs::path& ruta);

// Folder of the fixtures shipped with the tests.
fs::path Fixtures();
// A copy of the fixture project ENCUE in `temporal`/<carpeta>/ENCUE, named as the last
// project in the settings; `carpeta` is the folder's name as text (Windows-1252).
void FijaUltimoProyecto(const fs::path& temporal, const std::string& carpeta = "proyectos");

// Prepares the session's folders, copies the fixture folder `fixture` under `temporal`
// as the project `codigo` and opens it as the user does, with the table reset hooked
// in. False when something failed (MensajeError says what, when the open failed).
bool AbreCopiaFixture(Sesion& s, const fs::path& temporal, const std::string& fixture, const std::string& codigo);
// Opens the project `codigo` in `carpeta` as the user does, with the table reset
// hooked in (the session's folders prepared before); false with MensajeError set
// when the open failed.
bool AbreProyectoDe(Sesion& s, const fs::path& carpeta, const std::string& codigo);

// The names of the structure's variables, in the order of their columns.
inline std::vector<std::string> NombresDeLaEstructura(const Sesion& s) {
    const auto& e = s.Proyecto.Estructura;
    std::vector<std::string> nombres;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i)
        nombres.push_back(e.NombreColumna[static_cast<size_t>(e.ColumnasConNombre[i])]);
    return nombres;
}

} // namespace orva::prueba
