// Files that replace others: written aside under a hidden name, flushed, and
// renamed over the old one, so a failure never leaves half a file.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/archivos.h"
#include "platform/archivos_interno.h"
#include "platform/interaccion.h"
#include "platform/rutas.h"

namespace orva {

namespace {

// The process's umask, read without changing it (umask() would change it for
// every thread while it is read).
mode_t Umask() {
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(linea.substr(6), nullptr, 8));
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

// The mode a plain create gives the file at `destino`: the one it has, when it
// exists (a create over it keeps it), else 0666 less the umask. A file written
// aside is made 0600 by mkstemp; it takes this mode before it takes the place.
mode_t ModoCreacion(const fs::path& destino) {
    struct stat st;
    if (::stat(destino.c_str(), &st) == 0) return st.st_mode & 07777;
    return 0666 & ~Umask();
}

fs::path CarpetaDe(const fs::path& ruta) { return ruta.has_parent_path() ? ruta.parent_path() : fs::path("."); }

} // namespace

std::string ReemplazaArchivo(const fs::path& origen, const fs::path& destino, bool* reemplazado) {
    if (reemplazado) *reemplazado = false;
    // The entry itself: a link is never followed to another file.
    int fd = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        ::fchmod(fd, ModoCreacion(destino));
        const bool bien = Sincroniza(fd, destino) == 0;
        const int error = errno;
        ::close(fd);
        if (!bien) {
            errno = error;
            // The user knows the file by its own name, not the hidden one.
            return TextoErrno("No se pudo grabar", destino);
        }
    }
    if (Renombra(origen, destino) != 0) return TextoErrno("No se pudo reemplazar", destino);
    if (reemplazado) *reemplazado = true;
    // The rename itself must reach the disk before anything that relies on it.
    try {
        SincronizaCarpeta(CarpetaDe(destino));
    } catch (const std::system_error& e) {
        return e.what();
    }
    return "";
}

std::string ColocaArchivo(const fs::path& origen, const fs::path& destino, bool* reemplazado) {
    bool puesto = false;
    std::string e = ReemplazaArchivo(origen, destino, &puesto);
    if (!e.empty() && !puesto) ::unlink(origen.c_str());
    if (reemplazado) *reemplazado = puesto;
    return e;
}

int CopiaContenido(const fs::path& origen, const fs::path& destino, bool* alLeer) {
    if (alLeer) *alLeer = true;
    const int de = AbreArchivoComun(origen, O_RDONLY | O_CLOEXEC);
    if (de < 0) return errno;
    int error = 0;
    const int a = AbreEscritura(destino, O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (a < 0) {
        error = errno;
        if (alLeer) *alLeer = false;
    }
    std::vector<char> bloque(a < 0 ? 0 : size_t{1} << 20);
    while (a >= 0 && error == 0) {
        const ssize_t n = ::read(de, bloque.data(), bloque.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        try {
            EscribeEnArchivo(a, destino, -1, bloque.data(), static_cast<size_t>(n));
        } catch (const std::system_error& e) {
            error = e.code().value();
            if (alLeer) *alLeer = false;
        }
    }
    ::close(de);
    if (a >= 0 && ::close(a) != 0 && error == 0) {
        error = errno;
        if (alLeer) *alLeer = false;
    }
    return error;
}

std::string MueveArchivo(const fs::path& origen, const fs::path& destino) {
    ::chmod(origen.c_str(), ModoCreacion(destino));
    if (Renombra(origen, destino) == 0) return "";
    // Another file system: copied beside the destination, then renamed over it.
    std::error_code ec;
    fs::path aparte;
    try {
        aparte = NombreAparte(destino);
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
    const int error = CopiaContenido(origen, aparte);
    std::string falla = error != 0 ? "No se pudo grabar " + TextoExactoDeRuta(destino) + ": " +
                                         CategoriaSistema().message(error)
                                   : ReemplazaArchivo(aparte, destino);
    if (!falla.empty()) {
        fs::remove(aparte, ec);
        return falla;
    }
    fs::remove(origen, ec);
    return "";
}

namespace {

// What follows ".<name>." in the name of a hidden copy and comes before its
// XXXXXX: no other program's file, nor one a user names, looks like ours.
constexpr std::string_view kMarcaCopia = "~orvawin.";

// ".<name>.~orvawin.": the XXXXXX of a hidden copy follows.
std::string PrefijoOculto(const fs::path& ruta) {
    std::string prefijo(1, '.');   // built in steps: GCC 12 warns falsely on "." + string
    prefijo += ruta.filename().native();
    prefijo += '.';
    prefijo += kMarcaCopia;
    return prefijo;
}

bool SonSeisLetrasOCifras(std::string_view t) {
    if (t.size() != 6) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// The name in ".<name>.<marca>XXXXXX"; "" when `oculto` is not shaped so.
std::string_view NombreTrasMarca(std::string_view oculto, std::string_view marca) {
    const size_t resto = marca.size() + 7;   // the dot before the mark, the mark, the six
    if (oculto.size() < resto + 2 || oculto[0] != '.' || oculto[oculto.size() - resto] != '.' ||
        oculto.substr(oculto.size() - resto + 1, marca.size()) != marca ||
        !SonSeisLetrasOCifras(oculto.substr(oculto.size() - 6)))
        return {};
    return oculto.substr(1, oculto.size() - resto - 1);
}

} // namespace

fs::path NombreAparte(const fs::path& ruta) { return ArchivoTemporalUnico(CarpetaDe(ruta), PrefijoOculto(ruta)); }

fs::path CopiaOcultaTomada(const fs::path& ruta, std::string_view sufijo, Candado& candado) {
    return candado.TomaNuevo(CarpetaDe(ruta), PrefijoOculto(ruta), sufijo);
}

std::string_view NombreDeCopiaOculta(std::string_view oculto) { return NombreTrasMarca(oculto, kMarcaCopia); }

bool EsCopiaOcultaDe(std::string_view oculto, std::string_view nombre) {
    return !nombre.empty() && NombreDeCopiaOculta(oculto) == nombre;
}

bool EsCopiaOcultaSinMarcaDe(std::string_view oculto, std::string_view nombre) {
    return !nombre.empty() && NombreTrasMarca(oculto, "") == nombre;
}

bool BorraCopiaSiNadieLaTiene(const fs::path& ruta) {
    // Its lock is held while it goes, so that a maker (Candado::TomaNuevo) that
    // has not taken it yet makes another; one that holds it keeps it.
    Candado c;
    if (c.TomaExistente(ruta) != Candado::Resultado::Tomado || !c.Sobre(ruta) || c.ConBloqueoDeRegistros())
        return false;
    return Desvincula(ruta) == 0;
}

void BorraCopiasOcultas(const fs::path& ruta) {
    const std::string nombre = ruta.filename().native();
    std::vector<fs::path> copias, deLaBiblioteca;
    std::error_code ec;
    for (fs::directory_iterator it(CarpetaDe(ruta), ec), fin; !ec && it != fin; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::string nombreEntrada = it->path().filename().native();
        const std::string_view n = nombreEntrada;
        if (EsCopiaOcultaDe(n, nombre)) {
            copias.push_back(it->path());
            continue;
        }
        if (n.ends_with(".tmp") && EsCopiaOcultaDe(n.substr(0, n.size() - 4), nombre)) {
            copias.push_back(it->path());
            continue;
        }
        // The zip library's "<copy>.XXXXXX", written while it rewrites a copy.
        const std::string_view copia = n.substr(0, n.size() - std::min<size_t>(n.size(), 7));
        if (n.size() > 7 && n[n.size() - 7] == '.' && SonSeisLetrasOCifras(n.substr(n.size() - 6)) &&
            copia.ends_with(".tmp") && EsCopiaOcultaDe(copia.substr(0, copia.size() - 4), nombre))
            deLaBiblioteca.push_back(it->path());
    }
    // The library's file lives only while the copy it rewrites is held (it is
    // renamed over that copy at the end): with the copy gone or free, it is a rest.
    for (const fs::path& p : deLaBiblioteca) {
        const std::string n = p.native();
        if (!Candado::EstaTomado(n.substr(0, n.size() - 7))) BorraCopiaSiNadieLaTiene(p);
    }
    for (const fs::path& p : copias) BorraCopiaSiNadieLaTiene(p);
}

std::string ArchivoAparte::Abre(const fs::path& ruta) {
    Descarta();
    ruta_ = ruta;
    reemplazado_ = false;
    try {
        temporal_ = CopiaOcultaTomada(ruta, "", candado_);
    } catch (const std::system_error& e) {
        return "No se pudo grabar " + TextoExactoDeRuta(ruta) + ": " + CategoriaSistema().message(e.code().value());
    }
    fd_ = AbreEscritura(temporal_, O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        std::string e = TextoErrno("No se pudo grabar", ruta);
        Descarta();
        return e;
    }
    return "";
}

std::string ArchivoAparte::Escribe(std::string_view datos) {
    if (fd_ < 0) return "No se pudo grabar " + TextoExactoDeRuta(ruta_);
    try {
        EscribeEnArchivo(fd_, ruta_, -1, datos.data(), datos.size());
    } catch (const std::system_error& e) {
        return e.what();
    }
    return "";
}

std::string ArchivoAparte::Cierra() {
    if (fd_ < 0) return "No se pudo grabar " + TextoExactoDeRuta(ruta_);
    ::fchmod(fd_, ModoCreacion(ruta_));
    int fd = fd_;
    fd_ = -1;
    const bool bien = Sincroniza(fd, ruta_) == 0;
    if (::close(fd) != 0 || !bien) {
        std::string e = TextoErrno("No se pudo grabar", ruta_);
        Descarta();
        return e;
    }
    return "";
}

std::string ArchivoAparte::Confirma() {
    if (std::string e = Cierra(); !e.empty()) return e;
    if (Renombra(temporal_, ruta_) != 0) {
        std::string e = TextoErrno("No se pudo grabar", ruta_);
        Descarta();
        return e;
    }
    temporal_.clear();
    candado_.Suelta();
    reemplazado_ = true;
    // The rename itself must reach the disk before anything that relies on it.
    try {
        SincronizaCarpeta(CarpetaDe(ruta_));
    } catch (const std::system_error& e) {
        return e.what();
    }
    return "";
}

fs::path ArchivoAparte::Entrega() {
    fs::path t;
    if (fd_ < 0) {
        t.swap(temporal_);
        candado_.Suelta();
    }
    return t;
}

void ArchivoAparte::Descarta() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporal_.empty()) Desvincula(temporal_);
    temporal_.clear();
    candado_.Suelta();
}

std::string GrabaArchivoSeguro(const fs::path& ruta, std::string_view contenido, bool* reemplazado) {
    ArchivoAparte a;
    std::string e = a.Abre(ruta);
    if (e.empty()) e = a.Escribe(contenido);
    if (e.empty()) e = a.Confirma();
    if (reemplazado) *reemplazado = a.Reemplazado();
    return e;
}

std::string FallaDeGrabacion(Interaccion* ui, const fs::path& ruta, const std::string& falla, bool reemplazado) {
    if (falla.empty() || !reemplazado || !ui) return falla;
    ui->Mensaje(falla + "\n" + TextoExactoDeRuta(ruta) + " se grabó, aunque el disco no confirmó que quedara grabado",
               Botones::Aceptar, Icono::Exclamacion);
    return "";
}

std::string GrabaArchivoAvisando(Interaccion* ui, const fs::path& ruta, std::string_view contenido) {
    BorraCopiasOcultas(ruta);
    bool reemplazado = false;
    const std::string falla = GrabaArchivoSeguro(ruta, contenido, &reemplazado);
    return FallaDeGrabacion(ui, ruta, falla, reemplazado);
}

} // namespace orva
