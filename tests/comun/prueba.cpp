/*
 * Sets up what a test needs around it and puts it back afterwards: a temporary folder, PATH, the
 * locale variables, the file size limit, and opened copies of fixture projects. The guard classes
 * save the old state when made and restore it when destroyed, so two guards of the same setting
 * must end in the reverse order of their making.
 */
#include "comun/prueba.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <fstream>
#include <random>
#include <sstream>

#include "project/carpetas.h"
#include "project/proyecto.h"
#include "tables/reinicio.h"
#include "platform/programas.h"
#include "platform/rutas.h"

namespace orva::prueba {

namespace {

void FijaConLibc(const char* nombre, const char* valor) {
    if (valor) ::setenv(nombre, valor, 1);
    else ::unsetenv(nombre);
}

// Returns a reference to the pointer itself, so that FijaEntornoCon can assign a new setter
// through the call.
void (*&Fijador())(const char*, const char*) {
    static void (*f)(const char*, const char*) = FijaConLibc;
    return f;
}

} // namespace

void FijaEntorno(const char* nombre, const char* valor) { Fijador()(nombre, valor); }

void FijaEntornoCon(void (*fija)(const char*, const char*)) { Fijador() = fija; }

CarpetaPrueba::CarpetaPrueba() {
    if (const char* t = std::getenv("TMPDIR")) {
        habiaTmpdir_ = true;
        tmpdirAnterior_ = t;
    }
    std::random_device rd;
    fs::path base = fs::temp_directory_path();
    // While another CarpetaPrueba lives, TMPDIR names its folder; going straight to /tmp keeps the
    // new folder from being deleted along with that one.
    if (habiaTmpdir_) base = fs::path("/tmp");
    for (;;) {
        ruta_ = base / ("orva-prueba-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory gives false for a folder that exists, so a taken name leads to another
        // number and the destructor deletes only a folder made here.
        if (fs::create_directory(ruta_, ec)) break;
    }
    FijaEntorno("TMPDIR", ruta_.c_str());
}

ProgramasDePrueba::ProgramasDePrueba(const fs::path& carpeta) : bin_(carpeta / "bin") {
    fs::create_directories(bin_);
    if (const char* p = std::getenv("PATH")) path_ = p;
    FijaEntorno("PATH", (bin_.native() + ":" + path_).c_str());
}

ProgramasDePrueba::~ProgramasDePrueba() { FijaEntorno("PATH", path_.c_str()); }

EscritorioConComa::EscritorioConComa(const fs::path& carpeta) : locales_(carpeta / "locales") {
    fs::create_directories(locales_);
    Programa def;
    def.ejecutable = "localedef";
    def.argumentos = {"-i", "es_ES", "-f", "UTF-8", (locales_ / "es_ES.UTF-8").native()};
    const ResultadoPrograma r = EjecutaPrograma(def, true);
    if (!r.error.empty() || r.codigo != 0) {
        error = "localedef: " + r.error + r.salida;
        return;
    }
    if (const char* v = std::getenv("LC_ALL")) habiaLcAll_ = true, lcAll_ = v;
    if (const char* v = std::getenv("LOCPATH")) habiaLocpath_ = true, locpath_ = v;
    FijaEntorno("LOCPATH", locales_.c_str());
    FijaEntorno("LC_ALL", "es_ES.UTF-8");
}

EscritorioConComa::~EscritorioConComa() {
    // A failed constructor returned before saving or setting anything, so going on would remove
    // variables it never touched.
    if (!error.empty()) return;
    FijaEntorno("LC_ALL", habiaLcAll_ ? lcAll_.c_str() : nullptr);
    FijaEntorno("LOCPATH", habiaLocpath_ ? locpath_.c_str() : nullptr);
}

std::string EscritorioConComa::EnGuion() const {
    return "LOCPATH='" + locales_.native() + "' LC_ALL=es_ES.UTF-8 LC_NUMERIC=es_ES.UTF-8";
}

void ProgramasDePrueba::Pon(const std::string& nombre, const std::string& guion) const {
    fs::create_directories(bin_);
    EscribeArchivo(bin_ / nombre, "#!/bin/sh\n" + guion + "\n");
    fs::permissions(bin_ / nombre, fs::perms::owner_all);
}

void ProgramasDePrueba::PonQueAnota(const std::string& nombre, const fs::path& registro) const {
    const std::string f = registro.native();
    // The old record and the new lines go to a .tmp file beside it, and mv puts that in its place.
    // Arguments a and "b c" add two lines; a call without arguments adds one empty line.
    Pon(nombre, "{ cat \"" + f + "\" 2>/dev/null; printf '%s\\n' \"$@\"; } > \"" + f + ".tmp\" && mv \"" + f + ".tmp\" \"" +
                    f + "\"");
}

CarpetaPrueba::~CarpetaPrueba() {
    std::error_code ec;
    // If a test has taken the owner's rights from the folder, remove_all could not empty it
    // without this.
    fs::permissions(ruta_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(ruta_, ec);
    FijaEntorno("TMPDIR", habiaTmpdir_ ? tmpdirAnterior_.c_str() : nullptr);
}

LimiteArchivos::LimiteArchivos(unsigned long bytes) {
    // Without this the first write past the limit would end the process by SIGXFSZ; with the
    // signal ignored, the write fails with EFBIG.
    senal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    anterior_ = lim.rlim_cur;
    // Only the soft limit changes: an unprivileged process could not raise a lowered hard limit
    // again in the destructor.
    lim.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ADD_FAILURE() << "no se pudo limitar el tamaño de los archivos";
}

LimiteArchivos::~LimiteArchivos() {
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = anterior_;
    ::setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, senal_);
}

void EscribeArchivo(const fs::path& ruta, const std::string& bytes) {
    if (ruta.has_parent_path()) fs::create_directories(ruta.parent_path());
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string LeeTodo(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream o;
    // A file that is missing or empty gives no characters here and only sets the failbit of `o`,
    // so the result is "" in both cases.
    o << f.rdbuf();
    return o.str();
}

fs::path Fixtures() { return fs::path(ORVA_FIXTURES); }

void FijaUltimoProyecto(const fs::path& temporal, const std::string& carpeta) {
    const fs::path proyecto = temporal / RutaDeTexto(carpeta) / "ENCUE";
    fs::create_directories(proyecto.parent_path());
    fs::copy(Fixtures() / "proyectos" / "ENCUE", proyecto, fs::copy_options::recursive);
    // The settings hold text, as the program writes it.
    EscribeArchivo(temporal / "Orvawin_BDGA" / "Orvawin_CarpetaEncuesta.ini", TextoDeRuta(proyecto) + "\r\n");
    EscribeArchivo(temporal / "Orvawin_BDGA" / "Orvawin_CodigoEncuesta.ini", "ENCUE\r\n");
}

bool AbreCopiaFixture(Sesion& s, const fs::path& temporal, const std::string& fixture, const std::string& codigo) {
    if (!IniciaCarpetasSesion(s)) return false;
    const fs::path p = temporal / "proyectos" / codigo;
    fs::create_directories(p);
    // The folder `p` exists by now, so the contents of the fixture folder land directly in it,
    // without a subfolder of the fixture's name. A file already there would make copy throw.
    fs::copy(Fixtures() / fixture, p, fs::copy_options::recursive);
    return AbreProyectoDe(s, p, codigo);
}

void ConCarpetasSesion::SetUp() {
    ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
}

bool AbreProyectoDe(Sesion& s, const fs::path& carpeta, const std::string& codigo) {
    s.Hooks.ReiniciaCasos = ReiniciaCasos;
    s.Proyecto.CarpetaProyecto = carpeta;
    s.Proyecto.CodigoProyecto = codigo;
    AbreProyecto(s, 0);
    return s.MensajeError.empty();
}

} // namespace orva::prueba
