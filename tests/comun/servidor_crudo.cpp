/*
 * Listens on a loopback address in a thread of its own and sends back, for each connection, the
 * bytes that a function gives for the request read. Connections are served one at a time, and a
 * request is recorded before its answer is sent, so a test that has its answer finds the request
 * in Solicitudes. The free functions build responses and take the path out of a request.
 */
#include "comun/servidor_crudo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "comun/prueba.h"

namespace orva::prueba {

ServidorCrudo::ServidorCrudo(Responde responde, const char* direccion)
    : responde_(std::move(responde)), direccion_(direccion) {
    // Loopback requests never go through a proxy of the environment.
    FijaEntorno("no_proxy", "127.0.0.1,127.0.0.2,localhost");
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 in the zeroed address lets bind choose a free port, which getsockname then tells.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, direccion, &a.sin_addr);
    socklen_t largo = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
        throw std::runtime_error("no se pudo abrir el servidor de prueba");
    puerto_ = ntohs(a.sin_port);
    hilo_ = std::thread([this] { Atiende(); });
}

ServidorCrudo::ServidorCrudo(std::string respuesta, const char* direccion)
    : ServidorCrudo([r = std::move(respuesta)](const std::string&) { return r; }, direccion) {}

ServidorCrudo::~ServidorCrudo() {
    // Ends the accept that waits.
    ::shutdown(fd_, SHUT_RDWR);
    // The thread must be over before the close, or it could accept on a descriptor number already
    // given to something else.
    if (hilo_.joinable()) hilo_.join();
    ::close(fd_);
}

std::string ServidorCrudo::Anfitrion() const { return direccion_ + ":" + std::to_string(puerto_); }

std::vector<std::string> ServidorCrudo::Solicitudes() {
    std::lock_guard<std::mutex> l(m_);
    return solicitudes_;
}

void ServidorCrudo::Atiende() {
    for (;;) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;
        std::string solicitud;
        char b[4096];
        // A request may come in pieces, so the search covers all the text so far. It stops at the
        // blank line: a body is not waited for.
        while (solicitud.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, b, sizeof b, 0);
            if (n <= 0) break;
            solicitud.append(b, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> l(m_);
            solicitudes_.push_back(solicitud);
        }
        // Runs in the server's thread without holding `m_`, so the function may call Solicitudes
        // but must lock what it shares with the test.
        const std::string r = responde_(solicitud);
        (void)!::send(c, r.data(), r.size(), MSG_NOSIGNAL);
        // An orderly end after the last byte sent, as a server that stops there.
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }
}

// In chunks of 64, a body of 130 bytes gets the sizes 40, 40 and 2 in hexadecimal, then the
// closing 0. `trozo` must be above 0, since the loop advances by it.
std::string RespuestaHttp(const std::string& cuerpo, bool fragmentado, size_t trozo) {
    std::string r = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    if (!fragmentado) return r + "Content-Length: " + std::to_string(cuerpo.size()) + "\r\n\r\n" + cuerpo;
    r += "Transfer-Encoding: chunked\r\n\r\n";
    static const char hex[] = "0123456789abcdef";
    for (size_t i = 0; i < cuerpo.size(); i += trozo) {
        const size_t n = std::min(trozo, cuerpo.size() - i);
        std::string largo;
        for (size_t v = n; v > 0; v /= 16) largo.insert(largo.begin(), hex[v % 16]);
        r += largo + "\r\n" + cuerpo.substr(i, n) + "\r\n";
    }
    return r + "0\r\n\r\n";
}

std::vector<std::string> RespuestasNoHttp() {
    return {
        "SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\nInvalid SSH identification string.\r\n",
        std::string("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03\x00\xff\xfe\x80", 15),
        "<html><head><title>Error</title></head><body>No existe</body></html>\r\n",
    };
}

// "GET /p/a%20b.TXT HTTP/1.1" gives "/p/a b.TXT". Without two spaces in the request no path is
// found and the result is empty.
std::string RutaSolicitada(const std::string& solicitud) {
    const size_t desde = solicitud.find(' ');
    const size_t hasta = desde == std::string::npos ? std::string::npos : solicitud.find(' ', desde + 1);
    if (hasta == std::string::npos) return "";
    const std::string ruta = solicitud.substr(desde + 1, hasta - desde - 1);
    std::string r;
    for (size_t i = 0; i < ruta.size(); ++i) {
        if (ruta[i] == '%' && i + 2 < ruta.size()) {
            r += static_cast<char>(std::stoi(ruta.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            r += ruta[i];
        }
    }
    return r;
}

} // namespace orva::prueba
