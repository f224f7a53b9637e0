// PROYECTO > Actualizar Datos de ORVAweb over a copy of the fixture project
// ENCUE (30 columns, three cases) against loopback servers: the BASE statement,
// the request lines as they reach the server, a checked response loaded in
// place of the cases, and every failure (bad response, server error, refused
// connection, declined confirmation, refused import) leaving the cases and
// their export mark as they were.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "comun/falla_cada_llamada.h"
#include "comun/prueba.h"
#include "comun/servidor_prueba.h"
#include "network/actualiza_datos_web.h"
#include "platform/rutas.h"
#include "project/parametros.h"
#include "records/registros.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;
using prueba::ServidorPrueba;

// A whole number right-aligned in a field of 20, as the TRAILER carries it.
std::string Campo20(long long v) {
    std::string t = std::to_string(v);
    return std::string(20 - t.size(), ' ') + t;
}

// A response of the data servers: HEADER, the data lines, a TRAILER with the
// right counts and sums (`cambiaImpar` spoils the odd sum), TIEMPOS.
std::string Respuesta(int largo, const std::vector<std::string>& lineas, bool conCola = true, long long cambiaImpar = 0,
                      const std::string& fin = "TIEMPOS 00:00:01\r\n") {
    const std::string l = std::to_string(largo);
    std::string r = "HEADER" + std::string(10 - l.size(), ' ') + l + "\r\n";
    long long impares = cambiaImpar, pares = 0;
    for (const std::string& d : lineas) {
        r += d + "\r\n";
        for (size_t i = 0; i < d.size(); ++i) (i % 2 == 0 ? impares : pares) += static_cast<unsigned char>(d[i]);
    }
    if (!conCola) return r;
    const auto n = static_cast<long long>(lineas.size());
    return r + "TRAILER" + Campo20(n) + Campo20(n * largo) + Campo20(impares) + Campo20(pares) + "\r\n" + fin;
}

class ActualizaDatosWebTest : public prueba::ConSesion {
protected:
    ServidorPrueba sv;
    std::string cuerpo;
    int estado = 200;
    std::string redirige;   // an address to send the request to instead
    fs::path p;

    void SetUp() override {
        ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        p = s.Proyecto.CarpetaProyecto;
        Sirve(sv);
        Fija("Orvawin_ServidorPrincipal", sv.Anfitrion());
        s.Ventana.Cajas[2].Text = "XN 1\r\nBASE ab12, cd34, 1\r\n";
        s.Datos.DatosSinExportar = 1;
        ui.mensajes.clear();
    }
    void Sirve(ServidorPrueba& servidor) {
        servidor.Rutas().Get("/orvaweb01/default.asp", [this](const httplib::Request&, httplib::Response& res) {
            if (!redirige.empty()) return res.set_redirect(redirige);
            res.status = estado;
            res.set_content(cuerpo, "text/plain");
        });
    }
    void Fija(const std::string& clave, const std::string& valor) { ASSERT_EQ(GrabaParametro(s, clave, valor), ""); }
    std::string Datos() { return LeeTodo(p / "ENCUED.QDX"); }
    std::string Registro(const std::string& columnas) {
        return "    " + columnas + std::string(static_cast<size_t>(NumColumnasEntero(s)) - columnas.size(), ' ');
    }
    // The temporary files of the download left in the temporary folder.
    int Temporales() {
        int n = 0;
        for (const auto& e : fs::directory_iterator(s.Proyecto.Carpetas.CarpetaTemporal))
            n += e.path().filename().string().starts_with("orvaweb");
        return n;
    }
    std::vector<std::string> Textos() {
        std::vector<std::string> t;
        for (const MensajeMostrado& m : ui.mensajes) t.push_back(m.texto);
        return t;
    }
};

// Names what the user can reach: the proxy commands are not in any menu shown.
const char* const kNoArranca = "NO SE PUEDE ABRIR EL CONTROLADOR DE INTERNET\r\n"
                               "REVISE LA CARPETA TEMPORAL (TMPDIR) Y EL PROXY DEL SISTEMA (https_proxy, http_proxy)";

const char* const kConfirmacion =
    "LA  DESCARGA FUE EXITOSA.\nLOS DATOS ACTUALES SERÁN REEMPLAZADOS POR LOS DATOS BAJADOS DE INTERNET";

TEST_F(ActualizaDatosWebTest, ElComandoBaseEligeServidorEIdentificadores) {
    Fija("Orvawin_ServidorPrincipal", "principal.ejemplo");
    Fija("Orvawin_ServidorAlternativo", "http://alterno.ejemplo/");
    Fija("Orvawin_ServidorSeguro", "seguro.ejemplo:8443");
    struct Caso {
        const char* inicio;
        const char* mensaje;
        const char* redic = "";
        const char* traxx = "";
        const char* url = "";
    };
    const Caso casos[] = {
        {"BASE ab12, cd34, 1", "", "AB12", "CD34", "http://principal.ejemplo/orvaweb01/default.asp"},
        {"base x,y,1\r\nXN 1;  Base  uno , dos , 3 \r\n", "", "UNO", "DOS", "https://seguro.ejemplo:8443/orvaweb01/default.asp"},
        {"BASE a,b, 2", "", "A", "B", "http://alterno.ejemplo/orvaweb01/default.asp"},
        {"BASE a,b", "El comando BASE tiene que tener 3 parámetros"},
        {"BASE a,b,1,2", "El comando BASE tiene que tener 3 parámetros"},
        {"BASE a,b,X", "El tercer parámetro de BASE tiene que ser 1, 2 ó 3"},
        {"BASE a,b,4", "El tercer parámetro de BASE tiene que ser 1, 2 ó 3"},
        {"XN 1\r\nBASES a,b,1", "Este proyecto no tiene datos en ORVAweb"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio);
        ui.mensajes.clear();
        s.Red.UrlDatosWeb.clear();
        s.Ventana.Cajas[2].Text = c.inicio;
        const bool leido = LeeBaseDatosWeb(s);
        EXPECT_EQ(leido, *c.mensaje == '\0');
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        if (!leido) {
            // The command stops there, before any download.
            ui.mensajes.clear();
            ActualizaDatosWeb(s);
            EXPECT_EQ(Textos(), std::vector<std::string>{c.mensaje});
            continue;
        }
        EXPECT_EQ(s.Red.RedicDatosWeb, c.redic);
        EXPECT_EQ(s.Red.TraxxDatosWeb, c.traxx);
        EXPECT_EQ(s.Red.UrlDatosWeb, c.url);
    }
}

// A server that keeps the request exactly as it came and answers `cuerpo`,
// on a loopback address (127.0.0.2 stands for another host).
class ServidorCrudo {
public:
    explicit ServidorCrudo(std::string cuerpo, const char* direccion = "127.0.0.1")
        : cuerpo_(std::move(cuerpo)), direccion_(direccion) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, direccion, &a.sin_addr);
        socklen_t largo = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
            return;
        puerto_ = ntohs(a.sin_port);
        hilo_ = std::thread([this] { Atiende(); });
    }
    ~ServidorCrudo() {
        ::shutdown(fd_, SHUT_RDWR);
        if (hilo_.joinable()) hilo_.join();
        ::close(fd_);
    }
    std::string Anfitrion() const { return direccion_ + ":" + std::to_string(puerto_); }
    std::string solicitud;

private:
    void Atiende() {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char b[4096];
        while (solicitud.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, b, sizeof b, 0);
            if (n <= 0) break;
            solicitud.append(b, static_cast<size_t>(n));
        }
        const std::string r = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(cuerpo_.size()) +
                              "\r\nConnection: close\r\n\r\n" + cuerpo_;
        (void)!::send(c, r.data(), r.size(), MSG_NOSIGNAL);
        ::close(c);
    }
    std::string cuerpo_;
    std::string direccion_;
    int fd_ = -1;
    int puerto_ = 0;
    std::thread hilo_;
};

TEST_F(ActualizaDatosWebTest, LasLineasDeLaSolicitudLleganEnSuOrden) {
    ServidorCrudo crudo(Respuesta(10, {"000001ABCD"}));
    Fija("Orvawin_ServidorPrincipal", crudo.Anfitrion());
    ui.respuestas = {Respuesta::Cancelar};
    ActualizaDatosWeb(s);
    const std::string& q = crudo.solicitud;
    EXPECT_TRUE(q.starts_with("GET /orvaweb01/default.asp HTTP/1.1\r\n")) << q;
    EXPECT_NE(q.find("\r\nKT-AGENT: OW7K2Q9RVA5T3XZ\r\nKT-TRAXX: CD34\r\nKT-REDIC: AB12\r\n"), std::string::npos) << q;
    // The client key is never shown.
    for (const std::string& t : Textos()) EXPECT_EQ(t.find("OW7K2Q9RVA5T3XZ"), std::string::npos) << t;
    for (const std::string& t : ui.paneles) EXPECT_EQ(t.find("OW7K2Q9RVA5T3XZ"), std::string::npos) << t;
}

TEST_F(ActualizaDatosWebTest, UnaRespuestaVerificadaReemplazaLosCasos) {
    // Only the lines the TRAILER proved become cases: nothing after TIEMPOS
    // (here one line of the HEADER's length and one longer), nor the framing lines.
    cuerpo = Respuesta(10, {"000001ABCD", "000002EFGH"}, true, 0,
                       "TIEMPOS 00:00:01\r\n000003IJKL\r\n000004" + std::string(30, 'x') + "\r\n");
    ActualizaDatosWeb(s);
    EXPECT_EQ(s.Red.ResultadoDatosWeb, 0);
    EXPECT_EQ(s.Red.ArchivoDatosWeb.parent_path(), s.Proyecto.Carpetas.CarpetaTrabajo);
    EXPECT_TRUE(s.Red.ArchivoDatosWeb.filename().string().starts_with(" "));
    EXPECT_EQ(LeeTodo(s.Red.ArchivoDatosWeb), "000001ABCD\r\n000002EFGH\r\n");
    EXPECT_EQ(Textos(), std::vector<std::string>{kConfirmacion});
    EXPECT_EQ(s.Proyecto.NumCasos, 2);
    EXPECT_EQ(Datos(), Registro("000001ABCD") + Registro("000002EFGH"));
    EXPECT_EQ(s.Datos.DatosSinExportar, 0);
    EXPECT_EQ(Temporales(), 0);
}

// Each system call of the replacement of the cases by the downloaded ones failing
// in turn (comun/falla_cada_llamada.h).
TEST_F(ActualizaDatosWebTest, CadaLlamadaQueFallaDejaLosCasosViejosOLosNuevosYLoDice) {
    cuerpo = Respuesta(10, {"000001ABCD", "000002EFGH"});
    const prueba::CambioBajoFallas c = prueba::ReemplazoDeCasosDeEncue(s, carpeta.Ruta(), nullptr, [&] {
        s.Ventana.Cajas[2].Text = "XN 1\r\nBASE ab12, cd34, 1\r\n";
        ActualizaDatosWeb(s);
    });
    prueba::FallaCadaLlamada(s, ui, c);
}

TEST_F(ActualizaDatosWebTest, LasFallasDejanLosCasosComoEstaban) {
    const std::string antes = Datos();
    const std::string bien = Respuesta(10, {"000001ABCD", "000002EFGH"});
    struct Caso {
        const char* que;
        std::string cuerpo;
        int estado;
        int32_t resultado;
        std::string mensaje;
        bool guardado;   // the failed response is kept in ArchivoDatosWeb
    };
    const std::string archivo = "ERROR EN EL ARCHIVO BAJADO DE INTERNET\r\nCODIGO DE ERROR ";
    const std::string conexion = "ERROR EN LA CONEXION CON INTERNET\r\nDESCARGA CANCELADA";
    const Caso casos[] = {
        {"sin TRAILER", Respuesta(10, {"000001ABCD"}, false), 200, 400, archivo + "400\r\nDESCARGA CANCELADA", true},
        {"suma impar", Respuesta(10, {"000001ABCD"}, true, 1), 200, 600, archivo + "600\r\nDESCARGA CANCELADA", true},
        {"línea corta", Respuesta(10, {"000001ABC"}), 200, 200, archivo + "200\r\nDESCARGA CANCELADA", true},
        {"página HTML", "<html><body>Error</body></html>\r\n", 200, 50, "ERROR EN EL SERVIDOR\r\nDESCARGA CANCELADA",
         true},
        {"vacía", "", 200, 100, archivo + "100\r\nDESCARGA CANCELADA", true},
        {"estado 500", bien, 500, 10500, "ERROR EN EL SERVIDOR\r\nRESPONDIÓ CON EL CODIGO HTTP 500\r\nDESCARGA CANCELADA",
         false},
        {"estado 404", bien, 404, 10404, "ERROR EN EL SERVIDOR\r\nRESPONDIÓ CON EL CODIGO HTTP 404\r\nDESCARGA CANCELADA",
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ui.mensajes.clear();
        cuerpo = c.cuerpo;
        estado = c.estado;
        ActualizaDatosWeb(s);
        EXPECT_EQ(s.Red.ResultadoDatosWeb, c.resultado);
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.mensajes[0].texto, c.mensaje);
        EXPECT_EQ(ui.mensajes[0].titulo, kTituloDatosWeb);
        EXPECT_EQ(Datos(), antes);
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
        EXPECT_EQ(s.Datos.DatosSinExportar, 1);
        if (c.guardado) EXPECT_EQ(LeeTodo(s.Red.ArchivoDatosWeb), c.cuerpo);
        else EXPECT_FALSE(fs::exists(s.Red.ArchivoDatosWeb));
    }

    // No server: a connection error without a response code ends the download too.
    ui.mensajes.clear();
    Fija("Orvawin_ServidorPrincipal", "127.0.0.1:" + std::to_string(prueba::PuertoCerrado()));
    ActualizaDatosWeb(s);
    EXPECT_EQ(s.Red.ResultadoDatosWeb, 10000);
    EXPECT_EQ(Textos(), std::vector<std::string>{conexion});
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);

    // No temporary file can be made: the download cannot start, says so and ends pending.
    ui.mensajes.clear();
    s.Proyecto.Carpetas.CarpetaTemporal = carpeta.Ruta() / "no existe";
    ActualizaDatosWeb(s);
    EXPECT_EQ(s.Red.ResultadoDatosWeb, -1);
    EXPECT_EQ(Textos(), std::vector<std::string>{kNoArranca});
    EXPECT_EQ(Datos(), antes);
}

TEST_F(ActualizaDatosWebTest, CancelarLaConfirmacionOUnaImportacionRechazadaNoCambianNada) {
    const std::string antes = Datos();
    cuerpo = Respuesta(10, {"000001ABCD", "000002EFGH"});
    ui.respuestas = {Respuesta::Cancelar};
    ActualizaDatosWeb(s);
    EXPECT_EQ(s.Red.ResultadoDatosWeb, 0);
    EXPECT_EQ(Textos(), std::vector<std::string>{kConfirmacion});
    EXPECT_EQ(LeeTodo(s.Red.ArchivoDatosWeb), "000001ABCD\r\n000002EFGH\r\n");
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);

    // Records longer than the project's: the import refuses them and the
    // cases and their export mark stay.
    ui.mensajes.clear();
    cuerpo = Respuesta(40, {"000001" + std::string(34, 'x')});
    ActualizaDatosWeb(s);
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[0].texto, kConfirmacion);
    EXPECT_NE(ui.mensajes[1].texto.find("40 POSICIONES"), std::string::npos) << ui.mensajes[1].texto;
    EXPECT_EQ(Datos(), antes);
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    EXPECT_EQ(s.MensajeError, "");
}

TEST_F(ActualizaDatosWebTest, ElUltimoByteDeUnaRespuestaDe1025BytesCuenta) {
    // 18 + 10 * (90 + 2) + 87 = 1025 bytes, ending with the TRAILER's last digit:
    // without it the even sum would differ.
    std::vector<std::string> lineas;
    for (int i = 1; i <= 10; ++i) lineas.push_back("00000" + std::to_string(i % 10) + std::string(84, 'a' + i));
    cuerpo = Respuesta(90, lineas, true, 0, "");
    cuerpo.resize(cuerpo.size() - 2);   // no line end after the TRAILER
    ASSERT_EQ(cuerpo.size(), 1025u);
    std::vector<std::string> fases;
    AvisosDatosWeb a;
    a.fase = [&](int f) { fases.push_back("fase " + std::to_string(f)); };
    a.llena = [&](int f) { fases.push_back("llena " + std::to_string(f)); };
    s.Red.ArchivoDatosWeb = s.Proyecto.Carpetas.CarpetaTrabajo / " 5.txt";
    ASSERT_TRUE(LeeBaseDatosWeb(s));
    EXPECT_EQ(BajaDatosWeb(s, ui, a), 0) << ui.UltimoMensaje();
    // Two pieces: gathering, downloading, checking, each bar full in turn.
    EXPECT_EQ(fases, (std::vector<std::string>{"fase 1", "llena 1", "fase 2", "llena 2", "fase 3", "llena 3", "fase 0"}));
    std::string esperado;
    for (const std::string& l : lineas) esperado += l + "\r\n";
    EXPECT_EQ(LeeTodo(s.Red.ArchivoDatosWeb), esperado);

    // One piece stays in the gathering phase; only the checking bar is set full.
    cuerpo = Respuesta(10, {"000001ABCD"});
    fases.clear();
    EXPECT_EQ(BajaDatosWeb(s, ui, a), 0);
    EXPECT_EQ(fases, (std::vector<std::string>{"fase 1", "llena 3", "fase 0"}));
}

TEST_F(ActualizaDatosWebTest, ElServidor3SeAlcanzaPorHttps) {
    ServidorPrueba seguro(true);
    Sirve(seguro);
    Fija("Orvawin_ServidorSeguro", seguro.Anfitrion());
    Fija("Orvawin_CertificadosDescarga", TextoDeRuta(ServidorPrueba::Certificado()));
    s.Ventana.Cajas[2].Text = "BASE ab12,cd34,3";
    cuerpo = Respuesta(10, {"000001ABCD", "000002EFGH"});
    ActualizaDatosWeb(s);
    EXPECT_EQ(s.Red.UrlDatosWeb, "https://" + seguro.Anfitrion() + "/orvaweb01/default.asp");
    EXPECT_EQ(s.Red.ResultadoDatosWeb, 0) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.NumCasos, 2);
    EXPECT_EQ(Datos(), Registro("000001ABCD") + Registro("000002EFGH"));
}

TEST_F(ActualizaDatosWebTest, UnaRedireccionNoSeSigueNiLlevaLaClave) {
    const std::string antes = Datos();
    Fija("Orvawin_CertificadosDescarga", TextoDeRuta(ServidorPrueba::Certificado()));
    ServidorPrueba seguro(true);
    Sirve(seguro);
    struct Caso {
        const char* que;
        const char* base;
        ServidorPrueba* origen;
        const char* clave;
    };
    // Server 3 (HTTPS) sends the request to plain HTTP on another host; server 1
    // to another page of its own host.
    for (const Caso& c : {Caso{"https a http de otro host", "BASE ab12,cd34,3", &seguro, "Orvawin_ServidorSeguro"},
                          Caso{"otra página del mismo host", "BASE ab12,cd34,1", &sv, "Orvawin_ServidorPrincipal"}}) {
        SCOPED_TRACE(c.que);
        ServidorCrudo otro(Respuesta(10, {"000001ABCD"}), c.origen == &seguro ? "127.0.0.2" : "127.0.0.1");
        redirige = "http://" + otro.Anfitrion() + "/orvaweb01/default.asp";
        Fija(c.clave, c.origen->Anfitrion());
        s.Ventana.Cajas[2].Text = c.base;
        ui.mensajes.clear();
        ActualizaDatosWeb(s);
        EXPECT_EQ(otro.solicitud, "");   // nothing, let alone the key, reached it
        EXPECT_EQ(s.Red.ResultadoDatosWeb, 10302);
        EXPECT_EQ(Textos(), std::vector<std::string>{"ERROR EN EL SERVIDOR\r\nRESPONDIÓ CON UNA REDIRECCIÓN (CODIGO HTTP "
                                                     "302), QUE NO SE SIGUE\r\nDESCARGA CANCELADA"});
        EXPECT_EQ(Datos(), antes);
        EXPECT_EQ(s.Proyecto.NumCasos, 3);
        EXPECT_FALSE(fs::exists(s.Red.ArchivoDatosWeb));
    }
}

} // namespace
} // namespace orva
