#include "network/ayuda.h"

#include <system_error>

#include "network/descarga_archivo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "sesion/sesion.h"
#include "sesion/procesos.h"

namespace orva {

namespace {
}

std::string ArchivoAyuda(const Sesion& s) {
    return s.Ventana.ProcesoActual == ProcesoNavegacion ? kAyudaTablas : kAyudaCompleta;
}

bool EsAyudaInvalida(const std::string& contenido) {
    // The server's page may come in either encoding.
    return contenido.find("No se encuentra la página") != std::string::npos ||
           contenido.find("No se encuentra la p\xC3\xA1gina") != std::string::npos ||
           Recorta(Reemplaza(Reemplaza(Reemplaza(contenido, "\r", " "), "\n", " "), "\t", " ")).empty();
}

bool TraeArchivoAyuda(Sesion& s, const std::string& nombre, fs::path& ruta, const std::string& direccion,
                      bool deNuevo) {
    try {
        ruta = CarpetaDeTrabajo(s) / nombre;
        std::error_code ec;
        if (deNuevo) fs::remove(ruta, ec);
        if (!fs::exists(ruta, ec)) {
            s.Red.UrlDescarga = direccion.empty() ? ServidorPrincipal(s) + "/download/" + nombre : direccion;
            s.Red.ArchivoDescarga = ruta;
            DescargaArchivo(s, "Ayuda");
            std::string contenido;
            if (s.Red.EstadoDescarga != TransferenciaCompleta || !LeeArchivo(ruta, contenido) ||
                EsAyudaInvalida(contenido)) {
                // A cut or refused body is never kept as the help.
                fs::remove(ruta, ec);
                s.UI->Mensaje(kAyudaNoEncontrada);
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        s.UI->Mensaje(kAyudaNoDisponible);
        return false;
    }
}

} // namespace orva
