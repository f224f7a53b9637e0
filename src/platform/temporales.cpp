// The user's temporary folder and unique names made in a folder.
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/archivos.h"
#include "platform/archivos_interno.h"
#include "platform/rutas.h"

namespace orva {

fs::path CarpetaTemporal() {
    fs::path carpeta;
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* t = std::getenv("TMPDIR"); t && *t) {
        carpeta = t;
    } else {
        const char* home = std::getenv("HOME");
        carpeta = fs::path(home && *home ? home : "/tmp") / ".cache" / "orva-temp";
    }
    std::error_code ec;
    // Permissions are set just after creating the folder; one that already exists keeps its own.
    if (!fs::exists(carpeta, ec)) {
        fs::create_directories(carpeta, ec);
        ::chmod(carpeta.c_str(), 0700);
    }
    return carpeta;
}

fs::path ArchivoTemporalUnico(const fs::path& carpeta, std::string_view prefijo, std::string_view sufijo) {
    const fs::path plantilla = carpeta / (std::string(prefijo) + "XXXXXX" + std::string(sufijo));
    // A writable copy with its closing NUL, because CreaUnico puts the final name into this
    // buffer, from which the result is read.
    std::vector<char> buf(plantilla.native().begin(), plantilla.native().end());
    buf.push_back('\0');
    int fd = CreaUnico(buf.data(), static_cast<int>(sufijo.size()));
    if (fd < 0) LanzaErrno("No se pudo crear un archivo en " + TextoExactoDeRuta(carpeta));
    ::close(fd);
    // The file stays on disk after its descriptor is closed; nothing here deletes it.
    return fs::path(buf.data());
}

} // namespace orva
