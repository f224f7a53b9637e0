#include "comun/servidor_prueba.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>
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

// The server's workers, as cpp-httplib's own pool runs them, but telling when
// every one of them has started and waits with nothing to do. A test process
// that forks (a reader run in a child, a test's own child) must not do it while
// another thread is inside the allocator: under AddressSanitizer the child would
// wait for ever on a lock that no thread of its own holds. Threads that are
// starting allocate; the server is handed over only once they are all waiting.
class ObrerosQuietos : public httplib::TaskQueue {
public:
    explicit ObrerosQuietos(size_t n) {
        for (size_t i = 0; i < n; ++i) hilos_.emplace_back([this] { Trabaja(); });
    }
    void enqueue(std::function<void()> tarea) override {
        {
            std::lock_guard<std::mutex> l(m_);
            tareas_.push_back(std::move(tarea));
        }
        cv_.notify_one();
    }
    void shutdown() override {
        {
            std::lock_guard<std::mutex> l(m_);
            fin_ = true;
        }
        cv_.notify_all();
        for (std::thread& h : hilos_) h.join();
    }
    // Blocks until every worker waits for a task and none is pending.
    void EsperaQuietos() {
        std::unique_lock<std::mutex> l(m_);
        quietos_.wait(l, [this] { return esperando_ == hilos_.size() && tareas_.empty(); });
    }

private:
    void Trabaja() {
        for (;;) {
            std::function<void()> tarea;
            {
                std::unique_lock<std::mutex> l(m_);
                ++esperando_;
                quietos_.notify_all();
                cv_.wait(l, [this] { return !tareas_.empty() || fin_; });
                --esperando_;
                if (tareas_.empty()) return;
                tarea = std::move(tareas_.front());
                tareas_.pop_front();
            }
            tarea();
        }
    }

    std::vector<std::thread> hilos_;
    std::deque<std::function<void()>> tareas_;
    std::mutex m_;
    std::condition_variable cv_, quietos_;
    size_t esperando_ = 0;
    bool fin_ = false;
};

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
    ObrerosQuietos* obreros = nullptr;
    std::mutex m;
    std::condition_variable creados;
    servidor_->new_task_queue = [&] {
        std::lock_guard<std::mutex> l(m);
        obreros = new ObrerosQuietos(8);
        creados.notify_all();
        return obreros;
    };
    hilo_ = std::thread([this] { servidor_->listen_after_bind(); });
    {
        std::unique_lock<std::mutex> l(m);
        creados.wait(l, [&] { return obreros != nullptr; });
    }
    obreros->EsperaQuietos();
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
