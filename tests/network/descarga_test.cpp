// Downloads from a loopback server over HTTP and HTTPS: bodies of 0, 1024 and
// 1025 bytes, an error status, a cut connection and a cancel, each with the
// right outcome, and the old file intact whenever the download fails;
// redirects to other hosts and from HTTPS to HTTP; failures explained in Spanish.
#include <gtest/gtest.h>

#include <mutex>

#include "comun/prueba.h"
#include "network/descarga.h"
#include "comun/rutas_descarga.h"
#include "comun/servidor_crudo.h"
#include "platform/rutas.h"

using namespace orva;
using namespace orva::prueba;

namespace {

const std::string kViejo = "contenido anterior, más largo que algunos de los nuevos";

class DescargaTest : public ::testing::TestWithParam<bool> {
protected:
    CarpetaPrueba carpeta;
    InteraccionGuion ui;
    ServidorPrueba sv{GetParam()};
    fs::path destino = carpeta.Ruta() / RutaDeTexto("Encuestas Año 2024") / "archivo.txt";
    std::vector<int> estados;
    std::vector<uint64_t> bloques;

    DescargaTest() {
        PonRutas(sv);
        EscribeArchivo(destino, kViejo);
    }
    ResultadoDescarga Baja(const std::string& ruta, std::vector<std::string> encabezados = {}) {
        PeticionDescarga p{sv.Base() + ruta, destino, std::move(encabezados), "", ServidorPrueba::Certificado()};
        AvisosDescarga a;
        a.estado = [this](int e) { estados.push_back(e); };
        a.bloque = [this](uint64_t n) { bloques.push_back(n); };
        return Descarga(ui, p, a);
    }
    // Nothing but the target file is left in its folder.
    void SoloElDestino() {
        std::vector<fs::path> hay;
        for (auto& e : fs::directory_iterator(destino.parent_path())) hay.push_back(e.path());
        EXPECT_EQ(hay, std::vector<fs::path>{destino});
    }
};

TEST_P(DescargaTest, CuerposCompletosReemplazanElArchivo) {
    struct Caso {
        size_t bytes;
        std::vector<uint64_t> bloques;
    };
    for (const Caso& c : {Caso{0, {}}, Caso{1024, {1}}, Caso{1025, {1, 2}}}) {
        SCOPED_TRACE(c.bytes);
        bloques.clear();
        estados.clear();
        EscribeArchivo(destino, kViejo);
        ResultadoDescarga r = Baja("/b" + std::to_string(c.bytes));
        EXPECT_TRUE(r.Completa()) << r.error;
        EXPECT_EQ(r.codigoHttp, 200);
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(LeeTodo(destino), Cuerpo(c.bytes));
        EXPECT_EQ(bloques, c.bloques);
        ASSERT_FALSE(estados.empty());
        EXPECT_EQ(estados.front(), BuscandoServidor);
        EXPECT_EQ(estados.back(), TransferenciaCompleta);
        EXPECT_TRUE(std::is_sorted(estados.begin(), estados.end()));
        SoloElDestino();
    }
}

TEST_P(DescargaTest, LosFallosDejanElArchivoAnterior) {
    struct Caso {
        const char* ruta;
        long codigo;
        const char* causa;
    };
    for (const Caso& c : {Caso{"/no", 404, "código 404"}, Caso{"/corte", 200, "se cortó"}}) {
        SCOPED_TRACE(c.ruta);
        estados.clear();
        ResultadoDescarga r = Baja(c.ruta);
        EXPECT_EQ(r.fin, FinDescarga::Fallida);
        EXPECT_EQ(r.codigoHttp, c.codigo);
        EXPECT_NE(r.error.find(c.causa), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("No se pudo descargar " + sv.Base() + c.ruta), std::string::npos) << r.error;
        EXPECT_EQ(estados.back(), ErrorTransferencia);
        EXPECT_EQ(LeeTodo(destino), kViejo);
        SoloElDestino();
    }
}

TEST_P(DescargaTest, CancelarDejaElArchivoAnterior) {
    ResultadoDescarga r;
    {
        PeticionDescarga p{sv.Base() + "/lento", destino, {}, "", ServidorPrueba::Certificado()};
        AvisosDescarga a;
        // The user presses Cancelar once the first chunk has arrived.
        a.bloque = [this](uint64_t n) {
            bloques.push_back(n);
            ui.pedirParada = true;
        };
        r = Descarga(ui, p, a);
    }
    EXPECT_EQ(r.fin, FinDescarga::Cancelada);
    EXPECT_EQ(bloques, std::vector<uint64_t>{1});
    EXPECT_EQ(r.bytes, 1024u);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(LeeTodo(destino), kViejo);
    SoloElDestino();
}

TEST_P(DescargaTest, EnviaLosEncabezadosYSigueRedirecciones) {
    ResultadoDescarga r = Baja("/eco", {"KT-AGENT: ORVA12345678901", "KT-TRAXX: CD34"});
    ASSERT_TRUE(r.Completa()) << r.error;
    EXPECT_EQ(LeeTodo(destino), "KT-AGENT=ORVA12345678901;KT-TRAXX=CD34");
    r = Baja("/redirige");
    ASSERT_TRUE(r.Completa()) << r.error;
    EXPECT_EQ(LeeTodo(destino), Cuerpo(10));
}

INSTANTIATE_TEST_SUITE_P(HttpYHttps, DescargaTest, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Https" : "Http"; });

class DescargaSinServidor : public ConSesion {
protected:
    fs::path destino = carpeta.Ruta() / "archivo.txt";
    ResultadoDescarga Baja(PeticionDescarga p) {
        p.archivo = destino;
        return Descarga(ui, p);
    }
};

// A certificate the download cannot trust is explained in Spanish; libcurl's
// own text only follows, marked, for support.
TEST_F(DescargaSinServidor, UnCertificadoSinConfianzaSeExplicaEnCastellano) {
    ServidorPrueba sv(true);
    PonRutas(sv);
    struct Caso {
        std::string url;
        fs::path certificados;
        const char* explicacion;
        const char* biblioteca;
    };
    const std::string puerto = sv.Anfitrion().substr(sv.Anfitrion().find(':'));
    for (const Caso& c : {Caso{sv.Base() + "/b10", {}, "firmado por el mismo servidor", "self-signed certificate"},
                          Caso{"https://localhost" + puerto + "/b10", ServidorPrueba::Certificado(),
                               "es de otro nombre de servidor", "localhost"}}) {
        SCOPED_TRACE(c.url);
        EscribeArchivo(destino, kViejo);
        ResultadoDescarga r = Baja(PeticionDescarga{c.url, {}, {}, "", c.certificados});
        EXPECT_EQ(r.fin, FinDescarga::Fallida);
        EXPECT_EQ(LeeTodo(destino), kViejo);
        const size_t marca = r.error.find(" [detalle técnico: ");
        ASSERT_NE(marca, std::string::npos) << r.error;
        const std::string explicacion = r.error.substr(0, marca);
        EXPECT_NE(explicacion.find(c.explicacion), std::string::npos) << r.error;
        for (const char* ingles : {"SSL", "certificate", "host name"})
            EXPECT_EQ(explicacion.find(ingles), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.biblioteca, marca), std::string::npos) << r.error;
    }
}

// What a server was asked: each request's path and private headers.
struct Registro {
    std::mutex m;
    std::vector<std::string> pedidos;
    // The requests for `ruta` since the last call (the others are dropped).
    std::vector<std::string> Toma(const std::string& ruta) {
        std::lock_guard<std::mutex> l(m);
        std::vector<std::string> r;
        for (const std::string& p : pedidos)
            if (p.starts_with(ruta + " ")) r.push_back(p);
        pedidos.clear();
        return r;
    }
};

// A 302 to `a` with an HTML body, as web servers answer.
void Redirige(httplib::Response& res, const std::string& a) {
    res.set_redirect(a);
    res.set_content("<html><head><title>302 Found</title></head><body><h1>Found</h1><p>The document has moved "
                    "<a href=\"" + a + "\">here</a>.</p>" + std::string(3000, ' ') + "</body></html>",
                    "text/html; charset=iso-8859-1");
}

void Registra(ServidorPrueba& sv, Registro& r) {
    sv.Rutas().set_pre_routing_handler([&r](const httplib::Request& q, httplib::Response&) {
        std::lock_guard<std::mutex> l(r.m);
        r.pedidos.push_back(q.path + " AGENT=" + q.get_header_value("KT-AGENT") + " TRAXX=" + q.get_header_value("KT-TRAXX"));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // /va?d=<address>: a redirection there, with the page that common servers send along.
    sv.Rutas().Get("/va", [](const httplib::Request& q, httplib::Response& res) { Redirige(res, q.get_param_value("d")); });
}

TEST_F(DescargaSinServidor, LasRedireccionesNoBajanLaSeguridadNiLlevanLosEncabezadosAOtroServidor) {
    ServidorPrueba seguro(true), plano, otroSeguro(true, "127.0.0.2"), otroPlano(false, "127.0.0.2");
    Registro rSeguro, rPlano, rOtroSeguro, rOtroPlano;
    Registra(seguro, rSeguro);
    Registra(plano, rPlano);
    Registra(otroSeguro, rOtroSeguro);
    Registra(otroPlano, rOtroPlano);
    for (ServidorPrueba* sv : {&seguro, &plano, &otroSeguro, &otroPlano}) PonRutas(*sv);
    const std::vector<std::string> clave = {"KT-AGENT: CLAVE1234567890", "KT-TRAXX: CD34"};
    const std::string conClave = "/eco AGENT=CLAVE1234567890 TRAXX=CD34", sinClave = "/eco AGENT= TRAXX=";
    struct Caso {
        const char* que;
        ServidorPrueba* origen;
        ServidorPrueba* destino;
        Registro* registro;
        bool sigue;
        bool completa;
        std::vector<std::string> pedidosDestino;
    };
    const Caso casos[] = {
        {"https a http de otro host", &seguro, &otroPlano, &rOtroPlano, true, false, {}},
        {"https a http del mismo host", &seguro, &plano, &rPlano, true, false, {}},
        {"https a https de otro host", &seguro, &otroSeguro, &rOtroSeguro, true, true, {sinClave}},
        {"http a http de otro host", &plano, &otroPlano, &rOtroPlano, true, true, {sinClave}},
        {"https al mismo servidor", &seguro, &seguro, &rSeguro, true, true, {conClave}},
        {"sin seguir redirecciones", &seguro, &seguro, &rSeguro, false, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EscribeArchivo(destino, kViejo);
        const std::string url = c.origen->Base() + "/va?d=" + c.destino->Base() + "/eco";
        PeticionDescarga p{url, destino, clave, "", ServidorPrueba::Certificado(), c.sigue};
        const ResultadoDescarga r = Descarga(ui, p);
        EXPECT_EQ(c.registro->Toma("/eco"), c.pedidosDestino);
        for (Registro* o : {&rSeguro, &rPlano, &rOtroSeguro, &rOtroPlano}) o->Toma("");
        EXPECT_EQ(r.Completa(), c.completa) << r.error;
        if (c.completa) {
            EXPECT_EQ(LeeTodo(destino), c.pedidosDestino[0] == conClave ? "KT-AGENT=CLAVE1234567890;KT-TRAXX=CD34"
                                                                         : "KT-AGENT=;KT-TRAXX=");
            continue;
        }
        EXPECT_EQ(r.codigoHttp, 302);
        EXPECT_EQ(LeeTodo(destino), kViejo);
        EXPECT_EQ(r.error.find("CLAVE"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.sigue ? "sin cifrar" : "302"), std::string::npos) << r.error;
    }
}

// Each redirect carries a page; five are followed, the sixth is refused.
TEST_F(DescargaSinServidor, CincoRedireccionesConCuerpoSeSiguenYLaSextaNo) {
    ServidorPrueba sv;
    PonRutas(sv);
    // /salta/<n>: a redirection to /salta/<n - 1>, and /salta/0 to /b10.
    sv.Rutas().Get(R"(/salta/(\d+))", [](const httplib::Request& q, httplib::Response& res) {
        const int n = std::stoi(q.matches[1]);
        Redirige(res, n == 0 ? "/b10" : "/salta/" + std::to_string(n - 1));
    });
    for (const int saltos : {1, 5, 6}) {
        SCOPED_TRACE(saltos);
        EscribeArchivo(destino, kViejo);
        // /salta/<n> makes n + 1 redirects.
        const ResultadoDescarga r = Baja(PeticionDescarga{sv.Base() + "/salta/" + std::to_string(saltos - 1), {}, {}, "", {}});
        if (saltos <= 5) {
            ASSERT_TRUE(r.Completa()) << r.error;
            EXPECT_EQ(r.codigoHttp, 200);
            EXPECT_EQ(r.bytes, 10u);
            EXPECT_EQ(LeeTodo(destino), Cuerpo(10));
        } else {
            EXPECT_EQ(r.fin, FinDescarga::Fallida);
            EXPECT_NE(r.error.find("demasiadas veces"), std::string::npos) << r.error;
            EXPECT_EQ(LeeTodo(destino), kViejo);
        }
    }
}

// A redirect that names no address cannot be followed: the message says so,
// not that redirects are not followed.
TEST_F(DescargaSinServidor, UnaRedireccionSinDireccionLoDice) {
    ServidorPrueba sv;
    PonRutas(sv);
    sv.Rutas().Get("/sin", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_content("<html><body>Found</body></html>", "text/html");
    });
    EscribeArchivo(destino, kViejo);
    const ResultadoDescarga r = Baja(PeticionDescarga{sv.Base() + "/sin", {}, {}, "", {}});
    EXPECT_EQ(r.fin, FinDescarga::Fallida);
    EXPECT_EQ(r.codigoHttp, 302);
    EXPECT_NE(r.error.find("302 (una redirección que no dice a qué dirección)"), std::string::npos) << r.error;
    EXPECT_EQ(LeeTodo(destino), kViejo);
}

TEST_F(DescargaSinServidor, ConexionRechazadaYProxyInalcanzable) {
    const std::string cerrado = "127.0.0.1:" + std::to_string(PuertoCerrado());
    ServidorPrueba sv;
    PonRutas(sv);
    for (const PeticionDescarga& p : {PeticionDescarga{cerrado + "/b10", {}, {}, "", {}},
                                      PeticionDescarga{sv.Base() + "/b10", {}, {}, cerrado, {}}}) {
        SCOPED_TRACE(p.url);
        ResultadoDescarga r = Baja(p);
        EXPECT_EQ(r.fin, FinDescarga::Fallida);
        EXPECT_EQ(r.codigoHttp, 0);
        EXPECT_NE(r.error.find("no se pudo conectar"), std::string::npos) << r.error;
        EXPECT_FALSE(fs::exists(destino));
    }
}

// A response that stops at any of its bytes, inside its status line, its
// headers or its body (as long as its Content-Length says, or in chunks):
// only the whole response replaces the file; a shorter one fails, says that
// it was cut, and leaves the old file and nothing beside it.
TEST_F(DescargaSinServidor, UnaRespuestaCortadaEnCualquierByteDejaElArchivoAnterior) {
    std::mutex m;
    std::string enviada;
    ServidorCrudo sv([&](const std::string&) {
        std::lock_guard<std::mutex> l(m);
        return enviada;
    });
    const std::string cuerpo = Cuerpo(150);
    for (bool fragmentado : {false, true}) {
        const std::string entera = RespuestaHttp(cuerpo, fragmentado, 64);
        const size_t cabeceras = entera.find("\r\n\r\n") + 4;
        for (size_t c = 0; c <= entera.size(); ++c) {
            SCOPED_TRACE((fragmentado ? "en trozos, " : "") + std::to_string(c) + " bytes: " +
                         entera.substr(c > 30 ? c - 30 : 0, std::min<size_t>(c, 30)));
            {
                std::lock_guard<std::mutex> l(m);
                enviada = entera.substr(0, c);
            }
            EscribeArchivo(destino, kViejo);
            const ResultadoDescarga r = Baja(PeticionDescarga{sv.Base() + "/x", {}, {}, "", {}});
            std::vector<fs::path> hay;
            for (auto& e : fs::directory_iterator(carpeta.Ruta())) hay.push_back(e.path());
            EXPECT_EQ(hay, std::vector<fs::path>{destino});
            // A body in chunks is whole once its zero chunk came; what follows it may be lost.
            if (r.Completa() && c >= (fragmentado ? entera.rfind("0\r\n") + 3 : entera.size())) {
                EXPECT_EQ(LeeTodo(destino), cuerpo);
                continue;
            }
            EXPECT_LT(c, entera.size()) << r.error;
            EXPECT_EQ(r.fin, FinDescarga::Fallida);
            EXPECT_EQ(r.falla, FallaDescarga::Conexion);
            EXPECT_NE(r.causa.find("cortó"), std::string::npos) << r.error;
            // The status of a response whose headers did not all come is not told.
            if (c < cabeceras) EXPECT_EQ(r.codigoHttp, 0);
            EXPECT_EQ(LeeTodo(destino), kViejo);
        }
    }
}

// Responses that end where they should not or cannot be read: each fails
// with its own cause, and only a server that answered whole is said to have
// answered with its status.
TEST_F(DescargaSinServidor, CadaRespuestaIncompletaDiceSuCausa) {
    struct Caso {
        const char* respuesta;
        FallaDescarga falla;
        long codigo;
        const char* causa;
    };
    const Caso casos[] = {
        {"HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n", FallaDescarga::Conexion, 0, "encabezado entero"},
        {"HTTP/1.1 302 Found\r\nLocation: /otra\r\n", FallaDescarga::Conexion, 0, "encabezado entero"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n", FallaDescarga::Conexion, 200,
         "mal formada"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", FallaDescarga::Conexion, 200, "(3 de 10 bytes)"},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 50\r\n\r\n<html>", FallaDescarga::Servidor, 404, "código 404"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        ServidorCrudo sv(c.respuesta);
        EscribeArchivo(destino, kViejo);
        const ResultadoDescarga r = Baja(PeticionDescarga{sv.Base() + "/x", {}, {}, "", {}});
        EXPECT_EQ(r.fin, FinDescarga::Fallida);
        EXPECT_EQ(r.falla, c.falla);
        EXPECT_EQ(r.codigoHttp, c.codigo);
        EXPECT_NE(r.causa.find(c.causa), std::string::npos) << r.causa;
        EXPECT_EQ(r.error, "No se pudo descargar " + sv.Base() + "/x: " + r.causa);
        EXPECT_EQ(sv.Solicitudes().size(), 1u);   // a redirect cut short is not followed
        EXPECT_EQ(LeeTodo(destino), kViejo);
    }
}

// A server that is not a web server (an SSH daemon's banner, binary bytes, a
// page sent without a status line) is told as such, not as a bad address; an
// address of another scheme is still one.
TEST_F(DescargaSinServidor, UnaRespuestaQueNoEsHttpLoDice) {
    const std::string kNoHttp = "la respuesta del servidor no es una respuesta HTTP válida";
    std::vector<std::string> respuestas = RespuestasNoHttp();
    respuestas.push_back("HTTP/2.5 200 OK\r\nContent-Length: 3\r\n\r\nabc");
    for (const std::string& respuesta : respuestas) {
        SCOPED_TRACE(respuesta);
        ServidorCrudo sv(respuesta);
        EscribeArchivo(destino, kViejo);
        const ResultadoDescarga r = Baja(PeticionDescarga{sv.Base() + "/x", {}, {}, "", {}});
        EXPECT_EQ(r.fin, FinDescarga::Fallida);
        EXPECT_EQ(r.falla, FallaDescarga::Conexion);
        EXPECT_EQ(r.codigoHttp, 0);
        EXPECT_TRUE(r.causa.starts_with(kNoHttp)) << r.causa;
        EXPECT_EQ(r.error, "No se pudo descargar " + sv.Base() + "/x: " + r.causa);
        EXPECT_EQ(LeeTodo(destino), kViejo);
        std::vector<fs::path> hay;
        for (auto& e : fs::directory_iterator(carpeta.Ruta())) hay.push_back(e.path());
        EXPECT_EQ(hay, std::vector<fs::path>{destino});
    }
    for (const char* direccion : {"ftp://127.0.0.1:1/x", "gopher://127.0.0.1:1/x", "http://[::1/x"}) {
        SCOPED_TRACE(direccion);
        const ResultadoDescarga r = Baja(PeticionDescarga{direccion, {}, {}, "", {}});
        EXPECT_EQ(r.fin, FinDescarga::Fallida);
        EXPECT_TRUE(r.causa.starts_with("la dirección no es válida")) << r.causa;
        EXPECT_EQ(LeeTodo(destino), kViejo);
    }
}

TEST_F(DescargaSinServidor, CarpetaInexistenteFallaSinConectar) {
    PeticionDescarga p{"127.0.0.1:1/b10", carpeta.Ruta() / "no" / "archivo.txt", {}, "", {}};
    ResultadoDescarga r = Descarga(ui, p);
    EXPECT_EQ(r.fin, FinDescarga::Fallida);
    EXPECT_NE(r.error.find("No se pudo grabar"), std::string::npos) << r.error;
    EXPECT_EQ(ui.cesiones, 0);
}

} // namespace
