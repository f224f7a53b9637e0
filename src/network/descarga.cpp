#include "network/descarga.h"

#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "platform/archivos.h"
#include "platform/interaccion.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace orva {

namespace {

// How long one wait for the network lasts before the window system gets its turn.
constexpr int kEsperaMs = 50;
// Redirects followed at most for one download.
constexpr int kMaxRedirecciones = 5;

void IniciaCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address as libcurl takes it: HTTP when it names no scheme, UTF-8, with
// blanks and bytes outside ASCII escaped.
std::string Direccion(const std::string& url) {
    std::string u = Recorta(url);
    if (u.find("://") == std::string::npos) u = "http://" + u;
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : Cp1252AUtf8(u)) {
        if (c <= ' ' || c >= 127) {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

struct Transferencia {
    Transferencia(const AvisosDescarga& a, bool sigue) : avisos(a), sigueRedirecciones(sigue) {}
    const AvisosDescarga& avisos;
    const bool sigueRedirecciones;
    CURL* curl = nullptr;
    ArchivoAparte archivo;
    std::string errorArchivo;
    long codigoRechazado = 0;
    uint64_t bytes = 0;
    uint64_t bloques = 0;
    int estado = 0;
    // The empty line that ends the last response's headers arrived. libcurl
    // takes a close inside the headers of a response without a length of its
    // own as the end of an empty body, and reports success.
    bool cabecerasEnteras = false;
    // The address of this hop is http or https: a protocol libcurl refuses is
    // then what the server answered (no status line, or an unknown version).
    bool direccionWeb = false;

    // Tells every state up to `hasta` not told yet, in order.
    void Avisa(int hasta) {
        while (estado < hasta && estado < RespuestaRecibida) {
            ++estado;
            if (avisos.estado) avisos.estado(estado);
        }
    }
    void AvisaFinal(int final) {
        estado = final;
        if (avisos.estado) avisos.estado(final);
    }
    // The phases libcurl has gone through since the last look.
    void Sigue() {
        auto paso = [this](CURLINFO info) {
            curl_off_t t = 0;
            return curl_easy_getinfo(curl, info, &t) == CURLE_OK && t > 0;
        };
        if (paso(CURLINFO_NAMELOOKUP_TIME_T)) Avisa(Conectando);
        if (paso(CURLINFO_CONNECT_TIME_T)) Avisa(Conectado);
        if (paso(CURLINFO_PRETRANSFER_TIME_T)) Avisa(EnviandoSolicitud);
        if (paso(CURLINFO_STARTTRANSFER_TIME_T)) Avisa(RecibiendoRespuesta);
    }
    size_t Recibe(const char* datos, size_t largo) {
        long codigo = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &codigo);
        // A redirect to follow is read to its end, its body (a page that points to
        // the new address) thrown away: libcurl gives the address once the response is whole.
        if (codigo / 100 == 3 && sigueRedirecciones) return largo;
        if (codigo != 200) {
            // An error page is not the file: stop here.
            codigoRechazado = codigo;
            return 0;
        }
        Avisa(RecibiendoRespuesta);
        if (std::string e = archivo.Escribe(std::string_view(datos, largo)); !e.empty()) {
            errorArchivo = e;
            return 0;
        }
        bytes += largo;
        while (bloques * kBloqueDescarga < bytes) {
            ++bloques;
            if (avisos.bloque) avisos.bloque(bloques);
        }
        return largo;
    }
};

size_t AlRecibir(char* datos, size_t, size_t largo, void* ctx) {
    return static_cast<Transferencia*>(ctx)->Recibe(datos, largo);
}

// Each header line of each response, whole: a status line starts a response
// (an interim one, a redirect's, the last), an empty line ends its headers.
size_t AlEncabezado(char* datos, size_t, size_t largo, void* ctx) {
    auto* t = static_cast<Transferencia*>(ctx);
    const std::string_view linea(datos, largo);
    if (linea.starts_with("HTTP/")) t->cabecerasEnteras = false;
    else if (linea == "\r\n" || linea == "\n") t->cabecerasEnteras = true;
    return largo;
}

struct Liberador {
    CURLM* multi = curl_multi_init();
    CURL* curl = curl_easy_init();
    curl_slist* encabezados = nullptr;
    ~Liberador() {
        // Removing a handle that is not in the multi handle does nothing.
        if (multi && curl) curl_multi_remove_handle(multi, curl);
        if (curl) curl_easy_cleanup(curl);
        if (multi) curl_multi_cleanup(multi);
        curl_slist_free_all(encabezados);
    }
};

// Why the server's certificate was not trusted, from the verifier's result
// (the codes are OpenSSL's X509_V_ERR_*). libcurl checks the name itself
// before it reads that result, which then still holds its initial 1.
std::string CausaCertificado(long verificacion) {
    constexpr const char* kPrivado =
        " (si es un servidor privado, indique su certificado en la configuración Orvawin_CertificadosDescarga)";
    switch (verificacion) {
    case 1:    // libcurl's own check of the name failed
    case 62:   // host name mismatch
    case 64:   // IP address mismatch
        return "el certificado del servidor es de otro nombre de servidor que el de la dirección";
    case 18:   // self-signed certificate
    case 19:   // self-signed certificate in the chain
        return std::string("el certificado del servidor está firmado por el mismo servidor y no por una autoridad "
                           "de confianza") + kPrivado;
    case 2:    // unable to get the issuer's certificate
    case 20:   // unable to get the local issuer's certificate
    case 21:   // unable to verify the first certificate
        return std::string("el certificado del servidor no está firmado por una autoridad de confianza") + kPrivado;
    case 9: return "el certificado del servidor todavía no es válido (revise también la fecha del equipo)";
    case 10: return "el certificado del servidor está vencido (revise también la fecha del equipo)";
    case 23: return "el certificado del servidor fue revocado";
    default: return "no se pudo verificar el certificado del servidor";
    }
}

// The body's length as the headers give it; -1 when they give none.
curl_off_t LargoDeclarado(const Transferencia& t) {
    curl_off_t total = -1;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    return total;
}

std::string CorteDelCuerpo(const Transferencia& t) {
    const curl_off_t total = LargoDeclarado(t);
    std::string r = "la conexión se cortó antes de recibir todo el archivo (" + std::to_string(t.bytes);
    if (total >= 0) r += " de " + std::to_string(total);
    return r + " bytes)";
}

// The body is as long as the headers say (any length when they say none: the
// close ended it, or its chunks did).
bool CuerpoEntero(const Transferencia& t) {
    const curl_off_t total = LargoDeclarado(t);
    return total < 0 || static_cast<uint64_t>(total) == t.bytes;
}

// A Spanish explanation of a failed transfer; libcurl's own text follows it,
// marked, for whoever supports the installation.
std::string Causa(CURLcode c, const Transferencia& t, const char* detalle) {
    std::string r;
    switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST: r = "no se encontró el servidor (revise su nombre y la conexión a la red)"; break;
    case CURLE_COULDNT_RESOLVE_PROXY: r = "no se encontró el proxy"; break;
    case CURLE_COULDNT_CONNECT: r = "no se pudo conectar con el servidor (no atiende en esa dirección y puerto)"; break;
    case CURLE_OPERATION_TIMEDOUT: r = "el servidor no respondió a tiempo"; break;
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verificacion = 0;
        curl_easy_getinfo(t.curl, CURLINFO_SSL_VERIFYRESULT, &verificacion);
        r = CausaCertificado(verificacion);
        break;
    }
    case CURLE_SSL_CACERT_BADFILE: r = "no se pudo leer el archivo de certificados de confianza (Orvawin_CertificadosDescarga)"; break;
    case CURLE_SSL_CONNECT_ERROR: r = "no se pudo establecer la conexión segura con el servidor"; break;
    case CURLE_SSL_CERTPROBLEM: r = "no se pudo verificar el certificado del servidor"; break;
    case CURLE_RECV_ERROR:
        // libcurl's only word for a body in chunks that cannot be read is its text.
        if (detalle && std::string_view(detalle).find("chunked") != std::string_view::npos) {
            r = "la respuesta del servidor llegó mal formada (su cuerpo en trozos no se puede leer)";
            break;
        }
        [[fallthrough]];
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR: r = "el servidor cortó la conexión"; break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        if (!t.direccionWeb) {
            r = "la dirección no es válida";
            break;
        }
        [[fallthrough]];
    case CURLE_WEIRD_SERVER_REPLY: r = "la respuesta del servidor no es una respuesta HTTP válida"; break;
    case CURLE_URL_MALFORMAT: r = "la dirección no es válida"; break;
    default: r = "error en la conexión con el servidor"; break;
    }
    if (detalle && *detalle) r += " [detalle técnico: " + Utf8ACp1252(detalle) + "]";
    return r;
}

// The scheme, host and port of an address ("" when it does not read).
struct Origen {
    std::string esquema, anfitrion, puerto;
    bool operator==(const Origen&) const = default;
};

Origen OrigenDe(const std::string& direccion) {
    Origen o;
    CURLU* u = curl_url();
    if (!u) return o;
    if (curl_url_set(u, CURLUPART_URL, direccion.c_str(), 0) == CURLUE_OK) {
        auto parte = [u](CURLUPart que, unsigned banderas) {
            char* v = nullptr;
            std::string r;
            if (curl_url_get(u, que, &v, banderas) == CURLUE_OK && v) r = v;
            curl_free(v);
            return r;
        };
        o.esquema = Minusculas(parte(CURLUPART_SCHEME, 0));
        o.anfitrion = Minusculas(parte(CURLUPART_HOST, 0));
        o.puerto = parte(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }
    curl_url_cleanup(u);
    return o;
}

// Runs the request of the handle to its end, yielding between reads; `c` is
// its outcome. False when the user cancelled it.
bool Corre(Liberador& l, Transferencia& t, Interaccion& ui, CURLcode& c) {
    curl_multi_add_handle(l.multi, l.curl);
    for (int corriendo = 1;;) {
        if (curl_multi_perform(l.multi, &corriendo) != CURLM_OK) break;
        t.Sigue();
        if (!corriendo) break;
        if (ui.Cede()) return false;
        curl_multi_poll(l.multi, nullptr, 0, kEsperaMs, nullptr);
    }
    c = CURLE_RECV_ERROR;
    int pendientes = 0;
    while (CURLMsg* m = curl_multi_info_read(l.multi, &pendientes))
        if (m->msg == CURLMSG_DONE) c = m->data.result;
    curl_multi_remove_handle(l.multi, l.curl);
    return true;
}

// Why a redirect from `desde` to `hacia` is not followed; "" when it is.
std::string RechazaRedireccion(const Origen& desde, const Origen& hacia, int salto) {
    if (desde.esquema == "https" && hacia.esquema != "https")
        return "el servidor redirigió la descarga segura (https) a una dirección sin cifrar, y no se siguió";
    if (hacia.esquema != "http" && hacia.esquema != "https")
        return "el servidor redirigió la descarga a una dirección que no es válida";
    if (salto == kMaxRedirecciones) return "el servidor redirigió la descarga demasiadas veces";
    return "";
}

// Why the transfer failed, into `r`: the local file, a redirect not followed,
// a response whose headers were cut (its status then untold), the status of a
// server that answered whole, a body cut short, or the connection.
void ExplicaFalla(ResultadoDescarga& r, const Transferencia& t, CURLcode c, const std::string& rechazo,
                  const char* detalle, bool sigueRedirecciones) {
    // The connection ended where a response without a length of its own ends, or inside a body.
    const bool cerrada = c == CURLE_OK || c == CURLE_PARTIAL_FILE;
    r.falla = FallaDescarga::Conexion;
    if (!t.errorArchivo.empty()) {
        r.falla = FallaDescarga::Archivo;
        r.causa = t.errorArchivo;
    } else if (!rechazo.empty()) {
        r.falla = FallaDescarga::Servidor;
        r.causa = rechazo;
    } else if (cerrada && !t.cabecerasEnteras) {
        r.codigoHttp = 0;
        r.causa = "la conexión se cortó antes de recibir el encabezado entero de la respuesta";
    } else if (t.codigoRechazado != 0 || (cerrada && r.codigoHttp != 200)) {
        r.falla = FallaDescarga::Servidor;
        r.causa = "el servidor respondió con el código " + std::to_string(r.codigoHttp);
        if (r.codigoHttp / 100 == 3)
            r.causa += sigueRedirecciones ? " (una redirección que no dice a qué dirección)"
                                          : " (una redirección, que esta descarga no sigue)";
    } else if (cerrada) {
        r.causa = CorteDelCuerpo(t);
    } else {
        r.causa = Causa(c, t, detalle);
    }
}

} // namespace

ResultadoDescarga Descarga(Interaccion& ui, const PeticionDescarga& p, const AvisosDescarga& avisos) {
    IniciaCurl();
    ResultadoDescarga r;
    const std::string titulo = "No se pudo descargar " + Recorta(p.url) + ": ";
    Transferencia t{avisos, p.sigueRedirecciones};
    if (std::string e = t.archivo.Abre(p.archivo); !e.empty()) {
        r.falla = FallaDescarga::Archivo;
        r.causa = r.error = e;
        return r;
    }
    Liberador l;
    if (!l.multi || !l.curl) {
        r.falla = FallaDescarga::Conexion;
        r.causa = "no se pudo iniciar la conexión";
        r.error = titulo + r.causa;
        return r;
    }
    t.curl = l.curl;
    char detalle[CURL_ERROR_SIZE] = "";
    std::string direccion = Direccion(p.url);
    // Redirects are followed here, hop by hop, so that each hop is checked and
    // the private headers reach only the server that was asked.
    curl_easy_setopt(l.curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(l.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A reply without a status line is no file (an SSH banner, a page sent bare).
    curl_easy_setopt(l.curl, CURLOPT_HTTP09_ALLOWED, 0L);
    curl_easy_setopt(l.curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(l.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(l.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(l.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(l.curl, CURLOPT_ERRORBUFFER, detalle);
    curl_easy_setopt(l.curl, CURLOPT_WRITEFUNCTION, AlRecibir);
    curl_easy_setopt(l.curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(l.curl, CURLOPT_HEADERFUNCTION, AlEncabezado);
    curl_easy_setopt(l.curl, CURLOPT_HEADERDATA, &t);
    if (!p.certificados.empty()) curl_easy_setopt(l.curl, CURLOPT_CAINFO, p.certificados.c_str());
    const std::string proxy = Recorta(p.proxy);
    if (!proxy.empty()) {
        // A named proxy carries every request, whatever the environment's exceptions say.
        curl_easy_setopt(l.curl, CURLOPT_PROXY, proxy.c_str());
        curl_easy_setopt(l.curl, CURLOPT_NOPROXY, "");
    }
    for (const std::string& e : p.encabezados) l.encabezados = curl_slist_append(l.encabezados, e.c_str());
    const Origen pedido = OrigenDe(direccion);

    t.Avisa(BuscandoServidor);
    CURLcode c = CURLE_RECV_ERROR;
    std::string rechazo;
    for (int salto = 0;; ++salto) {
        curl_easy_setopt(l.curl, CURLOPT_URL, direccion.c_str());
        const Origen destino = OrigenDe(direccion);
        curl_easy_setopt(l.curl, CURLOPT_HTTPHEADER, destino == pedido ? l.encabezados : nullptr);
        t.codigoRechazado = 0;
        t.cabecerasEnteras = false;
        t.direccionWeb = destino.esquema == "http" || destino.esquema == "https";
        detalle[0] = '\0';
        const bool cancelada = !Corre(l, t, ui, c);
        r.bytes = t.bytes;
        curl_easy_getinfo(l.curl, CURLINFO_RESPONSE_CODE, &r.codigoHttp);
        if (cancelada) {
            t.archivo.Descarta();
            r.fin = FinDescarga::Cancelada;
            return r;
        }
        const char* siguiente = nullptr;
        // A redirect whose headers were cut is not followed: what it said may not be all.
        if (r.codigoHttp / 100 != 3 || !p.sigueRedirecciones || !t.cabecerasEnteras ||
            curl_easy_getinfo(l.curl, CURLINFO_REDIRECT_URL, &siguiente) != CURLE_OK || !siguiente || !*siguiente)
            break;
        if (rechazo = RechazaRedireccion(destino, OrigenDe(siguiente), salto); !rechazo.empty()) break;
        direccion = siguiente;
    }

    if (rechazo.empty() && c == CURLE_OK && r.codigoHttp == 200 && t.cabecerasEnteras && CuerpoEntero(t)) {
        t.Avisa(RespuestaRecibida);
        if (std::string e = t.archivo.Confirma(); !e.empty()) {
            r.falla = FallaDescarga::Archivo;
            r.causa = r.error = e;
        } else {
            r.fin = FinDescarga::Completa;
            t.AvisaFinal(TransferenciaCompleta);
            return r;
        }
    } else {
        ExplicaFalla(r, t, c, rechazo, detalle, p.sigueRedirecciones);
        r.error = r.falla == FallaDescarga::Archivo ? r.causa : titulo + r.causa;
    }
    t.archivo.Descarta();
    t.AvisaFinal(ErrorTransferencia);
    return r;
}

} // namespace orva
