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
    explicit Transferencia(const AvisosDescarga& a) : avisos(a) {}
    const AvisosDescarga& avisos;
    CURL* curl = nullptr;
    ArchivoAparte archivo;
    std::string errorArchivo;
    long codigoRechazado = 0;
    uint64_t bytes = 0;
    uint64_t bloques = 0;
    int estado = 0;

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

struct Liberador {
    CURLM* multi = curl_multi_init();
    CURL* curl = curl_easy_init();
    curl_slist* encabezados = nullptr;
    ~Liberador() {
        if (multi && curl) curl_multi_remove_handle(multi, curl);
        if (curl) curl_easy_cleanup(curl);
        if (multi) curl_multi_cleanup(multi);
        curl_slist_free_all(encabezados);
    }
};

std::string Causa(CURLcode c, const Transferencia& t, const char* detalle) {
    const std::string d = detalle && *detalle ? std::string(": ") + Utf8ACp1252(detalle) : std::string();
    switch (c) {
    case CURLE_PARTIAL_FILE: {
        curl_off_t total = -1;
        curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        std::string r = "la conexión se cortó antes de recibir todo el archivo (" + std::to_string(t.bytes);
        if (total >= 0) r += " de " + std::to_string(total);
        return r + " bytes)";
    }
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "no se encontró el servidor" + d;
    case CURLE_COULDNT_CONNECT: return "no se pudo conectar con el servidor" + d;
    case CURLE_OPERATION_TIMEDOUT: return "el servidor no respondió a tiempo" + d;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: return "no se pudo verificar el certificado del servidor" + d;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return "la dirección no es válida" + d;
    default: return "error en la conexión con el servidor" + d;
    }
}

} // namespace

ResultadoDescarga Descarga(Interaccion& ui, const PeticionDescarga& p, const AvisosDescarga& avisos) {
    IniciaCurl();
    ResultadoDescarga r;
    const std::string titulo = "No se pudo descargar " + Recorta(p.url) + ": ";
    Transferencia t{avisos};
    if (std::string e = t.archivo.Abre(p.archivo); !e.empty()) {
        r.error = e;
        return r;
    }
    Liberador l;
    if (!l.multi || !l.curl) {
        r.error = titulo + "no se pudo iniciar la conexión";
        return r;
    }
    t.curl = l.curl;
    char detalle[CURL_ERROR_SIZE] = "";
    const std::string direccion = Direccion(p.url);
    curl_easy_setopt(l.curl, CURLOPT_URL, direccion.c_str());
    curl_easy_setopt(l.curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(l.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(l.curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(l.curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(l.curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(l.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(l.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(l.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(l.curl, CURLOPT_ERRORBUFFER, detalle);
    curl_easy_setopt(l.curl, CURLOPT_WRITEFUNCTION, AlRecibir);
    curl_easy_setopt(l.curl, CURLOPT_WRITEDATA, &t);
    if (!p.certificados.empty()) curl_easy_setopt(l.curl, CURLOPT_CAINFO, p.certificados.c_str());
    const std::string proxy = Recorta(p.proxy);
    if (!proxy.empty()) {
        // A named proxy carries every request, whatever the environment's exceptions say.
        curl_easy_setopt(l.curl, CURLOPT_PROXY, proxy.c_str());
        curl_easy_setopt(l.curl, CURLOPT_NOPROXY, "");
    }
    for (const std::string& e : p.encabezados) l.encabezados = curl_slist_append(l.encabezados, e.c_str());
    if (l.encabezados) curl_easy_setopt(l.curl, CURLOPT_HTTPHEADER, l.encabezados);
    curl_multi_add_handle(l.multi, l.curl);

    t.Avisa(BuscandoServidor);
    bool cancelada = false;
    for (int corriendo = 1;;) {
        if (curl_multi_perform(l.multi, &corriendo) != CURLM_OK) break;
        t.Sigue();
        if (!corriendo) break;
        if (ui.Cede()) {
            cancelada = true;
            break;
        }
        curl_multi_poll(l.multi, nullptr, 0, kEsperaMs, nullptr);
    }
    r.bytes = t.bytes;
    curl_easy_getinfo(l.curl, CURLINFO_RESPONSE_CODE, &r.codigoHttp);
    if (cancelada) {
        t.archivo.Descarta();
        r.fin = FinDescarga::Cancelada;
        return r;
    }
    CURLcode c = CURLE_RECV_ERROR;
    int pendientes = 0;
    while (CURLMsg* m = curl_multi_info_read(l.multi, &pendientes))
        if (m->msg == CURLMSG_DONE) c = m->data.result;

    if (c == CURLE_OK && r.codigoHttp == 200) {
        t.Avisa(RespuestaRecibida);
        if (std::string e = t.archivo.Confirma(); !e.empty()) {
            r.error = e;
        } else {
            r.fin = FinDescarga::Completa;
            t.AvisaFinal(TransferenciaCompleta);
            return r;
        }
    } else if (!t.errorArchivo.empty()) {
        r.error = t.errorArchivo;
    } else if (t.codigoRechazado != 0 || c == CURLE_OK) {
        r.error = titulo + "el servidor respondió con el código " + std::to_string(r.codigoHttp);
    } else {
        r.error = titulo + Causa(c, t, detalle);
    }
    t.archivo.Descarta();
    t.AvisaFinal(ErrorTransferencia);
    return r;
}

} // namespace orva
