// One HTTP or HTTPS GET whose body goes into a local file, on libcurl: extra
// request headers, an optional named proxy, certificates checked, the body
// received in chunks with progress, and cancel through the interaction's Cede.
// The body is written beside the file and renamed over it only when the whole
// response arrived with status 200 (its headers whole, and its body as long as
// they say, or its chunks ended), so a failed or cancelled download never
// replaces (or half-writes) a good file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

class Interaccion;

// States of a transfer, numbered as the dialogs of the program know them.
enum EstadoTransferencia : int {
    BuscandoServidor = 1,
    ServidorEncontrado = 2,
    Conectando = 3,
    Conectado = 4,
    EnviandoSolicitud = 5,
    SolicitudEnviada = 6,
    RecibiendoRespuesta = 7,
    RespuestaRecibida = 8,
    ErrorTransferencia = 11,
    TransferenciaCompleta = 12,
};

// Size of the chunks the progress counts.
constexpr uint64_t kBloqueDescarga = 1024;

struct PeticionDescarga {
    // The address (Windows-1252 text); without a scheme it is fetched over HTTP.
    std::string url;
    // The file that receives the body.
    fs::path archivo;
    // Extra request header lines, in order ("KT-AGENT: ...").
    std::vector<std::string> encabezados;
    // "address:port" of a proxy; "" keeps the system's settings (the environment's).
    std::string proxy;
    // A file of the certificates to trust in place of the system's ("" = the
    // system's). Certificates are always checked.
    fs::path certificados;
    // Redirects are followed, five at most, the page a redirect carries thrown
    // away (never from HTTPS to HTTP, and the extra headers only to the host
    // that was asked); false makes a redirect a failure with its status.
    bool sigueRedirecciones = true;
};

enum class FinDescarga { Completa, Cancelada, Fallida };

// What a failed download failed on.
enum class FallaDescarga {
    Ninguna,
    // The connection: none was made, or it was cut, or what came is no whole
    // HTTP response (its headers cut, its body shorter than they say).
    Conexion,
    // The server answered whole, with a status other than 200 (codigoHttp), or
    // with a redirect that is not followed.
    Servidor,
    // The local file could not be written.
    Archivo,
};

struct ResultadoDescarga {
    FinDescarga fin = FinDescarga::Fallida;
    // The response's status; 0 when no response arrived with its headers whole.
    long codigoHttp = 0;
    // Why it failed (Spanish), naming the address; "" when complete or cancelled.
    std::string error;
    // The cause alone, without the address ("la conexión se cortó ...").
    std::string causa;
    FallaDescarga falla = FallaDescarga::Ninguna;
    // Bytes of the body received.
    uint64_t bytes = 0;
    bool Completa() const { return fin == FinDescarga::Completa; }
};

struct AvisosDescarga {
    // Each state, once and in order (EstadoTransferencia).
    std::function<void(int estado)> estado;
    // Each time a chunk of kBloqueDescarga bytes starts arriving: its number from 1
    // (a body of 1025 bytes gives 1 and 2; an empty body gives none).
    std::function<void(uint64_t bloque)> bloque;
};

// Runs the transfer, calling ui.Cede() between reads; when it answers true the
// transfer is cancelled. Waits as long as the server keeps the connection alive.
ResultadoDescarga Descarga(Interaccion& ui, const PeticionDescarga& peticion, const AvisosDescarga& avisos = {});

} // namespace orva
