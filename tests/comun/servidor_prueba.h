// A web server on a loopback address for the download tests (cpp-httplib),
// plain HTTP or HTTPS with a self-signed certificate made once per test
// program. 127.0.0.2 serves as "another host" of the redirect tests.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace orva::prueba {

class ServidorPrueba {
public:
    explicit ServidorPrueba(bool https = false, std::string direccion = "127.0.0.1");
    ~ServidorPrueba();
    ServidorPrueba(const ServidorPrueba&) = delete;
    ServidorPrueba& operator=(const ServidorPrueba&) = delete;

    // Add routes before the first request.
    httplib::Server& Rutas() { return *servidor_; }
    // "http://<address>:<port>" or "https://...".
    std::string Base() const;
    // "<address>:<port>", a host as the settings hold it.
    std::string Anfitrion() const;

    // Blocks a handler until Libera is called (or the server ends): a response
    // that stays open, for the cancel tests.
    void EsperaLiberacion();
    void Libera();

    // The certificate the HTTPS server presents (also its own authority), for
    // 127.0.0.1 and 127.0.0.2.
    static std::filesystem::path Certificado();

private:
    bool https_;
    std::string direccion_;
    std::unique_ptr<httplib::Server> servidor_;
    int puerto_ = 0;
    std::thread hilo_;
    std::mutex m_;
    std::condition_variable cv_;
    bool liberado_ = false;
};

// A port of 127.0.0.1 where nothing listens.
int PuertoCerrado();

} // namespace orva::prueba
