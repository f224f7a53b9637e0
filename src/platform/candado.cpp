// Advisory locks (flock) held for the life of an object.
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/archivos.h"
#include "platform/archivos_interno.h"
#include "platform/rutas.h"

namespace orva {

namespace {

bool MismoArchivo(int fd, const fs::path& ruta) {
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::lstat(ruta.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

Candado::~Candado() { Suelta(); }

bool Candado::Toma(const fs::path& ruta) {
    Suelta();
    int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

Candado& Candado::operator=(Candado&& o) noexcept {
    if (this != &o) {
        Suelta();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

Candado::Resultado Candado::TomaExistente(const fs::path& ruta) {
    Suelta();
    // A pipe in the file's place does not hold the caller: it is no file to lock.
    int fd = AbreArchivoComun(ruta, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Resultado::SinCandado;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool ocupado = errno == EWOULDBLOCK;
        ::close(fd);
        return ocupado ? Resultado::Ocupado : Resultado::SinCandado;
    }
    fd_ = fd;
    return Resultado::Tomado;
}

fs::path Candado::TomaNuevo(const fs::path& carpeta, std::string_view prefijo, std::string_view sufijo) {
    Suelta();
    const std::string plantilla = (carpeta / (std::string(prefijo) + "XXXXXX" + std::string(sufijo))).native();
    for (;;) {
        std::vector<char> nombre(plantilla.begin(), plantilla.end());
        nombre.push_back('\0');
        const int fd = CreaUnico(nombre.data(), static_cast<int>(sufijo.size()));
        if (fd < 0) LanzaErrno("No se pudo crear un archivo en " + TextoExactoDeRuta(carpeta));
        // Whoever removes a file of this kind takes its lock first and holds it
        // while it removes it: the wait is that short, and a file removed
        // between its making and its lock is made again under another name.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        fs::path ruta(nombre.data());
        if (MismoArchivo(fd, ruta)) {
            fd_ = fd;
            return ruta;
        }
        ::close(fd);
    }
}

bool Candado::Sobre(const fs::path& ruta) const {
    struct stat a, b;
    return fd_ >= 0 && ::fstat(fd_, &a) == 0 && ::stat(ruta.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool Candado::ConBloqueoDeRegistros() const {
    if (fd_ < 0) return true;
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    // Asked as an open file description, so that a lock this very process
    // holds through another descriptor is seen too.
    if (::fcntl(fd_, F_OFD_GETLK, &f) != 0) {
        f = {};
        f.l_type = F_WRLCK;
        f.l_whence = SEEK_SET;
        if (::fcntl(fd_, F_GETLK, &f) != 0) return true;
    }
    return f.l_type != F_UNLCK;
}

void Candado::Suelta() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
}

Reserva::~Reserva() { Suelta(); }

Reserva& Reserva::operator=(Reserva&& o) noexcept {
    if (this != &o) {
        Suelta();
        fd_ = o.fd_;
        ruta_ = std::move(o.ruta_);
        o.fd_ = -1;
    }
    return *this;
}

Reserva::Resultado Reserva::Toma(const fs::path& ruta) {
    Suelta();
    // The file its holder removes between our open and our lock is not the
    // claim any more: taken again from its path.
    for (int intento = 0; intento < 8; ++intento) {
        const int fd = AbreEscritura(ruta, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return Resultado::Falla;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) return Resultado::Ocupada;
            errno = error;
            return Resultado::Falla;
        }
        if (MismoArchivo(fd, ruta)) {
            fd_ = fd;
            ruta_ = ruta;
            return Resultado::Tomada;
        }
        ::close(fd);
    }
    // Made and removed under us again and again: somebody is at it.
    return Resultado::Ocupada;
}

bool Reserva::Sobre(const fs::path& ruta) const { return fd_ >= 0 && MismoArchivo(fd_, ruta); }

void Reserva::Suelta() {
    if (fd_ < 0) return;
    if (MismoArchivo(fd_, ruta_)) Desvincula(ruta_);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

bool Candado::EstaTomado(const fs::path& ruta) {
    int fd = AbreArchivoComun(ruta, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool tomado = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!tomado) ::flock(fd, LOCK_UN);
    ::close(fd);
    return tomado;
}

} // namespace orva
