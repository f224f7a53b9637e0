/*
 * Gives each program window its own folder under the temporary folder and uses it to tell running
 * windows from ended ones. IniciaCarpetasSesion fills the paths in s.Proyecto.Carpetas, clears out
 * ended windows, creates the numbered folder and locks a file inside it. The other functions
 * depend on those stored paths, so it has to run first. A window counts as alive only while that
 * inner lock is held, both for the clean-up and for the open-project markers. BloqueoVentanas is a
 * second lock, common to all windows, that puts these steps one after another.
 */
#include "project/carpetas.h"

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// Must stay in capitals, because EsCarpetaVentana compares it with the name raised to capitals,
// and must stay part of the folder name that IniciaCarpetasSesion makes.
constexpr const char* kMarcaVentana = "ORVAWIN_AUXILIAR";

// Repeats the lock path that IniciaCarpetasSesion builds as CandadoEnUso. If the two differ, the
// clean-up would judge live windows by the wrong file.
bool CandadoVivo(const fs::path& carpetaVentana) {
    return Candado::EstaTomado(carpetaVentana / "EnUso" / "EnUso");
}

} // namespace

bool EsCarpetaVentana(const std::string& nombre) {
    return Mayusculas(nombre).find(kMarcaVentana) != std::string::npos;
}

// An error while walking the folder ends the loop and returns what was found so far. The check on
// a single entry has its own error code, so one unreadable entry does not stop the walk.
std::vector<fs::path> CarpetasVentanas(const fs::path& temporal) {
    std::vector<fs::path> r;
    std::error_code ec;
    for (fs::directory_iterator it(temporal, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_directory(ec2) && EsCarpetaVentana(TextoDeRuta(it->path().filename())))
            r.push_back(it->path());
    }
    return r;
}

void BorraCarpetasAbandonadas(const fs::path& temporal) {
    for (const fs::path& c : CarpetasVentanas(temporal)) {
        if (CandadoVivo(c)) continue;
        std::error_code ec;
        fs::remove_all(c, ec);   // what cannot be deleted now goes at a later start-up
    }
}

BloqueoVentanas::BloqueoVentanas(const fs::path& temporal) {
    // Held only for a few file operations; a window that waits this long has a
    // neighbour that hangs, and goes on rather than hang with it.
    fs::path ruta = temporal / "Orvawin_BLOQUEO";
    // 2000 tries with 5 ms between them make about 10 seconds. Tomado() tells whether the lock was
    // obtained in the end.
    for (int i = 0; i < 2000 && !candado_.Toma(ruta); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

namespace {

fs::path CarpetaDeSesion(const fs::path& carpeta) { return carpeta.empty() ? CarpetaTemporal() : carpeta; }

} // namespace

fs::path CarpetaDeTrabajo(const Sesion& s) { return CarpetaDeSesion(s.Proyecto.Carpetas.CarpetaTrabajo); }
fs::path CarpetaDeSalidas(const Sesion& s) { return CarpetaDeSesion(s.Proyecto.Carpetas.CarpetaSalidas); }

bool IniciaCarpetasSesion(Sesion& s) {
    CarpetasSesion& c = s.Proyecto.Carpetas;
    c.CarpetaTemporal = CarpetaTemporal();
    c.CarpetaParametros = c.CarpetaTemporal / "Orvawin_BDGA";
    c.CarpetaTempo = c.CarpetaTemporal / "Orvawin_TEMPO";
    c.CarpetaIngreso = c.CarpetaTemporal / "Orvawin_INGRESO";
    c.CarpetaSalidas = c.CarpetaTemporal / "Salidas";

    // Lives until the function returns, so it still covers the moment when CandadoVentana is
    // taken. Between creating the folder and locking it, the folder looks like one left by an
    // ended window.
    BloqueoVentanas bloqueo(c.CarpetaTemporal);
    BorraCarpetasAbandonadas(c.CarpetaTemporal);

    std::error_code ec;
    fs::create_directories(c.CarpetaParametros, ec);
    fs::create_directories(c.CarpetaTempo, ec);
    fs::create_directories(c.CarpetaSalidas, ec);

    // A number already taken by a live window is drawn again, so that two
    // windows never share a folder.
    std::uniform_int_distribution<long> numero(0, 9999999);
    for (int intento = 0;; ++intento) {
        fs::path aux = c.CarpetaTemporal / ("Orvawin_AUXILIAR_" + std::to_string(numero(s.Aleatorio)));
        ec.clear();
        // For a folder that already exists create_directory returns false with no error, which
        // leads to another draw. A real error, or 102 occupied numbers in a row, gives up.
        if (fs::create_directory(aux, ec)) {
            c.CarpetaAuxiliar = aux;
            break;
        }
        if (ec || intento > 100) {
            s.MensajeError = "No se pudo crear la carpeta de trabajo en " + TextoExactoDeRuta(c.CarpetaTemporal);
            return false;
        }
    }
    c.CarpetaEnUso = c.CarpetaAuxiliar / "EnUso";
    c.CandadoEnUso = c.CarpetaEnUso / "EnUso";
    c.CarpetaTrabajo = c.CarpetaAuxiliar / "Trabajo";
    c.CarpetaAbierta = c.CarpetaAuxiliar / "Abierta";
    fs::create_directories(c.CarpetaEnUso, ec);
    // On failure the folder stays behind without a lock, so the clean-up of a later start-up can
    // take it.
    if (ec || !c.CandadoVentana.Toma(c.CandadoEnUso)) {
        s.MensajeError = "No se pudo tomar el candado de " + TextoExactoDeRuta(c.CarpetaAuxiliar);
        return false;
    }
    fs::create_directories(c.CarpetaTrabajo, ec);
    if (ec) {
        s.MensajeError = "No se pudo crear la carpeta " + TextoExactoDeRuta(c.CarpetaTrabajo);
        return false;
    }
    return true;
}

// An empty path equals nothing, not even another empty one. If either path cannot be resolved,
// only the normalized spellings are compared.
bool MismaCarpeta(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ea, eb;
    fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
    if (ea || eb) return a.lexically_normal() == b.lexically_normal();
    // A trailing separator does not make another folder.
    return ca.lexically_normal() / "" == cb.lexically_normal() / "";
}

bool EsProyectoIngreso(const Sesion& s) {
    return MismaCarpeta(s.Proyecto.CarpetaProyecto, s.Proyecto.Carpetas.CarpetaIngreso);
}

std::string TituloConCarpeta(const Sesion& s, const std::string& titulo) {
    const EstadoProyecto& p = s.Proyecto;
    if (EsProyectoIngreso(s) || MismaCarpeta(p.CarpetaProyecto, p.Carpetas.CarpetaAuxiliar)) return titulo;
    return TextoDeRuta(p.CarpetaProyecto / RutaDeTexto(p.CodigoProyecto)) + " " + titulo;
}

void BorraMarcasAbiertas(Sesion& s) {
    std::error_code ec;
    fs::remove_all(s.Proyecto.Carpetas.CarpetaAbierta, ec);
}

bool AbiertoEnOtraVentana(const Sesion& s, const std::string& codigo) {
    const CarpetasSesion& c = s.Proyecto.Carpetas;
    for (const fs::path& v : CarpetasVentanas(c.CarpetaTemporal)) {
        // The marks of a window that ended (killed, or crashed) are nobody's:
        // its lock went with it, and the next start-up deletes its folder.
        if (MismaCarpeta(v, c.CarpetaAuxiliar) || !CandadoVivo(v)) continue;
        std::error_code ec;
        fs::path abierta = v / "Abierta";
        if (fs::is_directory(abierta, ec) && fs::exists(BuscaSinMayusculas(abierta, codigo), ec))
            return true;
    }
    return false;
}

std::string CreaMarcaAbierto(Sesion& s, const std::string& codigo) {
    const fs::path& abierta = s.Proyecto.Carpetas.CarpetaAbierta;
    std::error_code ec;
    fs::create_directories(abierta, ec);
    fs::path marca = abierta / RutaDeTexto(codigo);
    // The marker is just the file's name, so the descriptor is closed at once. A marker that this
    // window already has (EEXIST) counts as success, and a folder that could not be created shows
    // up here as a failed open.
    int fd = ::open(marca.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return "No se pudo crear " + TextoExactoDeRuta(marca);
    if (fd >= 0) ::close(fd);
    return "";
}

} // namespace orva
