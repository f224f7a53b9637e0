// A project service on the loopback server for the ORVAred tests: published
// files by path (under the publication folder), the paths asked for in order,
// and faults per path (a status such as 500, or a body cut short; on the raw
// server, a response cut at any byte).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "comun/prueba.h"
#include "comun/servidor_crudo.h"
#include "comun/servidor_prueba.h"

namespace orva::prueba {

class ServicioOrvared {
public:
    static constexpr int kCorte = -1;   // the body stops half-way and the connection closes

    explicit ServicioOrvared(bool https = false) : sv_(https), https_(https) {
        sv_.Rutas().Get(R"(/publicos/(.*))", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> l(m_);
            const std::string ruta = q.matches[1];
            pedidos_.push_back(ruta);
            auto f = fallas_.find(ruta);
            if (f != fallas_.end() && f->second == kCorte) {
                r.set_content_provider(2048, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
                    sink.write(std::string(1000, 'x').data(), 1000);
                    return false;
                });
            } else if (f != fallas_.end()) {
                r.status = f->second;
                r.set_content("<html>Error del servidor</html>", "text/html");
            } else if (auto a = archivos_.find(ruta); a != archivos_.end()) {
                r.set_content(a->second, "application/octet-stream");
            } else {
                r.status = 404;
                r.set_content("<html>No se encuentra la página</html>", "text/html");
            }
        });
    }

    ServidorPrueba& Servidor() { return sv_; }
    // The host as the settings hold it (with its scheme for HTTPS).
    std::string Anfitrion() const { return https_ ? sv_.Base() : sv_.Anfitrion(); }

    void Publica(const std::string& ruta, const std::string& contenido) {
        std::lock_guard<std::mutex> l(m_);
        archivos_[ruta] = contenido;
    }
    void Falla(const std::string& ruta, int estado) {
        std::lock_guard<std::mutex> l(m_);
        fallas_[ruta] = estado;
    }
    void Repara() {
        std::lock_guard<std::mutex> l(m_);
        fallas_.clear();
    }
    // The paths asked for since the last call.
    std::vector<std::string> Pedidos() {
        std::lock_guard<std::mutex> l(m_);
        std::vector<std::string> r;
        r.swap(pedidos_);
        return r;
    }

private:
    ServidorPrueba sv_;
    bool https_ = false;
    std::mutex m_;
    std::map<std::string, std::string> archivos_;
    std::map<std::string, int> fallas_;
    std::vector<std::string> pedidos_;
};

// The same service on the raw server (comun/servidor_crudo.h), whose fault cuts
// the response of one path after a number of its bytes, inside its status line
// and headers too, or puts other bytes in its place; a path not published is
// answered 404.
class ServicioOrvaredCrudo {
public:
    ServicioOrvaredCrudo() : sv_([this](const std::string& q) { return Responde(q); }) {}

    std::string Anfitrion() const { return sv_.Anfitrion(); }
    void Publica(const std::string& ruta, const std::string& contenido) {
        std::lock_guard<std::mutex> l(m_);
        archivos_[ruta] = contenido;
    }
    // The whole response that `ruta` gets.
    std::string Respuesta(const std::string& ruta) {
        std::lock_guard<std::mutex> l(m_);
        return Entera(ruta);
    }
    // The response of `ruta` stops after `bytes` bytes and the connection closes.
    void Corta(const std::string& ruta, size_t bytes) {
        std::lock_guard<std::mutex> l(m_);
        cortada_ = ruta;
        corte_ = bytes;
    }
    // `ruta` is answered with `bytes` as they are (no HTTP response at all).
    void Sustituye(const std::string& ruta, const std::string& bytes) {
        std::lock_guard<std::mutex> l(m_);
        sustituida_ = ruta;
        bytes_ = bytes;
    }
    void Repara() {
        Corta("", 0);
        Sustituye("", "");
    }
    // The paths asked for since the last call.
    std::vector<std::string> Pedidos() {
        std::vector<std::string> r;
        const std::vector<std::string> todas = sv_.Solicitudes();
        for (size_t i = vistas_; i < todas.size(); ++i) r.push_back(RutaSolicitada(todas[i]).substr(kCarpeta.size()));
        vistas_ = todas.size();
        return r;
    }

private:
    static constexpr std::string_view kCarpeta = "/publicos/";
    std::string Entera(const std::string& ruta) const {
        auto a = archivos_.find(ruta);
        if (a != archivos_.end()) return RespuestaHttp(a->second);
        const std::string pagina = "<html>No se encuentra la página</html>";
        return "HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(pagina.size()) + "\r\n\r\n" + pagina;
    }
    std::string Responde(const std::string& solicitud) {
        std::lock_guard<std::mutex> l(m_);
        const std::string ruta = RutaSolicitada(solicitud).substr(kCarpeta.size());
        if (!sustituida_.empty() && ruta == sustituida_) return bytes_;
        std::string r = Entera(ruta);
        return ruta == cortada_ ? r.substr(0, corte_) : r;
    }

    std::mutex m_;
    std::map<std::string, std::string> archivos_;
    std::string cortada_, sustituida_, bytes_;
    size_t corte_ = 0;
    size_t vistas_ = 0;
    ServidorCrudo sv_;
};

// The fixture project ENCUE's header with the given stamps.
inline std::string CabeceraConSellos(int32_t datos, int32_t estructura) {
    std::string c = LeeTodo(Fixtures() / "proyectos" / "ENCUE" / "ENCUET.QDX");
    auto pon = [&c](size_t posicion, int32_t v) {
        for (int i = 0; i < 4; ++i) c[posicion - 1 + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    pon(181, datos);
    pon(185, estructura);
    return c;
}

// Publishes the fixture project ENCUE as project `codigo` under the folder "p/"
// of the catalogue, with the given stamps; returns its catalogue paths.
template <class Servicio>
std::string PublicaProyecto(Servicio& sv, const std::string& codigo, int32_t datos = 7,
                                   int32_t estructura = 9) {
    const fs::path f = Fixtures() / "proyectos" / "ENCUE";
    sv.Publica("p/" + codigo + "T.QDX.TXT", CabeceraConSellos(datos, estructura));
    sv.Publica("p/" + codigo + "R.QDX.TXT", LeeTodo(f / "ENCUER.QDX"));
    sv.Publica("p/" + codigo + "D.QDX.TXT", LeeTodo(f / "ENCUED.QDX"));
    return "p/" + codigo + "T.QDX p/" + codigo + "R.QDX p/" + codigo + "D.QDX";
}

} // namespace orva::prueba
