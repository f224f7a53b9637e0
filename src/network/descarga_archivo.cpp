/*
 * Turns a published path into an address and carries one download from the session to Descarga and
 * back. Callers fill UrlDescarga and ArchivoDescarga in s.Red before DescargaArchivo, which hands
 * over to the window's hook or goes straight to TransfiereDescarga; that one copies both into a
 * request and writes the outcome into the same s.Red. The proxy address and port are also kept
 * there, as two separate texts that ProxyDescarga joins.
 */
#include "network/descarga_archivo.h"

#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// The folder of the project server where published files live.
constexpr const char* kCarpetaPublicacion = "publicos";

// A published path as the path of an address: the characters that would end
// it ("?" a query, "#" a fragment) or change it ("%" an escape) are escaped;
// the download escapes blanks and letters outside ASCII itself.
std::string RutaEnDireccion(const std::string& ruta) {
    std::string r;
    for (char c : ruta) {
        // One pass over the input, so the "%" of an escape just written is not escaped again:
        // "a%b?c" gives "a%25b%3Fc".
        if (c == '%') r += "%25";
        else if (c == '?') r += "%3F";
        else if (c == '#') r += "%23";
        else r += c;
    }
    return r;
}

void PideProxy(Sesion& s, const std::string& pregunta, const std::string& titulo, std::string& valor) {
    std::string respuesta;
    s.UI->PideTexto(pregunta, titulo, valor, respuesta);
    // Emptiness is tested before trimming: an answer of blanks passes the test and stores "".
    if (!respuesta.empty()) valor = Recorta(respuesta);
}

} // namespace

std::string ServidorPrincipal(Sesion& s) { return ParametroRecortado(s, "Orvawin_ServidorPrincipal"); }

std::string ArmaUrlDescarga(Sesion& s, const std::string& rutaPublicada) {
    const std::string servidor = ParametroRecortado(s, "ServidorDescarga") == "B" ? ParametroRecortado(s, "Orvawin_ServidorAlternativo")
                                                                         : ServidorPrincipal(s);
    return servidor + "/" + kCarpetaPublicacion + "/" + RutaEnDireccion(rutaPublicada);
}

ResultadoDescarga TransfiereDescarga(Sesion& s, Interaccion& ui, const AvisosDescarga& avisos) {
    EstadoRed& red = s.Red;
    // Cleared first because a cancelled transfer matches neither test below: it leaves 0, where a
    // complete one leaves 12 and a failed one 11.
    red.EstadoDescarga = 0;
    red.ErrorDescarga.clear();
    red.CodigoHttpDescarga = 0;
    PeticionDescarga p;
    p.url = red.UrlDescarga;
    p.archivo = red.ArchivoDescarga;
    const std::string certificados = ParametroRecortado(s, "Orvawin_CertificadosDescarga");
    if (!certificados.empty()) p.certificados = RutaDeTexto(certificados);
    ResultadoDescarga r = Descarga(ui, p, avisos);
    if (r.fin == FinDescarga::Completa) red.EstadoDescarga = TransferenciaCompleta;
    if (r.fin == FinDescarga::Fallida) red.EstadoDescarga = ErrorTransferencia;
    red.ErrorDescarga = r.error;
    red.CodigoHttpDescarga = r.codigoHttp;
    return r;
}

void DescargaArchivo(Sesion& s, const std::string& mensaje) {
    if (s.Hooks.MuestraDescarga) s.Hooks.MuestraDescarga(s, mensaje);
    else TransfiereDescarga(s, *s.UI, {});
}

std::string TextoBloques(const std::string& mensaje, uint64_t bloques) {
    // A block is 1024 bytes, so its number reads as kilobytes begun: 1025 bytes show " 2 K".
    return mensaje + " " + std::to_string(bloques) + " K";
}

std::string ProxyDescarga(const Sesion& s) {
    const std::string p = Recorta(s.Red.ProxyDireccion) + ":" + s.Red.ProxyPuerto;
    // Only a lone ":" counts as no proxy; with just one part set the colon stays, as in ":8080".
    return p == ":" ? std::string() : p;
}

void PideProxyDireccion(Sesion& s) {
    PideProxy(s, "Ingrese la dirección del proxy", "DIRECCIÓN DEL PROXY", s.Red.ProxyDireccion);
}

void PideProxyPuerto(Sesion& s) {
    PideProxy(s, "Ingrese el puerto del proxy", "PUERTO DEL PROXY", s.Red.ProxyPuerto);
}

} // namespace orva
