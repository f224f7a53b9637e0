#include "platform/archivos.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "platform/archivos_interno.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

// The system's error texts in Spanish: they reach the user in messages.
class CategoriaSistemaEs : public std::error_category {
public:
    const char* name() const noexcept override { return "sistema"; }
    std::string message(int ev) const override {
        switch (ev) {
        case ENOSPC: return "No queda espacio en el disco";
        case EDQUOT: return "Se agotó la cuota de disco del usuario";
        case EFBIG: return "El archivo superaría el tamaño máximo permitido";
        case EACCES:
        case EPERM: return "Permiso denegado";
        case EROFS: return "El disco es de sólo lectura";
        case EIO: return "Error de entrada/salida del disco";
        case ENOENT: return "No existe el archivo o la carpeta";
        case EEXIST: return "El archivo ya existe";
        case ENOTDIR: return "Una parte de la ruta no es una carpeta";
        case EISDIR: return "Es una carpeta";
        case ENAMETOOLONG: return "El nombre es demasiado largo";
        case EMFILE:
        case ENFILE: return "Hay demasiados archivos abiertos";
        case EBADF: return "El archivo no está abierto";
        case ENOMEM: return "No hay memoria suficiente";
        case EBUSY: return "El archivo está en uso";
        case EXDEV: return "El archivo está en otro disco";
        case EINVAL: return "Argumento no válido";
        case ENOEXEC: return "El archivo no es un programa que se pueda ejecutar";
        case ETXTBSY: return "El programa está en uso";
        case kErrorNoEsArchivoComun: return "No es un archivo común";
        // The system's own text follows, for support.
        default: return "Error del sistema " + std::to_string(ev) + " (" + Utf8ACp1252(std::strerror(ev)) + ")";
        }
    }
};

} // namespace

std::string TextoErrno(const std::string& que, const fs::path& ruta) {
    if (errno == kErrorNoEsArchivoComun) {
        std::string que_es = NoEsArchivoComun(ruta);
        return que + " " + TextoExactoDeRuta(ruta) + ": " + (que_es.empty() ? "no es un archivo común" : que_es);
    }
    return que + " " + TextoExactoDeRuta(ruta) + ": " + CategoriaSistema().message(errno);
}

namespace {

std::string QueEs(mode_t modo) {
    if (S_ISREG(modo)) return "";
    if (S_ISDIR(modo)) return "es una carpeta, no un archivo común";
    if (S_ISFIFO(modo)) return "es una tubería con nombre (FIFO), no un archivo común";
    if (S_ISSOCK(modo)) return "es un socket, no un archivo común";
    if (S_ISCHR(modo) || S_ISBLK(modo)) return "es un dispositivo, no un archivo común";
    return "no es un archivo común";
}

} // namespace

std::string NoEsArchivoComun(const fs::path& ruta) {
    struct stat st;
    if (::stat(ruta.c_str(), &st) != 0) return "";
    return QueEs(st.st_mode);
}

int AbreArchivoComun(const fs::path& ruta, int opciones, mode_t modo) {
    // What it is, first without opening it: opening a device may do something.
    struct stat st;
    if (::stat(ruta.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = kErrorNoEsArchivoComun;
        return -1;
    }
    // Then what was opened, in case it changed in between; a pipe in its place
    // does not hold the open.
    const int fd = ::open(ruta.c_str(), opciones | O_NONBLOCK, modo);
    if (fd < 0) {
        // A socket or a pipe without a reader cannot be opened at all.
        if (errno == ENXIO || errno == ENODEV || errno == EOPNOTSUPP) errno = kErrorNoEsArchivoComun;
        return -1;
    }
    const bool visto = ::fstat(fd, &st) == 0;
    if (!visto || !S_ISREG(st.st_mode)) {
        const int error = visto ? kErrorNoEsArchivoComun : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string RevisaArchivoComun(const fs::path& ruta) {
    const int fd = AbreArchivoComun(ruta, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return "";
    }
    if (errno != kErrorNoEsArchivoComun) return "";
    const std::string que_es = NoEsArchivoComun(ruta);
    return que_es.empty() ? "no es un archivo común" : que_es;
}

void LanzaErrno(const std::string& que) {
    throw std::system_error(errno, CategoriaSistema(), que);
}

namespace {

// A call that changes the disk, made through the fault seam: what `hace`
// returns, or -1 with errno set to the error the seam injects (the call made
// first when the plan says so).
template <class Hace>
int PorLaCostura(Llamada llamada, const fs::path& ruta, Hace&& hace) {
    bool hacerla = true;
    const int error = FallaLlamada(llamada, ruta.filename().native(), hacerla);
    if (error == 0) return hace();
    if (hacerla) hace();
    errno = error;
    return -1;
}

// Whether the entry itself is missing (a link is looked at, not followed).
bool Falta(const fs::path& ruta) {
    struct stat st;
    return ::lstat(ruta.c_str(), &st) != 0 && errno == ENOENT;
}

} // namespace

int Sincroniza(int fd, const fs::path& ruta) {
    return PorLaCostura(Llamada::SincronizaArchivo, ruta, [&] { return ::fsync(fd); });
}

int Renombra(const fs::path& origen, const fs::path& destino) {
    if (PorLaCostura(Llamada::Renombra, destino, [&] { return ::rename(origen.c_str(), destino.c_str()); }) == 0)
        return 0;
    // A network file system may carry a rename out and report it failed (or
    // repeat it and find it done): what is on disk decides.
    const int error = errno;
    if (Falta(origen) && !Falta(destino)) return 0;
    errno = error;
    return -1;
}

int Desvincula(const fs::path& ruta) {
    if (PorLaCostura(Llamada::Borra, ruta, [&] { return ::unlink(ruta.c_str()); }) == 0) return 0;
    // Likewise a removal: a file that is gone is removed.
    const int error = errno;
    if (error != ENOENT && Falta(ruta)) return 0;
    errno = error;
    return -1;
}

int Acorta(int fd, const fs::path& ruta, off_t largo) {
    return PorLaCostura(Llamada::Trunca, ruta, [&] { return ::ftruncate(fd, largo); });
}

int AbreEscritura(const fs::path& ruta, int opciones, mode_t modo) {
    int fd = -1;
    if (PorLaCostura(Llamada::Abre, ruta, [&] { return fd = AbreArchivoComun(ruta, opciones, modo); }) >= 0) return fd;
    // Made and then reported failed: nothing holds the file.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    errno = error;
    return -1;
}

int CreaUnico(char* plantilla, int largoSufijo) {
    int fd = -1;
    const fs::path ruta(plantilla);
    if (PorLaCostura(Llamada::Crea, ruta, [&] { return fd = ::mkstemps(plantilla, largoSufijo); }) >= 0) return fd;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    errno = error;
    return -1;
}

std::string BorraArchivo(const fs::path& ruta, const fs::path& nombrado) {
    if (Desvincula(ruta) == 0 || errno == ENOENT) return "";
    if (!nombrado.empty()) return TextoErrno("No se pudo grabar", nombrado);
    return TextoErrno("No se pudo borrar", ruta);
}

void EscribeEnArchivo(int fd, const fs::path& ruta, int64_t offset, const char* datos, size_t largo) {
    size_t total = 0;
    while (total < largo) {
        bool hacerla = true;
        const int inyectado = FallaLlamada(Llamada::Escritura, ruta.filename().native(), hacerla);
        if (inyectado != 0 && !hacerla) {
            errno = inyectado;
            LanzaErrno("No se pudo escribir " + TextoExactoDeRuta(ruta));
        }
        const size_t estaVez = BytesDeEstaEscritura(ruta.filename().native(), [&]() -> int64_t {
            return offset < 0 ? static_cast<int64_t>(::lseek(fd, 0, SEEK_CUR)) : offset + static_cast<int64_t>(total);
        }, largo - total);
        int error = 0;
        const size_t permitidos = BytesPermitidos(estaVez, error);
        if (error != 0) {
            errno = error;
            LanzaErrno("No se pudo escribir " + TextoExactoDeRuta(ruta));
        }
        ssize_t n = offset < 0 ? ::write(fd, datos + total, permitidos)
                               : ::pwrite(fd, datos + total, permitidos, static_cast<off_t>(offset) + static_cast<off_t>(total));
        if (n < 0) {
            if (errno == EINTR && inyectado == 0) continue;
            LanzaErrno("No se pudo escribir " + TextoExactoDeRuta(ruta));
        }
        if (inyectado != 0) {
            errno = inyectado;
            LanzaErrno("No se pudo escribir " + TextoExactoDeRuta(ruta));
        }
        total += static_cast<size_t>(n);
    }
}

const std::error_category& CategoriaSistema() {
    static const CategoriaSistemaEs categoria;
    return categoria;
}

std::string TextoExcepcion(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return "No hay memoria suficiente para esta operación";
    // The library's system errors are in English: put ours in their place.
    if (auto* fe = dynamic_cast<const fs::filesystem_error*>(&e)) {
        std::string texto = CategoriaSistema().message(fe->code().value());
        return fe->path1().empty() ? texto : TextoDeRuta(fe->path1()) + ": " + texto;
    }
    std::string texto = e.what();
    if (auto* se = dynamic_cast<const std::system_error*>(&e); se && se->code().category() != CategoriaSistema()) {
        const std::string ingles = se->code().message();
        if (size_t i = texto.find(ingles); !ingles.empty() && i != std::string::npos)
            texto.replace(i, ingles.size(), CategoriaSistema().message(se->code().value()));
    }
    return texto;
}

void IgnoraLimiteTamano() {
    // Past a file-size limit a write then fails with EFBIG, reported like any
    // failed write, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

void SincronizaCarpeta(const fs::path& carpeta) {
    const int r = PorLaCostura(Llamada::SincronizaCarpeta, carpeta, [&] {
        int fd = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        const bool bien = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        errno = error;
        return bien ? 0 : -1;
    });
    if (r != 0) LanzaErrno("Sincronización de " + TextoExactoDeRuta(carpeta));
}

bool LeeArchivo(const fs::path& ruta, std::string& contenido) {
    int fd = AbreArchivoComun(ruta, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    contenido.clear();
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        contenido.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace orva
