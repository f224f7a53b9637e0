// PROYECTO > Actualizar Datos de ORVAweb over a copy of the fixture project
// ENCUE (30 columns, three cases) against loopback servers: the BASE statement,
// the request lines as they reach the server, a checked response loaded in
// place of the cases, and every failure (bad response, server error, refused
// connection, declined confirmation, refused import) leaving the cases and
// their export mark as they were.
#include <mutex>

#include "comun/falla_cada_llamada.h"
#include "comun/prueba.h"
#include "comun/servidor_crudo.h"
#include "comun/servidor_prueba.h"
#include "network/actualiza_datos_web.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "project/parametros.h"
#include "records/registros.h"

namespace orva {
namespace {

using prueba::EscribeArchivo;
using prueba::LeeTodo;
using prueba::ServidorCrudo;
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

TEST_F(ActualizaDatosWebTest, LasLineasDeLaSolicitudLleganEnSuOrden) {
    ServidorCrudo crudo(prueba::RespuestaHttp(Respuesta(10, {"000001ABCD"})));
    Fija("Orvawin_ServidorPrincipal", crudo.Anfitrion());
    ui.respuestas = {Respuesta::Cancelar};
    ActualizaDatosWeb(s);
    ASSERT_EQ(crudo.Solicitudes().size(), 1u);
    const std::string q = crudo.Solicitudes()[0];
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
    const std::string conexion = "ERROR EN LA CONEXION CON INTERNET\r\n";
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

    // No server: a connection error without a response code ends the download too, and says why.
    ui.mensajes.clear();
    Fija("Orvawin_ServidorPrincipal", "127.0.0.1:" + std::to_string(prueba::PuertoCerrado()));
    ActualizaDatosWeb(s);
    EXPECT_EQ(s.Red.ResultadoDatosWeb, 10000);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_TRUE(ui.mensajes[0].texto.starts_with(conexion + "No se pudo conectar con el servidor")) << ui.mensajes[0].texto;
    EXPECT_TRUE(ui.mensajes[0].texto.ends_with("\r\nDESCARGA CANCELADA")) << ui.mensajes[0].texto;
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

// The response cut at each of its bytes, in its headers or its body: the
// connection's failure and its cause, never the server's status, and nothing
// left in the temporary folder; the whole response loads.
TEST_F(ActualizaDatosWebTest, UnaRespuestaCortadaDiceQueSeCortoYNoDejaNada) {
    const std::string antes = Datos();
    const std::string entera = prueba::RespuestaHttp(Respuesta(10, {"000001ABCD", "000002EFGH"}));
    std::mutex m;
    size_t corte = 0;
    ServidorCrudo crudo([&](const std::string&) {
        std::lock_guard<std::mutex> l(m);
        return entera.substr(0, corte);
    });
    Fija("Orvawin_ServidorPrincipal", crudo.Anfitrion());
    for (size_t c = 0; c < entera.size(); ++c) {
        SCOPED_TRACE(std::to_string(c) + " bytes: " + entera.substr(c > 30 ? c - 30 : 0, std::min<size_t>(c, 30)));
        {
            std::lock_guard<std::mutex> l(m);
            corte = c;
        }
        ui.mensajes.clear();
        ActualizaDatosWeb(s);
        EXPECT_TRUE(s.Red.ResultadoDatosWeb == 10000 || s.Red.ResultadoDatosWeb == 10200) << s.Red.ResultadoDatosWeb;
        ASSERT_EQ(ui.mensajes.size(), 1u);
        const std::string& t = ui.mensajes[0].texto;
        EXPECT_TRUE(t.starts_with("ERROR EN LA CONEXION CON INTERNET\r\n")) << t;
        EXPECT_NE(t.find("cortó"), std::string::npos) << t;
        EXPECT_EQ(Temporales(), 0);
        EXPECT_FALSE(fs::exists(s.Red.ArchivoDatosWeb));
        EXPECT_EQ(Datos(), antes);
        EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    }
    {
        std::lock_guard<std::mutex> l(m);
        corte = entera.size();
    }
    ActualizaDatosWeb(s);
    EXPECT_EQ(s.Red.ResultadoDatosWeb, 0);
    EXPECT_EQ(Datos(), Registro("000001ABCD") + Registro("000002EFGH"));
    EXPECT_EQ(Temporales(), 0);
}

// Each failure names its own cause: the cut, a body in chunks that cannot be
// read, a full disk under the temporary folder, a cancel; the server's
// status only when the server refused. Nothing stays in the temporary folder.
TEST_F(ActualizaDatosWebTest, CadaFallaNombraSuCausaYNoDejaTemporales) {
    const std::string antes = Datos();
    const std::string bien = Respuesta(10, {"000001ABCD", "000002EFGH"});
    const std::string entera = prueba::RespuestaHttp(bien);
    struct Caso {
        const char* que;
        std::string respuesta;
        int64_t bytesDisco;   // a full disk after this many bytes (negative: room)
        bool cancela;
        int32_t resultado;
        std::string mensaje;
    };
    const std::string conexion = "ERROR EN LA CONEXION CON INTERNET\r\n";
    const Caso casos[] = {
        {"cuerpo cortado a la mitad", entera.substr(0, entera.size() - bien.size() / 2), -1, false, 10200,
         conexion + "La conexión se cortó antes de recibir todo el archivo (" + std::to_string(bien.size() - bien.size() / 2) +
             " de " + std::to_string(bien.size()) + " bytes)\r\nDESCARGA CANCELADA"},
        {"trozos mal formados", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + bien.substr(0, 16) +
             "\r\nzz\r\n" + bien.substr(16) + "\r\n0\r\n\r\n", -1, false, 10200,
         conexion + "La respuesta del servidor llegó mal formada (su cuerpo en trozos no se puede leer)"},
        {"encabezado cortado", "HTTP/1.1 200 OK\r\nContent-Ty", -1, false, 10000,
         conexion + "La conexión se cortó antes de recibir el encabezado entero de la respuesta\r\nDESCARGA CANCELADA"},
        {"no es HTTP", prueba::RespuestasNoHttp()[0], -1, false, 10000,
         conexion + "La respuesta del servidor no es una respuesta HTTP válida"},
        {"estado 503", "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\n\r\nbusy", -1, false, 10503,
         "ERROR EN EL SERVIDOR\r\nRESPONDIÓ CON EL CODIGO HTTP 503\r\nDESCARGA CANCELADA"},
        {"disco lleno", entera, 20, false, -1, "No queda espacio en el disco"},
        {"cancelada", entera, -1, true, -1, ""},   // without the window, which sets 1
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ServidorCrudo crudo(c.respuesta);
        Fija("Orvawin_ServidorPrincipal", crudo.Anfitrion());
        ui.mensajes.clear();
        ui.pedirParada = c.cancela;
        PlanFallas plan;
        plan.bytesHastaFalla = c.bytesDisco;
        {
            InyeccionFallas inyeccion(plan);
            ActualizaDatosWeb(s);
        }
        ui.pedirParada = false;
        EXPECT_EQ(s.Red.ResultadoDatosWeb, c.resultado);
        if (c.mensaje.empty()) {
            EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
        } else {
            ASSERT_EQ(ui.mensajes.size(), 1u);
            EXPECT_NE(ui.mensajes[0].texto.find(c.mensaje), std::string::npos) << ui.mensajes[0].texto;
            EXPECT_EQ(ui.mensajes[0].texto.find("CODIGO HTTP 200"), std::string::npos) << ui.mensajes[0].texto;
            EXPECT_EQ(ui.mensajes[0].titulo, kTituloDatosWeb);
        }
        EXPECT_EQ(Temporales(), 0);
        EXPECT_EQ(Datos(), antes);
        EXPECT_EQ(s.Datos.DatosSinExportar, 1);
    }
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
        ServidorCrudo otro(prueba::RespuestaHttp(Respuesta(10, {"000001ABCD"})),
                           c.origen == &seguro ? "127.0.0.2" : "127.0.0.1");
        redirige = "http://" + otro.Anfitrion() + "/orvaweb01/default.asp";
        Fija(c.clave, c.origen->Anfitrion());
        s.Ventana.Cajas[2].Text = c.base;
        ui.mensajes.clear();
        ActualizaDatosWeb(s);
        EXPECT_TRUE(otro.Solicitudes().empty());   // nothing, let alone the key, reached it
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
