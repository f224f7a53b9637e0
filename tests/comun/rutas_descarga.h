// The routes the download tests ask the loopback server for.
#pragma once

#include <string>

#include "comun/servidor_prueba.h"

namespace orva::prueba {

// n bytes of a known pattern.
inline std::string Cuerpo(size_t n) {
    std::string c(n, '\0');
    for (size_t i = 0; i < n; ++i) c[i] = static_cast<char>('a' + i % 26);
    return c;
}

// /b<n>: a body of n bytes; /no: 404 with the server's page; /corte: 1024 bytes
// of a declared 2048, then the connection closes; /lento: 1024 bytes, then
// nothing until the server is released; /eco: the KT- request headers;
// /redirige: a redirection to /b10.
inline void PonRutas(ServidorPrueba& sv) {
    auto& r = sv.Rutas();
    r.Get(R"(/b(\d+))", [](const httplib::Request& q, httplib::Response& res) {
        res.set_content(Cuerpo(std::stoul(q.matches[1])), "application/octet-stream");
    });
    r.Get("/no", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("<html>No se encuentra la página</html>", "text/html");
    });
    r.Get("/corte", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(2048, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write(Cuerpo(1024).data(), 1024);
            return false;
        });
    });
    r.Get("/lento", [&sv](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(4096, "application/octet-stream", [&sv](size_t, size_t, httplib::DataSink& sink) {
            sink.write(Cuerpo(1024).data(), 1024);
            sv.EsperaLiberacion();
            return false;
        });
    });
    r.Get("/eco", [](const httplib::Request& q, httplib::Response& res) {
        res.set_content("KT-AGENT=" + q.get_header_value("KT-AGENT") + ";KT-TRAXX=" + q.get_header_value("KT-TRAXX"),
                        "text/plain");
    });
    r.Get("/redirige", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/b10"); });
}

} // namespace orva::prueba
