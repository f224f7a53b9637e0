#include "platform/archivos.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/fallas.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

constexpr size_t kVentana = 1 << 20; // 1 MiB read window

// Writes every byte at the offset (at the current position when negative),
// retrying short writes; throws std::system_error on failure.
void EscribeEnArchivo(int fd, const fs::path& ruta, int64_t offset, const char* datos, size_t largo);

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
        // The system's own text follows, for support.
        default: return "Error del sistema " + std::to_string(ev) + " (" + Utf8ACp1252(std::strerror(ev)) + ")";
        }
    }
};

std::string TextoErrno(const std::string& que, const fs::path& ruta) {
    return que + " " + TextoDeRuta(ruta) + ": " + CategoriaSistema().message(errno);
}

[[noreturn]] void LanzaErrno(const std::string& que) {
    throw std::system_error(errno, CategoriaSistema(), que);
}

} // namespace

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
    int fd = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) LanzaErrno("Sincronización de " + TextoDeRuta(carpeta));
    const bool bien = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!bien) {
        errno = error;
        LanzaErrno("Sincronización de " + TextoDeRuta(carpeta));
    }
}

fs::path CarpetaTemporal() {
    fs::path carpeta;
    if (const char* t = std::getenv("TMPDIR"); t && *t) {
        carpeta = t;
    } else {
        const char* home = std::getenv("HOME");
        carpeta = fs::path(home && *home ? home : "/tmp") / ".cache" / "orva-temp";
    }
    std::error_code ec;
    if (!fs::exists(carpeta, ec)) {
        fs::create_directories(carpeta, ec);
        ::chmod(carpeta.c_str(), 0700);
    }
    return carpeta;
}

fs::path ArchivoTemporalUnico(const fs::path& carpeta, std::string_view prefijo, std::string_view sufijo) {
    const fs::path plantilla = carpeta / (std::string(prefijo) + "XXXXXX" + std::string(sufijo));
    std::vector<char> buf(plantilla.native().begin(), plantilla.native().end());
    buf.push_back('\0');
    int fd = ::mkstemps(buf.data(), static_cast<int>(sufijo.size()));
    if (fd < 0) LanzaErrno("No se pudo crear un archivo en " + TextoDeRuta(carpeta));
    ::close(fd);
    return fs::path(buf.data());
}

bool LeeArchivo(const fs::path& ruta, std::string& contenido) {
    int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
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

std::string ReemplazaArchivo(const fs::path& origen, const fs::path& destino) {
    int fd = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const bool bien = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!bien) {
            errno = error;
            return TextoErrno("No se pudo grabar", origen);
        }
    }
    if (::rename(origen.c_str(), destino.c_str()) != 0) return TextoErrno("No se pudo reemplazar", destino);
    // The rename itself must reach the disk before anything that relies on it.
    try {
        SincronizaCarpeta(destino.has_parent_path() ? destino.parent_path() : fs::path("."));
    } catch (const std::system_error& e) {
        return e.what();
    }
    return "";
}

std::string MueveArchivo(const fs::path& origen, const fs::path& destino) {
    if (::rename(origen.c_str(), destino.c_str()) == 0) return "";
    // Another file system: copied beside the destination, then renamed over it.
    std::error_code ec;
    fs::path aparte;
    try {
        aparte = NombreAparte(destino);
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
    fs::copy_file(origen, aparte, fs::copy_options::overwrite_existing, ec);
    std::string falla = ec ? "No se pudo grabar " + TextoDeRuta(destino) + ": " +
                                 std::error_code(ec.value(), CategoriaSistema()).message()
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
    try {
        temporal_ = NombreAparte(ruta);
    } catch (const std::system_error&) {
        return TextoErrno("No se pudo grabar", ruta);
    }
    fd_ = ::open(temporal_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) {
        std::string e = TextoErrno("No se pudo grabar", ruta);
        Descarta();
        return e;
    }
    return "";
}

std::string ArchivoAparte::Escribe(std::string_view datos) {
    if (fd_ < 0) return "No se pudo grabar " + TextoDeRuta(ruta_);
    try {
        EscribeEnArchivo(fd_, ruta_, -1, datos.data(), datos.size());
    } catch (const std::system_error& e) {
        return e.what();
    }
    return "";
}

std::string ArchivoAparte::Cierra() {
    if (fd_ < 0) return "No se pudo grabar " + TextoDeRuta(ruta_);
    // Keep the permissions of the file being replaced (mkstemp makes 0600).
    struct stat st;
    if (::stat(ruta_.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
    else ::fchmod(fd_, 0644);
    int fd = fd_;
    fd_ = -1;
    const bool bien = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !bien) {
        std::string e = TextoErrno("No se pudo grabar", ruta_);
        Descarta();
        return e;
    }
    return "";
}

std::string ArchivoAparte::Confirma() {
    if (std::string e = Cierra(); !e.empty()) return e;
    if (::rename(temporal_.c_str(), ruta_.c_str()) != 0) {
        std::string e = TextoErrno("No se pudo grabar", ruta_);
        Descarta();
        return e;
    }
    temporal_.clear();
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
    if (!temporal_.empty()) ::unlink(temporal_.c_str());
    temporal_.clear();
}

std::string GrabaArchivoSeguro(const fs::path& ruta, std::string_view contenido) {
    ArchivoAparte a;
    std::string e = a.Abre(ruta);
    if (e.empty()) e = a.Escribe(contenido);
    if (e.empty()) e = a.Confirma();
    return e;
}

fs::path BuscaSinMayusculas(const fs::path& carpeta, std::string_view nombre) {
    fs::path directo = carpeta / RutaDeTexto(nombre);
    std::error_code ec;
    if (fs::exists(directo, ec)) return directo;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        if (IgualesSinMayusculas(TextoDeRuta(it->path().filename()), nombre)) return it->path();
    }
    return directo;
}

// ---- ArchivoBinario ----

ArchivoBinario::~ArchivoBinario() { Cierra(); }

ArchivoBinario::ArchivoBinario(ArchivoBinario&& o) noexcept { *this = std::move(o); }

ArchivoBinario& ArchivoBinario::operator=(ArchivoBinario&& o) noexcept {
    if (this != &o) {
        Cierra();
        fd_ = o.fd_;
        ruta_ = std::move(o.ruta_);
        ventana_ = std::move(o.ventana_);
        ventanaCapacidad_ = o.ventanaCapacidad_;
        o.ventanaCapacidad_ = 0;
        ventanaInicio_ = o.ventanaInicio_;
        ventanaLargo_ = o.ventanaLargo_;
        acumula_ = o.acumula_;
        pendiente_ = std::move(o.pendiente_);
        pendienteInicio_ = o.pendienteInicio_;
        o.fd_ = -1;
        o.ventanaLargo_ = 0;
        o.acumula_ = false;
        o.pendiente_.clear();
    }
    return *this;
}

std::string ArchivoBinario::Abre(const fs::path& ruta, bool soloExistente) {
    Cierra();
    int flags = O_RDWR | O_CLOEXEC | (soloExistente ? 0 : O_CREAT);
    fd_ = ::open(ruta.c_str(), flags, 0644);
    if (fd_ < 0) return TextoErrno("No se pudo abrir", ruta);
    ruta_ = ruta;
    return "";
}

std::string ArchivoBinario::AbreLectura(const fs::path& ruta) {
    Cierra();
    fd_ = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return TextoErrno("No se pudo abrir", ruta);
    ruta_ = ruta;
    return "";
}

void ArchivoBinario::Cierra() {
    // Best effort here (destructor, move): callers that gather writes end the gathering first.
    try {
        Vuelca();
    } catch (const std::system_error&) {
    }
    acumula_ = false;
    pendiente_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ventanaLargo_ = 0;
    ventanaInicio_ = 0;
}

size_t ArchivoBinario::Lee(uint64_t offset, char* destino, size_t largo) {
    if (fd_ < 0 || largo == 0) return 0;
    if (offset >= ventanaInicio_ && offset + largo <= ventanaInicio_ + ventanaLargo_) {
        std::memcpy(destino, ventana_.get() + (offset - ventanaInicio_), largo);
        return largo;
    }
    Vuelca();
    if (largo > kVentana / 2) {
        // A large read goes straight to the file.
        size_t total = 0;
        while (total < largo) {
            ssize_t n = ::pread(fd_, destino + total, largo - total, static_cast<off_t>(offset + total));
            if (n < 0) {
                if (errno == EINTR) continue;
                LanzaErrno("No se pudo leer " + TextoDeRuta(ruta_));
            }
            if (n == 0) break;
            total += static_cast<size_t>(n);
        }
        return total;
    }
    CargaVentana(offset);
    size_t disponible = ventanaLargo_ > 0 ? std::min(largo, ventanaLargo_) : 0;
    std::memcpy(destino, ventana_.get(), disponible);
    return disponible;
}

size_t ArchivoBinario::CapacidadVentana() { return kVentana; }

const char* ArchivoBinario::Ventana(uint64_t offset, size_t largo) {
    if (fd_ < 0 || largo > kVentana) return nullptr;
    if (offset < ventanaInicio_ || offset + largo > ventanaInicio_ + ventanaLargo_) {
        Vuelca();
        CargaVentana(offset);
        if (largo > ventanaLargo_) return nullptr;
    }
    return ventana_.get() + (offset - ventanaInicio_);
}

void ArchivoBinario::CargaVentana(uint64_t offset) {
    // The window holds what the file has from `offset` on, up to its full size;
    // a file that grows later loads a larger window when read there.
    struct stat st;
    uint64_t resto = kVentana;
    if (::fstat(fd_, &st) == 0)
        resto = static_cast<uint64_t>(st.st_size) > offset ? static_cast<uint64_t>(st.st_size) - offset : 0;
    const size_t quiere = static_cast<size_t>(std::min<uint64_t>(kVentana, (std::max<uint64_t>(resto, 1) + 4095) / 4096 * 4096));
    if (ventanaCapacidad_ < quiere) {
        ventanaLargo_ = 0;
        ventana_.reset(new char[quiere]);
        ventanaCapacidad_ = quiere;
    }
    ventanaInicio_ = offset;
    ventanaLargo_ = 0;
    while (ventanaLargo_ < ventanaCapacidad_) {
        ssize_t n = ::pread(fd_, ventana_.get() + ventanaLargo_, ventanaCapacidad_ - ventanaLargo_,
                            static_cast<off_t>(offset + ventanaLargo_));
        if (n < 0) {
            if (errno == EINTR) continue;
            ventanaLargo_ = 0;
            LanzaErrno("No se pudo leer " + TextoDeRuta(ruta_));
        }
        if (n == 0) break;
        ventanaLargo_ += static_cast<size_t>(n);
    }
}

void ArchivoBinario::Escribe(uint64_t offset, const char* datos, size_t largo) {
    if (fd_ < 0) throw std::system_error(EBADF, CategoriaSistema(), "No se pudo escribir " + TextoDeRuta(ruta_));
    if (acumula_) {
        if (!pendiente_.empty() &&
            (offset != pendienteInicio_ + pendiente_.size() || pendiente_.size() + largo > kVentana))
            Vuelca();
        if (pendiente_.empty()) pendienteInicio_ = offset;
        pendiente_.insert(pendiente_.end(), datos, datos + largo);
    } else {
        try {
            EscribeEnArchivo(fd_, ruta_, static_cast<int64_t>(offset), datos, largo);
        } catch (...) {
            // Part of it may have reached the file: the window no longer knows.
            ventanaLargo_ = 0;
            throw;
        }
    }
    // Keep the read window true to the file.
    uint64_t a = std::max<uint64_t>(offset, ventanaInicio_);
    uint64_t b = std::min<uint64_t>(offset + largo, ventanaInicio_ + ventanaLargo_);
    if (a < b) std::memcpy(ventana_.get() + (a - ventanaInicio_), datos + (a - offset), b - a);
    // A write that extends the file right after the window is not in it; the window
    // only ever holds bytes that were in the file, so a short window stays valid.
}

void ArchivoBinario::AcumulaEscrituras(bool acumula) {
    if (!acumula) Vuelca();
    acumula_ = acumula;
}

void ArchivoBinario::Vuelca() {
    if (pendiente_.empty()) return;
    // The buffer keeps its memory for the next run of writes: giving it back
    // makes every run fault it in again. A failed write loses what it held.
    struct Vacia {
        std::vector<char>& v;
        ~Vacia() { v.clear(); }
    } vacia{pendiente_};
    try {
        EscribeEnArchivo(fd_, ruta_, static_cast<int64_t>(pendienteInicio_), pendiente_.data(), pendiente_.size());
    } catch (...) {
        // The read window already holds these bytes; the file does not.
        ventanaLargo_ = 0;
        throw;
    }
}

namespace {

void EscribeEnArchivo(int fd, const fs::path& ruta, int64_t offset, const char* datos, size_t largo) {
    size_t total = 0;
    while (total < largo) {
        int error = 0;
        const size_t permitidos = BytesPermitidos(largo - total, error);
        if (error != 0) {
            errno = error;
            LanzaErrno("No se pudo escribir " + TextoDeRuta(ruta));
        }
        ssize_t n = offset < 0 ? ::write(fd, datos + total, permitidos)
                               : ::pwrite(fd, datos + total, permitidos, static_cast<off_t>(offset) + static_cast<off_t>(total));
        if (n < 0) {
            if (errno == EINTR) continue;
            LanzaErrno("No se pudo escribir " + TextoDeRuta(ruta));
        }
        total += static_cast<size_t>(n);
    }
}

} // namespace

uint64_t ArchivoBinario::Tamano() {
    Vuelca();
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

void ArchivoBinario::Trunca(uint64_t largo) {
    if (fd_ < 0) return;
    Vuelca();
    if (::ftruncate(fd_, static_cast<off_t>(largo)) != 0)
        LanzaErrno("No se pudo acortar " + TextoDeRuta(ruta_));
    if (ventanaInicio_ + ventanaLargo_ > largo)
        ventanaLargo_ = largo > ventanaInicio_ ? static_cast<size_t>(largo - ventanaInicio_) : 0;
}

void ArchivoBinario::Sincroniza() {
    Vuelca();
    if (fd_ >= 0 && ::fsync(fd_) != 0) LanzaErrno("No se pudo grabar " + TextoDeRuta(ruta_));
}

// ---- Candado ----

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
    int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Resultado::SinCandado;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool ocupado = errno == EWOULDBLOCK;
        ::close(fd);
        return ocupado ? Resultado::Ocupado : Resultado::SinCandado;
    }
    fd_ = fd;
    return Resultado::Tomado;
}

bool Candado::Sobre(const fs::path& ruta) const {
    struct stat a, b;
    return fd_ >= 0 && ::fstat(fd_, &a) == 0 && ::stat(ruta.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

void Candado::Suelta() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
}

bool Candado::EstaTomado(const fs::path& ruta) {
    int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool tomado = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!tomado) ::flock(fd, LOCK_UN);
    ::close(fd);
    return tomado;
}

} // namespace orva
