#include "comun/servidor_prueba.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include "comun/prueba.h"
#include "platform/programas.h"

namespace orva::prueba {

namespace fs = std::filesystem;

namespace {

// The certificate and key, made by openssl on first use and removed at exit.
struct Certificados {
    fs::path carpeta, certificado, clave;
    Certificados() {
        carpeta = fs::path("/tmp") / ("orva-certificados-" + std::to_string(::getpid()));
        fs::create_directories(carpeta);
        certificado = carpeta / "servidor.pem";
        clave = carpeta / "clave.pem";
        Programa p{"openssl",
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", clave.native(), "-out", certificado.native(), "-days", "36500", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,IP:127.0.0.2"},
                   {},
                   {}};
        ResultadoPrograma r = EjecutaPrograma(p, true);
        if (!r.error.empty() || r.codigo != 0) throw std::runtime_error("openssl: " + r.error + r.salida);
    }
    ~Certificados() {
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
};

const Certificados& LosCertificados() {
    static Certificados c;
    return c;
}

} // namespace

ServidorPrueba::ServidorPrueba(bool https, std::string direccion) : https_(https), direccion_(std::move(direccion)) {
    // Loopback requests never go through a proxy of the environment.
    FijaEntorno("no_proxy", "127.0.0.1,127.0.0.2,localhost");
    if (https) {
        const Certificados& c = LosCertificados();
        servidor_ = std::make_unique<httplib::SSLServer>(c.certificado.c_str(), c.clave.c_str());
    } else {
        servidor_ = std::make_unique<httplib::Server>();
    }
    puerto_ = servidor_->bind_to_any_port(direccion_);
    if (puerto_ <= 0) throw std::runtime_error("no se pudo abrir el servidor de prueba");
    hilo_ = std::thread([this] { servidor_->listen_after_bind(); });
    while (!servidor_->is_running()) std::this_thread::yield();
}

ServidorPrueba::~ServidorPrueba() {
    Libera();
    servidor_->stop();
    hilo_.join();
}

std::string ServidorPrueba::Anfitrion() const { return direccion_ + ":" + std::to_string(puerto_); }

std::string ServidorPrueba::Base() const { return (https_ ? "https://" : "http://") + Anfitrion(); }

void ServidorPrueba::EsperaLiberacion() {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [this] { return liberado_; });
}

void ServidorPrueba::Libera() {
    {
        std::lock_guard<std::mutex> l(m_);
        liberado_ = true;
    }
    cv_.notify_all();
}

fs::path ServidorPrueba::Certificado() { return LosCertificados().certificado; }

int PuertoCerrado() {
    // Bound but never listening: a connection there is refused.
    static int fd = -1;
    static int puerto = 0;
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        puerto = ntohs(a.sin_port);
    }
    return puerto;
}

} // namespace orva::prueba
