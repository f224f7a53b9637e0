// Files that replace others: written aside under a hidden name, flushed, and
// renamed over the old one, so a failure never leaves half a file.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/archivos.h"
#include "platform/archivos_interno.h"
#include "platform/rutas.h"

namespace orva {

std::string ReemplazaArchivo(const fs::path& origen, const fs::path& destino) {
    int fd = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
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
    reemplazado_ = false;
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

} // namespace orva
