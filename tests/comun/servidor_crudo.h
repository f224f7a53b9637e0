// A server on a loopback address that answers each request with the bytes the
// test gives, exactly as given, and then closes the connection: a response
// that stops anywhere, inside its status line or its headers too, which no
// ordinary server library lets a test send. Each request is kept as it came.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orva::prueba {

class ServidorCrudo {
public:
    // The bytes to send for a request (its request line and headers, as received).
    using Responde = std::function<std::string(const std::string& solicitud)>;

    explicit ServidorCrudo(Responde responde, const char* direccion = "127.0.0.1");
    // Answers every request with `respuesta`.
    explicit ServidorCrudo(std::string respuesta, const char* direccion = "127.0.0.1");
    ~ServidorCrudo();
    ServidorCrudo(const ServidorCrudo&) = delete;
    ServidorCrudo& operator=(const ServidorCrudo&) = delete;

    // "<address>:<port>", a host as the settings hold it.
    std::string Anfitrion() const;
    // "http://<address>:<port>".
    std::string Base() const { return "http://" + Anfitrion(); }
    // The requests received so far, in order.
    std::vector<std::string> Solicitudes();

private:
    void Atiende();

    Responde responde_;
    std::string direccion_;
    int fd_ = -1;
    int puerto_ = 0;
    std::mutex m_;
    std::vector<std::string> solicitudes_;
    std::thread hilo_;
};

// A whole response of status 200 to `cuerpo`: with its Content-Length, or
// `fragmentado` in chunks of at most `trozo` bytes.
std::string RespuestaHttp(const std::string& cuerpo, bool fragmentado = false, size_t trozo = 64);

// What servers that are no web servers answer a request with: an SSH daemon's
// banner and refusal, binary bytes (the start of a TLS handshake), an HTML page
// sent without a status line.
std::vector<std::string> RespuestasNoHttp();

// The path of a request line ("/a/b.TXT" of "GET /a/b.TXT HTTP/1.1"), its
// escapes undone.
std::string RutaSolicitada(const std::string& solicitud);

} // namespace orva::prueba
