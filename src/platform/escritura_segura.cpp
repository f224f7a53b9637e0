// Files that replace others: written aside under a hidden name, flushed, and
// renamed over the old one, so a failure never leaves half a file.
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

} // namespace

std::string ReemplazaArchivo(const fs::path& origen, const fs::path& destino) {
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
    // The rename itself must reach the disk before anything that relies on it.
    try {
        SincronizaCarpeta(destino.has_parent_path() ? destino.parent_path() : fs::path("."));
    } catch (const std::system_error& e) {
        return e.what();
    }
    return "";
}

std::string ColocaArchivo(const fs::path& origen, const fs::path& destino) {
    std::string e = ReemplazaArchivo(origen, destino);
    if (!e.empty()) ::unlink(origen.c_str());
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

fs::path NombreAparte(const fs::path& ruta) {
    fs::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
    std::string prefijo(1, '.');   // built in steps: GCC 12 warns falsely on "." + string
    prefijo += ruta.filename().native();
    prefijo += '.';
    return ArchivoTemporalUnico(carpeta, prefijo);
}

std::string ArchivoAparte::Abre(const fs::path& ruta) {
    Descarta();
    ruta_ = ruta;
    reemplazado_ = false;
    try {
        temporal_ = NombreAparte(ruta);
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
    reemplazado_ = true;
    // The rename itself must reach the disk before anything that relies on it.
    try {
        SincronizaCarpeta(ruta_.has_parent_path() ? ruta_.parent_path() : fs::path("."));
    } catch (const std::system_error& e) {
        return e.what();
    }
    return "";
}

fs::path ArchivoAparte::Entrega() {
    fs::path t;
    if (fd_ < 0) t.swap(temporal_);
    return t;
}

void ArchivoAparte::Descarta() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporal_.empty()) Desvincula(temporal_);
    temporal_.clear();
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
    bool reemplazado = false;
    const std::string falla = GrabaArchivoSeguro(ruta, contenido, &reemplazado);
    return FallaDeGrabacion(ui, ruta, falla, reemplazado);
}

} // namespace orva
