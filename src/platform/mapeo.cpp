/*
 * Maps a whole file read-only and keeps the mapping until the next open, a close or destruction,
 * when pointers into it become invalid.
 */
#include "platform/mapeo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/archivos.h"

namespace orva {

std::string ArchivoMapeado::Abre(const std::filesystem::path& ruta) {
    // Done first, so a failed open leaves the object empty.
    Cierra();
    const int fd = AbreArchivoComun(ruta, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::error_code(errno, CategoriaSistema()).message();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno.
        const int e = errno;
        ::close(fd);
        return std::error_code(e, CategoriaSistema()).message();
    }
    // mmap rejects a zero length, so an empty file succeeds with null and 0.
    if (st.st_size > 0) {
        void* m = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m == MAP_FAILED) {
            const int e = errno;
            ::close(fd);
            return std::error_code(e, CategoriaSistema()).message();
        }
        ::madvise(m, static_cast<size_t>(st.st_size), MADV_WILLNEED);
        datos_ = static_cast<const char*>(m);
        tamano_ = static_cast<size_t>(st.st_size);
    }
    ::close(fd);
    // The mapping outlives its descriptor.
    return "";
}

void ArchivoMapeado::Cierra() {
    if (datos_) ::munmap(const_cast<char*>(datos_), tamano_);
    // Cleared so that a repeated call, as from the destructor, unmaps nothing.
    datos_ = nullptr;
    tamano_ = 0;
}

} // namespace orva
