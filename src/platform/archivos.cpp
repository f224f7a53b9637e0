#include "platform/archivos.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

constexpr size_t kVentana = 1 << 20; // 1 MiB read window

// Writes every byte at the offset, retrying short writes.
void EscribeEnArchivo(int fd, const fs::path& ruta, uint64_t offset, const char* datos, size_t largo);

std::string TextoErrno(const std::string& que, const fs::path& ruta) {
    return que + " " + TextoDeRuta(ruta) + ": " + std::strerror(errno);
}

} // namespace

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
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "mkstemp " + TextoDeRuta(plantilla));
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
        ::fsync(fd);
        ::close(fd);
    }
    if (::rename(origen.c_str(), destino.c_str()) != 0) return TextoErrno("No se pudo reemplazar", destino);
    return "";
}

std::string ArchivoAparte::Abre(const fs::path& ruta) {
    Descarta();
    ruta_ = ruta;
    fs::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
    try {
        std::string prefijo(1, '.');   // built in steps: GCC 12 warns falsely on "." + string
        prefijo += ruta.filename().native();
        prefijo += '.';
        temporal_ = ArchivoTemporalUnico(carpeta, prefijo);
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
    const char* p = datos.data();
    size_t resto = datos.size();
    while (resto > 0) {
        ssize_t n = ::write(fd_, p, resto);
        if (n < 0) {
            if (errno == EINTR) continue;
            return TextoErrno("No se pudo grabar", ruta_);
        }
        p += n;
        resto -= static_cast<size_t>(n);
    }
    return "";
}

std::string ArchivoAparte::Confirma() {
    if (fd_ < 0) return "No se pudo grabar " + TextoDeRuta(ruta_);
    // Keep the permissions of the file being replaced (mkstemp makes 0600).
    struct stat st;
    if (::stat(ruta_.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
    else ::fchmod(fd_, 0644);
    int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporal_.c_str(), ruta_.c_str()) != 0) {
        std::string e = TextoErrno("No se pudo grabar", ruta_);
        Descarta();
        return e;
    }
    temporal_.clear();
    return "";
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
        std::memcpy(destino, ventana_.data() + (offset - ventanaInicio_), largo);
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
                throw std::system_error(errno, std::generic_category(), "Lectura de " + TextoDeRuta(ruta_));
            }
            if (n == 0) break;
            total += static_cast<size_t>(n);
        }
        return total;
    }
    if (ventana_.size() < kVentana) ventana_.resize(kVentana);
    ventanaInicio_ = offset;
    ventanaLargo_ = 0;
    while (ventanaLargo_ < kVentana) {
        ssize_t n = ::pread(fd_, ventana_.data() + ventanaLargo_, kVentana - ventanaLargo_,
                            static_cast<off_t>(offset + ventanaLargo_));
        if (n < 0) {
            if (errno == EINTR) continue;
            ventanaLargo_ = 0;
            throw std::system_error(errno, std::generic_category(), "Lectura de " + TextoDeRuta(ruta_));
        }
        if (n == 0) break;
        ventanaLargo_ += static_cast<size_t>(n);
    }
    size_t disponible = ventanaLargo_ > 0 ? std::min(largo, ventanaLargo_) : 0;
    std::memcpy(destino, ventana_.data(), disponible);
    return disponible;
}

void ArchivoBinario::Escribe(uint64_t offset, const char* datos, size_t largo) {
    if (fd_ < 0) throw std::system_error(EBADF, std::generic_category(), "Archivo no abierto");
    if (acumula_) {
        if (!pendiente_.empty() &&
            (offset != pendienteInicio_ + pendiente_.size() || pendiente_.size() + largo > kVentana))
            Vuelca();
        if (pendiente_.empty()) pendienteInicio_ = offset;
        pendiente_.insert(pendiente_.end(), datos, datos + largo);
    } else {
        EscribeEnArchivo(fd_, ruta_, offset, datos, largo);
    }
    // Keep the read window true to the file.
    uint64_t a = std::max<uint64_t>(offset, ventanaInicio_);
    uint64_t b = std::min<uint64_t>(offset + largo, ventanaInicio_ + ventanaLargo_);
    if (a < b) std::memcpy(ventana_.data() + (a - ventanaInicio_), datos + (a - offset), b - a);
    // A write that extends the file right after the window is not in it; the window
    // only ever holds bytes that were in the file, so a short window stays valid.
}

void ArchivoBinario::AcumulaEscrituras(bool acumula) {
    if (!acumula) Vuelca();
    acumula_ = acumula;
}

void ArchivoBinario::Vuelca() {
    if (pendiente_.empty()) return;
    std::vector<char> datos;
    datos.swap(pendiente_);
    EscribeEnArchivo(fd_, ruta_, pendienteInicio_, datos.data(), datos.size());
}

namespace {

void EscribeEnArchivo(int fd, const fs::path& ruta, uint64_t offset, const char* datos, size_t largo) {
    size_t total = 0;
    while (total < largo) {
        ssize_t n = ::pwrite(fd, datos + total, largo - total, static_cast<off_t>(offset + total));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "Escritura de " + TextoDeRuta(ruta));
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
        throw std::system_error(errno, std::generic_category(), "Truncado de " + TextoDeRuta(ruta_));
    if (ventanaInicio_ + ventanaLargo_ > largo)
        ventanaLargo_ = largo > ventanaInicio_ ? static_cast<size_t>(largo - ventanaInicio_) : 0;
}

void ArchivoBinario::Sincroniza() {
    Vuelca();
    if (fd_ >= 0) ::fsync(fd_);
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
