#include "network/ayuda.h"

#include <system_error>

#include "network/descarga_archivo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {
constexpr int16_t kModoNavegacion = 5;
}

std::string ArchivoAyuda(const Sesion& s) {
    return s.Ventana.ProcesoActual == kModoNavegacion ? kAyudaTablas : kAyudaCompleta;
}

bool ObtieneAyuda(Sesion& s, const std::string& nombre, fs::path& ruta) {
    ruta = s.Proyecto.Carpetas.CarpetaTrabajo / nombre;
    std::error_code ec;
    if (!fs::exists(ruta, ec)) {
        s.Red.UrlDescarga = ServidorPrincipal(s) + "/download/" + nombre;
        s.Red.ArchivoDescarga = ruta;
        DescargaArchivo(s, "Ayuda");
    }
    std::string texto;
    const bool leido = LeeArchivo(ruta, texto);
    if (!leido || Recorta(texto).empty() || texto.find("No se encuentra la página") != std::string::npos) {
        fs::remove(ruta, ec);
        s.UI->Mensaje("Archivo no encontrado");
        return false;
    }
    return true;
}

} // namespace orva
