#include "project/parametros.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <utility>

#include "platform/archivos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

fs::path ArchivoParametro(const Sesion& s, const std::string& clave) {
    return s.Proyecto.Carpetas.CarpetaParametros / RutaDeTexto(clave + ".ini");
}

// Failure number shown for a file with no first line (the classic "input past end of file").
constexpr int kFinDeArchivo = 62;

// The login name of the system user running the program ("" when unknown).
std::string NombreUsuarioSistema() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return Utf8ACp1252(pw->pw_name);
    return "";
}

} // namespace

std::string ParametroPredeterminado(const std::string& clave) {
    // The project service's user: the system user unless the setting names another.
    if (clave == "Orvawin_UsuarioRed") return NombreUsuarioSistema();
    static const std::pair<const char*, const char*> kPredeterminados[] = {
        {"Orvawin_MostrarBotones", "1"},
        {"Orvawin_ColorFondoBotones", "15330541"},
        {"Orvawin_NombreFuenteTexto", "fixedsys"},
        {"Orvawin_BoldFuenteTexto", "false"},
        {"Orvawin_TamañoFuenteTexto", "9"},
        {"Orvawin_ColorFuenteTexto", "0"},
        {"Orvawin_ColorFondoTexto", "16777215"},
        {"Orvawin_ColorFondoTextoSegundo", "15396590"},
        {"Orvawin_BoldFuenteDatos", "false"},
        {"Orvawin_TamañoFuenteDatos", "9"},
        {"Orvawin_ColorFuenteDatos", "0"},
        {"Orvawin_ColorDatosOscuro", "15396590"},
        {"Orvawin_ColorDatosClaro", "16777215"},
        {"Orvawin_ColorDatosAutomatico", "15396590"},
        // The desktop's own opener: it starts the user's chosen editor for a text file.
        {"Orvawin_EditorTextoExterno", "xdg-open"},
        {"Orvawin_Salto_Col", "10"},
        {"Orvawin_Datos_BuscarColumna", " 0.2 0.6 0.3 0.4 0"},
        // Values of the installation: the project and download servers (a host name,
        // optionally with a port and a scheme), and a file of certificates to trust
        // in place of the system's for HTTPS ("" = the system's).
        {"Orvawin_ServidorPrincipal", "www.orvared.com"},
        {"Orvawin_ServidorAlternativo", "datos.orvared.com"},
        {"Orvawin_CertificadosDescarga", ""},
        // The web-data download: the secure data host (HTTPS), the folder of the
        // data page on the three data hosts, and the client key the data servers
        // expect in the request (never shown).
        {"Orvawin_ServidorSeguro", "www.orvared.com"},
        {"Orvawin_CarpetaDatosWeb", "orvaweb01"},
        {"Orvawin_ClienteDatosWeb", "OW7K2Q9RVA5T3XZ"},
    };
    for (const auto& [k, v] : kPredeterminados)
        if (clave == k) return v;
    return "";
}

void LeeParametro(Sesion& s, const std::string& clave, std::string& valor) {
    valor = ParametroPredeterminado(clave);
    fs::path ruta = ArchivoParametro(s, clave);
    std::error_code ec;
    if (!fs::exists(ruta, ec)) return;
    std::string contenido;
    int falla = 0;
    if (!LeeArchivo(ruta, contenido)) falla = errno ? errno : 5;
    else if (contenido.empty()) falla = kFinDeArchivo;
    if (falla) {
        s.UI->Mensaje(clave + " " + std::to_string(falla) + "\n\nENVÍE ESTE MENSAJE A SOPORTE ORVA, POR FAVOR");
        return;
    }
    // The first line, ended by CR LF (a lone CR or LF ends it too).
    valor = contenido.substr(0, contenido.find_first_of("\r\n"));
}

std::string Parametro(Sesion& s, const std::string& clave) {
    std::string v;
    LeeParametro(s, clave, v);
    return v;
}

std::string ParametroRecortado(Sesion& s, const std::string& clave) { return Recorta(Parametro(s, clave)); }

std::string GrabaParametro(Sesion& s, const std::string& clave, const std::string& valor) {
    return GrabaArchivoSeguro(ArchivoParametro(s, clave), valor + "\r\n");
}

void BorraParametro(Sesion& s, const std::string& clave) {
    std::error_code ec;
    fs::remove(ArchivoParametro(s, clave), ec);
}

} // namespace orva
