// Files of fixed layout read and written at byte positions through a read window.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/archivos.h"
#include "platform/archivos_interno.h"
#include "platform/rutas.h"

namespace orva {

namespace {

constexpr size_t kVentana = 1 << 20; // 1 MiB read window

} // namespace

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
    fd_ = AbreEscritura(ruta, flags, 0644);
    if (fd_ < 0) {
        const int error = errno;
        std::string e = TextoErrno("No se pudo abrir", ruta);
        errno = error;
        return e;
    }
    ruta_ = ruta;
    return "";
}

std::string ArchivoBinario::AbreLectura(const fs::path& ruta) {
    Cierra();
    fd_ = AbreArchivoComun(ruta, O_RDONLY | O_CLOEXEC);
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
    // A large read goes straight to the file.
    if (largo > kVentana / 2) return LeeDirecto(offset, destino, largo);
    CargaVentana(offset);
    size_t disponible = ventanaLargo_ > 0 ? std::min(largo, ventanaLargo_) : 0;
    std::memcpy(destino, ventana_.get(), disponible);
    return disponible;
}

size_t ArchivoBinario::LeeDirecto(uint64_t offset, char* destino, size_t largo) const {
    if (fd_ < 0) return 0;
    size_t total = 0;
    while (total < largo) {
        ssize_t n = ::pread(fd_, destino + total, largo - total, static_cast<off_t>(offset + total));
        if (n < 0) {
            if (errno == EINTR) continue;
            LanzaErrno("No se pudo leer " + TextoExactoDeRuta(ruta_));
        }
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    return total;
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
            LanzaErrno("No se pudo leer " + TextoExactoDeRuta(ruta_));
        }
        if (n == 0) break;
        ventanaLargo_ += static_cast<size_t>(n);
    }
}

void ArchivoBinario::Escribe(uint64_t offset, const char* datos, size_t largo) {
    if (fd_ < 0) throw std::system_error(EBADF, CategoriaSistema(), "No se pudo escribir " + TextoExactoDeRuta(ruta_));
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
    // Off even when what was gathered fails to reach the file: later writes go straight to it.
    acumula_ = acumula;
    if (!acumula) Vuelca();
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
uint64_t ArchivoBinario::Tamano() {
    Vuelca();
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

void ArchivoBinario::Trunca(uint64_t largo) {
    if (fd_ < 0) return;
    Vuelca();
    if (Acorta(fd_, ruta_, static_cast<off_t>(largo)) != 0)
        LanzaErrno("No se pudo acortar " + TextoExactoDeRuta(ruta_));
    if (ventanaInicio_ + ventanaLargo_ > largo)
        ventanaLargo_ = largo > ventanaInicio_ ? static_cast<size_t>(largo - ventanaInicio_) : 0;
}

void ArchivoBinario::Sincroniza() {
    Vuelca();
    if (fd_ >= 0 && orva::Sincroniza(fd_, ruta_) != 0) LanzaErrno("No se pudo grabar " + TextoExactoDeRuta(ruta_));
}

} // namespace orva
