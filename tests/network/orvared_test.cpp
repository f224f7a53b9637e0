// The project service against a loopback server: the catalogue, the fetches the
// version stamps decide, the cache they leave, the titles of both lists, the
// opening of the picked project and the reset of the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <pwd.h>
#include <unistd.h>

#include "comun/copias_ajenas.h"
#include "comun/fallas_prueba.h"
#include "comun/prueba.h"
#include "comun/servicio_orvared.h"
#include "platform/fallas.h"
#include "network/orvared.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/parametros.h"
#include "project/proyecto.h"
#include "records/registros.h"

using namespace orva;
using namespace orva::prueba;

namespace {

using Pedidos = std::vector<std::string>;

class OrvaredTest : public ConSesion {
protected:
    explicit OrvaredTest(bool https = false) : sv(https) {}

    void SetUp() override {
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        Fija("Orvawin_ServidorPrincipal", sv.Anfitrion());
        Fija("Orvawin_UsuarioRed", "pepe");
        cache = s.Proyecto.Carpetas.CarpetaTempo;
        aux = s.Proyecto.Carpetas.CarpetaAuxiliar;
    }
    void Fija(const std::string& clave, const std::string& valor) { ASSERT_EQ(GrabaParametro(s, clave, valor), ""); }
    void Catalogo(const std::string& texto) { sv.Publica("usuarios/pepe.TXT", texto); }

    // The list window: remembers what it showed and picks `codigo` ("" = CANCELAR).
    MuestraListaRed Elige(const std::string& codigo) {
        return [this, codigo](Sesion& ss, const std::string& t, const std::vector<std::string>& items) {
            titulo = t;
            listado = items;
            ++listas;
            ss.Red.ProyectoRedElegido = codigo;
        };
    }
    void Red(const std::string& codigo) { MnuProyectoInternet_Click(s, Elige(codigo)); }
    void SinConexion(const std::string& codigo) { MnuProyectoOrvaredSinConexion_Click(s, Elige(codigo)); }

    int32_t SelloCache(const std::string& codigo, int32_t posicion) {
        return LeeSello(cache / (codigo + "T.QDX"), posicion);
    }

    ServicioOrvared sv;
    fs::path cache, aux;
    std::string titulo;
    std::vector<std::string> listado;
    int listas = 0;
};

class OrvaredHttpsTest : public OrvaredTest {
protected:
    OrvaredHttpsTest() : OrvaredTest(true) {}
};

// The service on the raw server, whose responses can be cut at any byte.
class OrvaredCorteTest : public ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        encue = s.Proyecto.CarpetaProyecto;
        ASSERT_EQ(GrabaParametro(s, "Orvawin_ServidorPrincipal", sv.Anfitrion()), "");
        ASSERT_EQ(GrabaParametro(s, "Orvawin_UsuarioRed", "pepe"), "");
        cache = s.Proyecto.Carpetas.CarpetaTempo;
    }
    void Red(const std::string& codigo) {
        MnuProyectoInternet_Click(s, [this, codigo](Sesion& ss, const std::string&, const std::vector<std::string>& items) {
            listado = items;
            ss.Red.ProyectoRedElegido = codigo;
        });
    }
    void AbreEncue() {
        s.Proyecto.CarpetaProyecto = encue;
        s.Proyecto.CodigoProyecto = "ENCUE";
        s.MensajeError.clear();
        AbreProyecto(s, 0);
        ASSERT_EQ(s.MensajeError, "");
    }
    int32_t SelloCache(const std::string& codigo, int32_t posicion) {
        return LeeSello(cache / (codigo + "T.QDX"), posicion);
    }
    // A run of ALFA1 while the answer of `ruta` is at fault: one message, from
    // that step, naming `causa`; the cache keeps `viejos`, the open project stays.
    void FallaSinTocarLaCache(const char* ruta, const std::string& causa,
                              const std::map<std::string, std::string>& viejos) {
        ui.mensajes.clear();
        Red("ALFA1");
        ASSERT_EQ(ui.mensajes.size(), 1u) << ui.UltimoMensaje();
        const std::string& m = ui.mensajes[0].texto;
        EXPECT_TRUE(m.starts_with(ruta[0] == 'u' ? "No se pudo obtener el catálogo de ORVAred del usuario PEPE:\n"
                                                 : "No se pudo descargar el proyecto ALFA1 de ORVAred:\n"))
            << m;
        EXPECT_NE(m.find(causa), std::string::npos) << m;
        for (const auto& [n, contenido] : viejos) EXPECT_EQ(LeeTodo(cache / n), contenido) << n;
        EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
    }

    ServicioOrvaredCrudo sv;
    fs::path cache, encue;
    std::vector<std::string> listado;
};

const std::string kOtros = "p/ALFA1_notas.VAR";

TEST_F(OrvaredTest, LosSellosDecidenQueSeDescargaYQueQuedaEnLaCache) {
    Catalogo(PublicaProyecto(sv, "ALFA1") + " " + kOtros + "  \r\n " + PublicaProyecto(sv, "BETA1", 3, 4) + "\r\n");
    sv.Publica("p/ALFA1_notas.VAR.TXT", "tablas");

    Red("ALFA1");
    EXPECT_EQ(sv.Pedidos(), (Pedidos{"usuarios/pepe.TXT", "p/ALFA1T.QDX.TXT", "p/BETA1T.QDX.TXT", "p/ALFA1R.QDX.TXT",
                                     "p/BETA1R.QDX.TXT", "p/ALFA1_notas.VAR.TXT", "p/ALFA1D.QDX.TXT"}));
    EXPECT_EQ(titulo, "Proyectos en ORVAred");
    EXPECT_EQ(listado, (std::vector<std::string>{"ALFA1  Encuesta de prueba", "BETA1  Encuesta de prueba"}));
    for (const char* n : {"ALFA1T.QDX", "ALFA1R.QDX", "ALFA1D.QDX", "ALFA1_notas.VAR", "BETA1T.QDX", "BETA1R.QDX"})
        EXPECT_TRUE(fs::exists(cache / n)) << n;
    EXPECT_FALSE(fs::exists(cache / "BETA1D.QDX"));
    EXPECT_EQ(SelloCache("BETA1", PosSelloEstructura), 4);
    // Opened in this window's folder, whose lock stays held; the header lock is the new project's.
    EXPECT_EQ(ui.mensajes.size(), 0u) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_TRUE(MismaCarpeta(s.Proyecto.CarpetaProyecto, aux));
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(LeeTodo(aux / "ALFA1_notas.VAR"), "tablas");
    EXPECT_TRUE(s.Proyecto.Carpetas.CandadoVentana.Sobre(s.Proyecto.Carpetas.CandadoEnUso));
    EXPECT_TRUE(Candado::EstaTomado(s.Proyecto.Carpetas.CandadoEnUso));
    EXPECT_TRUE(s.Proyecto.CandadoProyecto.Sobre(aux / "ALFA1T.QDX"));

    // Unchanged stamps: only the headers and the picked project's files that are not ".QDX".
    Red("ALFA1");
    EXPECT_EQ(sv.Pedidos(), (Pedidos{"usuarios/pepe.TXT", "p/ALFA1T.QDX.TXT", "p/BETA1T.QDX.TXT", "p/ALFA1_notas.VAR.TXT"}));
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");

    // A new structure stamp: the structure again, not the data.
    sv.Publica("p/ALFA1T.QDX.TXT", CabeceraConSellos(7, 10));
    Red("ALFA1");
    EXPECT_EQ(sv.Pedidos(), (Pedidos{"usuarios/pepe.TXT", "p/ALFA1T.QDX.TXT", "p/BETA1T.QDX.TXT", "p/ALFA1R.QDX.TXT",
                                     "p/ALFA1_notas.VAR.TXT"}));
    EXPECT_EQ(SelloCache("ALFA1", PosSelloEstructura), 10);

    // BETA1 picked once gets its data; a new data stamp on the server deletes
    // them while another project is picked, and the offline list leaves it out.
    Red("BETA1");
    EXPECT_EQ(sv.Pedidos(), (Pedidos{"usuarios/pepe.TXT", "p/ALFA1T.QDX.TXT", "p/BETA1T.QDX.TXT", "p/BETA1D.QDX.TXT"}));
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "BETA1");
    EXPECT_FALSE(fs::exists(aux / "ALFA1_notas.VAR"));   // this window's folder held only the new project
    sv.Publica("p/BETA1T.QDX.TXT", CabeceraConSellos(5, 4));
    Red("ALFA1");
    EXPECT_FALSE(fs::exists(cache / "BETA1D.QDX"));
    EXPECT_EQ(SelloCache("BETA1", PosSelloDatos), 5);
    ui.respuestas = {Respuesta::Si};
    SinConexion("");
    EXPECT_EQ(listado, (std::vector<std::string>{"ALFA1  Encuesta de prueba"}));
    EXPECT_EQ(titulo, "PROYECTOS EN ORVARED SIN CONEXIÓN");
}

TEST_F(OrvaredTest, CancelarLaListaConservaLasCabecerasDeLaCache) {
    Catalogo(PublicaProyecto(sv, "ALFA1"));
    Red("ALFA1");
    sv.Pedidos();
    const std::string proyecto = s.Proyecto.CodigoProyecto;
    sv.Publica("p/ALFA1T.QDX.TXT", CabeceraConSellos(7, 11));
    for (int vez = 0; vez < 2; ++vez) {
        ui.paneles[3].clear();
        Red("");
        EXPECT_EQ(ui.paneles[3], "Espere...");
        EXPECT_EQ(sv.Pedidos(), (Pedidos{"usuarios/pepe.TXT", "p/ALFA1T.QDX.TXT", "p/ALFA1R.QDX.TXT"})) << vez;
        EXPECT_EQ(SelloCache("ALFA1", PosSelloEstructura), 9);
    }
    EXPECT_EQ(s.Proyecto.CodigoProyecto, proyecto);
}

TEST_F(OrvaredTest, UnaDescargaFallidaDejaLaCacheComoEstaba) {
    Catalogo(PublicaProyecto(sv, "ALFA1"));
    Red("ALFA1");
    ASSERT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    const std::string datos = LeeTodo(cache / "ALFA1D.QDX"), cabecera = LeeTodo(cache / "ALFA1T.QDX");
    const std::string estructura = LeeTodo(cache / "ALFA1R.QDX");
    // New data and a new structure on the server, which fail to arrive.
    sv.Publica("p/ALFA1T.QDX.TXT", CabeceraConSellos(8, 12));
    sv.Publica("p/ALFA1D.QDX.TXT", datos + datos);
    s.Proyecto.CarpetaProyecto = carpeta.Ruta() / "proyectos" / "ENCUE";
    s.Proyecto.CodigoProyecto = "ENCUE";
    AbreProyecto(s, 0);
    ASSERT_EQ(s.MensajeError, "");
    for (int falla : {500, 404, ServicioOrvared::kCorte}) {
        for (const char* ruta : {"p/ALFA1D.QDX.TXT", "p/ALFA1R.QDX.TXT"}) {
            sv.Repara();
            sv.Falla(ruta, falla);
            ui.mensajes.clear();
            Red("ALFA1");
            ASSERT_EQ(ui.mensajes.size(), 1u) << falla << ruta;
            EXPECT_NE(ui.UltimoMensaje().find("No se pudo descargar el proyecto ALFA1"), std::string::npos);
            EXPECT_NE(ui.UltimoMensaje().find(std::string(ruta).substr(2, 10)), std::string::npos) << ui.UltimoMensaje();
            EXPECT_EQ(LeeTodo(cache / "ALFA1D.QDX"), datos) << falla << ruta;
            EXPECT_EQ(LeeTodo(cache / "ALFA1R.QDX"), estructura) << falla << ruta;
            EXPECT_EQ(LeeTodo(cache / "ALFA1T.QDX"), cabecera) << falla << ruta;
            EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
        }
    }
    // Once the server answers, the same stamps are compared and the files come.
    sv.Repara();
    sv.Pedidos();
    Red("ALFA1");
    EXPECT_EQ(sv.Pedidos(),
              (Pedidos{"usuarios/pepe.TXT", "p/ALFA1T.QDX.TXT", "p/ALFA1R.QDX.TXT", "p/ALFA1D.QDX.TXT"}));
    EXPECT_EQ(LeeTodo(cache / "ALFA1D.QDX"), datos + datos);
    EXPECT_EQ(SelloCache("ALFA1", PosSelloDatos), 8);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
}

// A project of the cache whose new version comes cut in the response of its
// catalogue, its header, its structure or its data, at each byte of the status
// line and the headers and at the first, middle and last bytes of the body
// (the download's own test cuts at every byte of a body): the cache keeps the
// old version whole (each file with its stamps), the project open stays, the
// cut is told; the next run against a healthy server opens the new one.
TEST_F(OrvaredCorteTest, UnaRespuestaCortadaDejaLaCacheYLaProximaCorridaAbreElProyecto) {
    const fs::path f = Fixtures() / "proyectos" / "ENCUE";
    const std::string catalogo = PublicaProyecto(sv, "ALFA1");
    sv.Publica("usuarios/pepe.TXT", catalogo);
    Red("ALFA1");
    ASSERT_EQ(s.Proyecto.CodigoProyecto, "ALFA1") << ui.UltimoMensaje();
    std::map<std::string, std::string> viejos;
    for (const char* n : {"ALFA1T.QDX", "ALFA1R.QDX", "ALFA1D.QDX"}) viejos[n] = LeeTodo(cache / n);
    // The new version: new stamps, another title, the first case's sex changed.
    std::string datos = LeeTodo(f / "ENCUED.QDX");
    datos[4] = '2';
    sv.Publica("p/ALFA1T.QDX.TXT", CabeceraConSellos(8, 12));
    sv.Publica("p/ALFA1R.QDX.TXT", Reemplaza(LeeTodo(f / "ENCUER.QDX"), "de prueba", "renovada"));
    sv.Publica("p/ALFA1D.QDX.TXT", datos);
    AbreEncue();

    for (const char* ruta : {"usuarios/pepe.TXT", "p/ALFA1T.QDX.TXT", "p/ALFA1R.QDX.TXT", "p/ALFA1D.QDX.TXT"}) {
        const std::string entera = sv.Respuesta(ruta);
        const size_t cuerpo = entera.find("\r\n\r\n") + 4;
        std::vector<size_t> cortes;
        for (size_t c = 0; c <= cuerpo + 1; ++c) cortes.push_back(c);
        for (size_t c : {(cuerpo + entera.size()) / 2, entera.size() - 2, entera.size() - 1}) cortes.push_back(c);
        for (size_t corte : cortes) {
            SCOPED_TRACE(std::string(ruta) + " " + std::to_string(corte) + " bytes");
            sv.Corta(ruta, corte);
            FallaSinTocarLaCache(ruta, "cortó", viejos);
        }
    }

    sv.Repara();
    ui.mensajes.clear();
    Red("ALFA1");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(LeeTodo(cache / "ALFA1D.QDX"), datos);
    EXPECT_EQ(SelloCache("ALFA1", PosSelloDatos), 8);
    EXPECT_EQ(listado, (std::vector<std::string>{"ALFA1  Encuesta renovada"}));
}

// A server that answers the catalogue or a file of the project with no HTTP
// response at all (an SSH banner, binary bytes, a bare page): the message says
// so, the cache keeps the version it had, the open project stays.
TEST_F(OrvaredCorteTest, UnaRespuestaQueNoEsHttpLoDiceYDejaLaCache) {
    const fs::path f = Fixtures() / "proyectos" / "ENCUE";
    sv.Publica("usuarios/pepe.TXT", PublicaProyecto(sv, "ALFA1"));
    Red("ALFA1");
    ASSERT_EQ(s.Proyecto.CodigoProyecto, "ALFA1") << ui.UltimoMensaje();
    std::map<std::string, std::string> viejos;
    for (const char* n : {"ALFA1T.QDX", "ALFA1R.QDX", "ALFA1D.QDX"}) viejos[n] = LeeTodo(cache / n);
    sv.Publica("p/ALFA1T.QDX.TXT", CabeceraConSellos(8, 12));
    sv.Publica("p/ALFA1D.QDX.TXT", LeeTodo(f / "ENCUED.QDX") + LeeTodo(f / "ENCUED.QDX"));
    AbreEncue();

    for (const char* ruta : {"usuarios/pepe.TXT", "p/ALFA1T.QDX.TXT", "p/ALFA1R.QDX.TXT", "p/ALFA1D.QDX.TXT"})
        for (const std::string& respuesta : RespuestasNoHttp()) {
            SCOPED_TRACE(std::string(ruta) + ": " + respuesta);
            sv.Sustituye(ruta, respuesta);
            FallaSinTocarLaCache(ruta, "la respuesta del servidor no es una respuesta HTTP válida", viejos);
        }
}

// Taking a project from the cache clears what a cut update of it left there,
// and nothing that only looks like it.
TEST_F(OrvaredTest, LasCopiasQueNoSonDelProgramaQuedanEnLaCache) {
    Catalogo(PublicaProyecto(sv, "ALFA1"));
    Red("ALFA1");
    ASSERT_EQ(s.Proyecto.CodigoProyecto, "ALFA1") << ui.UltimoMensaje();
    AbreProyecto(s, 1);
    CopiasAjenas datos(cache / "ALFA1D.QDX"), cabecera(cache / "ALFA1T.QDX");
    Red("ALFA1");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1") << ui.UltimoMensaje();
    EXPECT_EQ(datos.Revisa(), "");
    EXPECT_EQ(cabecera.Revisa(), "");
}

TEST_F(OrvaredTest, UnArchivoAdicionalQueFaltaNoImpideAbrirElProyecto) {
    Catalogo(PublicaProyecto(sv, "ALFA1") + " p/ALFA1.lim p/ALFA1_notas.VAR p/ALFA1X.VAR");
    sv.Publica("p/ALFA1_notas.VAR.TXT", "tablas");   // the .lim and the .VAR are not on the server
    EscribeArchivo(cache / "ALFA1.lim", "viejo");
    Red("ALFA1");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "Estos archivos del proyecto ALFA1 no están en ORVAred y el proyecto se abre sin "
                                    "ellos:\np/ALFA1.lim\np/ALFA1X.VAR");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_EQ(s.Proyecto.NumCasos, 3);
    EXPECT_EQ(LeeTodo(aux / "ALFA1_notas.VAR"), "tablas");
    EXPECT_FALSE(fs::exists(aux / "ALFA1.lim"));   // no stale copy stands in for it
    EXPECT_EQ(SelloCache("ALFA1", PosSelloDatos), 7);

    // The project is complete in the cache: it is listed offline.
    ui.respuestas = {Respuesta::Si};
    SinConexion("");
    EXPECT_EQ(listado, (std::vector<std::string>{"ALFA1  Encuesta de prueba"}));
}

TEST_F(OrvaredTest, LosNombresConAlmohadillaInterrogacionOPorcientoLleganEnteros) {
    // Each character that would end or change the address' path travels escaped.
    Fija("Orvawin_UsuarioRed", "pe#pe");
    sv.Publica("usuarios/pe#pe.TXT", PublicaProyecto(sv, "ALFA1") + " q?r/ALFA1_#n.VAR p/ALFA1_%41.VAR");
    sv.Publica("q?r/ALFA1_#n.VAR.TXT", "almohadilla");
    sv.Publica("p/ALFA1_%41.VAR.TXT", "porciento");
    Red("ALFA1");
    EXPECT_EQ(sv.Pedidos(), (Pedidos{"usuarios/pe#pe.TXT", "p/ALFA1T.QDX.TXT", "p/ALFA1R.QDX.TXT", "q?r/ALFA1_#n.VAR.TXT",
                                     "p/ALFA1_%41.VAR.TXT", "p/ALFA1D.QDX.TXT"}));
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_EQ(LeeTodo(aux / "ALFA1_#n.VAR"), "almohadilla");
    EXPECT_EQ(LeeTodo(aux / "ALFA1_%41.VAR"), "porciento");
}

TEST_F(OrvaredTest, ElCatalogoNoSaleDeLaCarpetaDePublicacionNiDeLaCache) {
    Catalogo("../x p/a/../b " + PublicaProyecto(sv, "ALFA1") + " p/./c /abs p//d p\\e p/ALFA1_n.VAR q/ALFA1_n.VAR");
    sv.Publica("p/ALFA1_n.VAR.TXT", "de p");
    sv.Publica("q/ALFA1_n.VAR.TXT", "de q");
    Red("ALFA1");
    EXPECT_EQ(LeeTodo(aux / "ALFA1_n.VAR"), "de q");
    ASSERT_GE(ui.mensajes.size(), 1u);
    const std::string aviso = ui.mensajes.front().texto;
    for (const char* e : {"../x", "p/a/../b", "p/./c", "/abs", "p//d", "p\\e"})
        EXPECT_NE(aviso.find(e), std::string::npos) << e;
    EXPECT_EQ(ui.mensajes.size(), 1u);
    for (const std::string& p : sv.Pedidos()) EXPECT_EQ(p.find(".."), std::string::npos) << p;
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "x"));

    struct Caso {
        const char* ruta;
        bool valida;
    };
    for (const Caso& c : {Caso{"p/ALFA1T.QDX", true}, Caso{"ALFA1T.QDX", true}, Caso{"a/b/c/ALFA1_notas.VAR", true},
                          Caso{"..", false}, Caso{"a/..", false}, Caso{"a/.", false}, Caso{"", false},
                          Caso{"a/", false}, Caso{"a/b\x01", false}, Caso{"a/b:c", false}, Caso{"a/b?c", false}})
        EXPECT_EQ(EsEntradaCatalogoValida(c.ruta), c.valida) << c.ruta;
}

TEST_F(OrvaredTest, ElCatalogoDelUsuario) {
    // No catalogue for the user: the empty catalogue's message.
    Red("ALFA1");
    EXPECT_EQ(ui.UltimoMensaje(), "No hay proyectos en ORVAred para el usuario PEPE");
    EXPECT_EQ(listas, 0);
    // Any other failure says why and changes nothing.
    sv.Falla("usuarios/pepe.TXT", 500);
    Red("ALFA1");
    EXPECT_NE(ui.UltimoMensaje().find("No se pudo obtener el catálogo de ORVAred del usuario PEPE"), std::string::npos);
    EXPECT_NE(ui.UltimoMensaje().find("500"), std::string::npos);
    EXPECT_EQ(listas, 0);
    sv.Repara();
    // Blanks only: an empty list, and CANCELAR ends the command.
    Catalogo("   ");
    Red("");
    EXPECT_EQ(listas, 1);
    EXPECT_TRUE(listado.empty());
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
    // A user code that is not a file name is never sent.
    sv.Pedidos();
    Fija("Orvawin_UsuarioRed", "../pepe");
    Red("ALFA1");
    EXPECT_NE(ui.UltimoMensaje().find("no es un nombre válido"), std::string::npos);
    EXPECT_TRUE(sv.Pedidos().empty());
    // By default the user is the system's.
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_TRUE(pw);
    BorraParametro(s, "Orvawin_UsuarioRed");
    EXPECT_EQ(LeeUsuarioRed(s), pw->pw_name);
    EXPECT_EQ(s.Red.UsuarioRed, pw->pw_name);
}

TEST_F(OrvaredTest, TitulosDeLasListas) {
    struct Caso {
        const char* estructura;
        std::string red;
        std::string sinConexion;
    };
    const std::string gap(8, ' ');
    const std::string ancho = "Estudio" + std::string(110 - 7 - 7, ' ') + "01/2024";
    for (const Caso& c : {
             Caso{"-1 x\r\n-0 Estudio        01/2024\r\n-1 y", ancho, " Estudio        01/2024"},
             Caso{"-1 Sexo\r\n", "SIN TÍTULO", ""},
             Caso{"abc-0", "", ""},
             Caso{"-0", "", ""},
             Caso{"-0xTitulo \nSegunda\r\n", "Titulo", "xTitulo \nSegunda"},
             Caso{"-0   Corto  \r\n", "Corto", "   Corto  "},
         }) {
        EXPECT_EQ(TituloRed(s, c.estructura), c.red) << c.estructura;
        EXPECT_EQ(TituloSinConexion(s, c.estructura), c.sinConexion) << c.estructura;
    }
    EXPECT_EQ(TituloRed(s, "-0 Estudio        01/2024\r\n").size(), 110u);
    // Escapes are coded and resolved as in every title.
    EXPECT_EQ(TituloRed(s, "-0 A\\-B\r\n"), "A-B");

    // As the lists show them: two blanks after the code online, one offline.
    Catalogo(PublicaProyecto(sv, "ALFA1") + " " + PublicaProyecto(sv, "SINT1"));
    sv.Publica("p/ALFA1R.QDX.TXT", "-0 Estudio        01/2024\r\n-1 Sexo\r\n");
    sv.Publica("p/SINT1R.QDX.TXT", "-1 Sexo\r\n");
    Red("");
    EXPECT_EQ(listado, (std::vector<std::string>{"ALFA1  " + ancho, "SINT1  SIN TÍTULO"}));
}

TEST_F(OrvaredTest, ListaSinConexion) {
    ui.respuestas = {Respuesta::Si};
    SinConexion("ALFA1");
    EXPECT_EQ(ui.UltimoMensaje(), "No hay proyectos en ORVAred disponibles sin conexión");
    EXPECT_EQ(listas, 0);

    EscribeArchivo(cache / "ALFA1T.QDX", CabeceraConSellos(7, 9));
    const std::string estructura = LeeTodo(Fixtures() / "proyectos" / "ENCUE" / "ENCUER.QDX");
    EscribeArchivo(cache / "ALFA1R.QDX", "-0  Estudio   x" + estructura.substr(estructura.find('\r')));
    EscribeArchivo(cache / "ALFA1D.QDX", LeeTodo(Fixtures() / "proyectos" / "ENCUE" / "ENCUED.QDX"));
    EscribeArchivo(cache / "ALFA1_notas.VAR", "tablas");
    // Not the project's: another project's file and a document of the user's, left where they are.
    EscribeArchivo(cache / "ALFA1XD.QDX", "de otro proyecto");
    EscribeArchivo(cache / "ALFA1 informe.docx", "del usuario");
    EscribeArchivo(cache / "SINR1T.QDX", "");   // without structure: not listed
    EscribeArchivo(cache / "SINR1D.QDX", "");
    EscribeArchivo(cache / "NOTI1T.QDX", "");   // without "-0": the code and a blank
    EscribeArchivo(cache / "NOTI1D.QDX", "");
    EscribeArchivo(cache / "NOTI1R.QDX", "-1 Sexo\r\n");
    ui.mensajes.clear();
    ui.respuestas = {Respuesta::No};
    SinConexion("ALFA1");
    EXPECT_EQ(ui.UltimoMensaje(), "Los proyectos en ORVAred sin conexión pueden estar desactualizados\n¿Continúa?");
    EXPECT_EQ(listas, 0);

    ui.respuestas = {Respuesta::Si};
    SinConexion("ALFA1");
    EXPECT_EQ(listado, (std::vector<std::string>{"ALFA1   Estudio   x", "NOTI1 "}));
    EXPECT_TRUE(sv.Pedidos().empty());
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_TRUE(MismaCarpeta(s.Proyecto.CarpetaProyecto, aux));
    EXPECT_EQ(LeeTodo(aux / "ALFA1_notas.VAR"), "tablas");
    EXPECT_FALSE(fs::exists(aux / "ALFA1XD.QDX"));
    EXPECT_FALSE(fs::exists(aux / "ALFA1 informe.docx"));
    EXPECT_EQ(LeeTodo(cache / "ALFA1 informe.docx"), "del usuario");
}

TEST_F(OrvaredTest, ProyectoDeIngresoRemoto) {
    Catalogo(PublicaProyecto(sv, "ALFA1") + " p/ALFA1.INGRESO");
    sv.Publica("p/ALFA1.INGRESO.TXT", "");
    const fs::path otra = carpeta.Ruta() / "Orvawin_AUXILIAR_77";
    fs::create_directories(otra);
    const fs::path carpetaAntes = s.Proyecto.CarpetaProyecto;
    Red("ALFA1");
    EXPECT_EQ(ui.UltimoMensaje(), "Este es un proyecto de ingreso remoto de datos\nPara abrirlo, debe cerrar todas las "
                                  "carpetas de ORVAwin abiertas, incluida ésta, y volver a intentar");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
    EXPECT_EQ(s.Proyecto.CarpetaProyecto, carpetaAntes);
    EXPECT_TRUE(s.Proyecto.Cabecera.Abierto());
    EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaIngreso));

    fs::remove_all(otra);
    ui.mensajes.clear();
    Red("ALFA1");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_TRUE(EsProyectoIngreso(s));
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_TRUE(fs::exists(s.Proyecto.Carpetas.CarpetaIngreso / "ALFA1.INGRESO"));
    EXPECT_TRUE(Candado::EstaTomado(s.Proyecto.Carpetas.CandadoEnUso));
}

TEST_F(OrvaredTest, UnaAperturaFallidaDejaElProyectoNuevo) {
    // Another window has the project open.
    Catalogo(PublicaProyecto(sv, "ALFA1") + " p/GAMA1T.QDX p/GAMA1R.QDX p/GAMA1.INGRESO");
    sv.Publica("p/GAMA1T.QDX.TXT", CabeceraConSellos(1, 1));
    sv.Publica("p/GAMA1R.QDX.TXT", "-0 Sin datos\r\n");
    sv.Publica("p/GAMA1.INGRESO.TXT", "");
    EscribeArchivo(carpeta.Ruta() / "Orvawin_AUXILIAR_88" / "Abierta" / "ALFA1", "");
    EscribeArchivo(carpeta.Ruta() / "Orvawin_AUXILIAR_88" / "EnUso" / "EnUso", "");
    Candado otraVentana;   // its lock held: the window runs
    ASSERT_TRUE(otraVentana.Toma(carpeta.Ruta() / "Orvawin_AUXILIAR_88" / "EnUso" / "EnUso"));
    Red("ALFA1");
    EXPECT_EQ(ui.UltimoMensaje(),
              "El proyecto ALFA1 no se puede abrir porque ya está abierto en otra ventana de ORVAwin");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    EXPECT_FALSE(s.Proyecto.CandadoProyecto.Tomado());

    // A remote data-entry project whose data did not come: the folder goes too.
    fs::remove_all(carpeta.Ruta() / "Orvawin_AUXILIAR_88");
    ui.mensajes.clear();
    Red("GAMA1");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    EXPECT_FALSE(fs::exists(s.Proyecto.Carpetas.CarpetaIngreso));
}

TEST_F(OrvaredTest, NoBorraSinPreguntarElProyectoNuevoConCasosSinExportar) {
    Catalogo(PublicaProyecto(sv, "ALFA1"));
    s.MensajeError.clear();
    AbreProyecto(s, 1);
    ASSERT_EQ(s.MensajeError, "");
    s.Proyecto.NumCasos = 2;
    s.Datos.DatosSinExportar = 1;
    EscribeArchivo(aux / "NUEVO.tab", "mis tablas");
    ui.respuestas = {Respuesta::No};
    Red("ALFA1");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "El proyecto NUEVO tiene casos que no fueron exportados\n"
                                    "y se perderán al abrir el proyecto ALFA1 de ORVAred.\n¿ Desea continuar ?");
    EXPECT_EQ(ui.mensajes[0].defecto, 1);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    EXPECT_EQ(LeeTodo(aux / "NUEVO.tab"), "mis tablas");

    ui.respuestas = {Respuesta::Si};
    Red("ALFA1");
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_FALSE(fs::exists(aux / "NUEVO.tab"));
}

// The project picked is copied whole beside the open one before that one is
// left: a copy that fails (a full disk, any call of it) leaves the open project
// open as it was, or, once the copy is decided, opens the new one whole.
class OrvaredCopia : public OrvaredTest {
protected:
    void SetUp() override {
        OrvaredTest::SetUp();
        encue = s.Proyecto.CarpetaProyecto;
        const fs::path f = Fixtures() / "proyectos" / "ENCUE";
        EscribeArchivo(cache / "ALFA1T.QDX", CabeceraConSellos(7, 9));
        EscribeArchivo(cache / "ALFA1R.QDX", LeeTodo(f / "ENCUER.QDX"));
        EscribeArchivo(cache / "ALFA1D.QDX", LeeTodo(f / "ENCUED.QDX"));
        EscribeArchivo(cache / "ALFA1_notas.VAR", "tablas");
    }
    // PROYECTO > ORVAred sin conexión, picking ALFA1.
    void AbreAlfa() {
        ui.mensajes.clear();
        ui.respuestas = {Respuesta::Si};
        SinConexion("ALFA1");
    }
    // ENCUE open again, and nothing of ALFA1 in this window's folder.
    void Reinicia() {
        for (const auto& e : fs::directory_iterator(aux))
            if (e.is_regular_file()) fs::remove(e.path());
        s.Proyecto.CarpetaProyecto = encue;
        s.Proyecto.CodigoProyecto = "ENCUE";
        s.MensajeError.clear();
        AbreProyecto(s, 0);
        ASSERT_EQ(s.MensajeError, "");
    }
    // The project open is `codigo` in `carpetaProyecto`, and its first case reads.
    void Abierto(const std::string& codigo, const fs::path& carpetaProyecto, const std::string& donde) {
        EXPECT_EQ(s.Proyecto.CodigoProyecto, codigo) << donde;
        EXPECT_TRUE(MismaCarpeta(s.Proyecto.CarpetaProyecto, carpetaProyecto)) << donde;
        ASSERT_TRUE(s.Proyecto.Datos.Abierto()) << donde;
        EXPECT_EQ(s.Proyecto.NumCasos, 3.0f) << donde;
        LeeRegistro(s, 1);
        EXPECT_EQ(s.Proyecto.RegistroActual, LeeTodo(Fixtures() / "proyectos" / "ENCUE" / "ENCUED.QDX").substr(0, 34))
            << donde;
    }
    // What is left in this window's folder: its files and hidden files.
    std::vector<std::string> Auxiliar() {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(aux))
            if (e.is_regular_file()) r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

    fs::path encue;
};

TEST_F(OrvaredCopia, UnDiscoLlenoDejaAbiertoElProyectoAnterior) {
    for (int64_t bytes : {0, 100, 250, 400}) {
        for (bool nuevo : {false, true}) {
            const std::string donde = std::to_string(bytes) + (nuevo ? " NUEVO" : " ENCUE");
            Reinicia();
            if (nuevo) {
                // The new project of this window's folder, with a file of its own.
                AbreProyecto(s, 1);
                EscribeArchivo(aux / "NUEVO.tab", "mis tablas");
            }
            const std::vector<std::string> antes = Auxiliar();
            PlanFallas plan;
            plan.bytesHastaFalla = bytes;
            {
                InyeccionFallas inyeccion(plan);
                AbreAlfa();
            }
            ASSERT_FALSE(ui.mensajes.empty()) << donde;
            const std::string& m = ui.UltimoMensaje();
            EXPECT_EQ(m.rfind("No se pudo abrir el proyecto ALFA1 de ORVAred:\n", 0), 0u) << m;
            EXPECT_NE(m.find("No queda espacio en el disco"), std::string::npos) << m;
            EXPECT_TRUE(m.ends_with("\nEl proyecto abierto no cambió.")) << m;
            if (nuevo) {
                EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO") << donde;
                EXPECT_TRUE(s.Proyecto.Datos.Abierto()) << donde;
                EXPECT_EQ(LeeTodo(aux / "NUEVO.tab"), "mis tablas") << donde;
            } else {
                Abierto("ENCUE", encue, donde);
            }
            EXPECT_EQ(Auxiliar(), antes) << donde;
        }
    }
    // With room the project opens whole.
    Reinicia();
    AbreAlfa();
    EXPECT_EQ(ui.mensajes.size(), 1u) << ui.UltimoMensaje();   // the question of the offline list alone
    Abierto("ALFA1", aux, "sin falla");
    EXPECT_EQ(LeeTodo(aux / "ALFA1_notas.VAR"), "tablas");
}

TEST_F(OrvaredCopia, CadaLlamadaQueFallaDejaElProyectoAnteriorOElNuevoEntero) {
    // The calls of the copy, up to the removal of its journal.
    Reinicia();
    PlanFallas medida;
    size_t llamadas = 0;
    medida.alPaso = [&](std::string_view paso) {
        if (paso == "diario borrado") llamadas = medida.llamadas.size();
    };
    {
        InyeccionFallas inyeccion(medida);
        AbreAlfa();
    }
    ASSERT_GT(llamadas, 4u);
    for (size_t k = 1; k <= llamadas; ++k) {
        const std::string donde = std::to_string(k) + " " + medida.llamadas[k - 1];
        Reinicia();
        PlanFallas plan;
        plan.fallaEnLlamada = static_cast<int64_t>(k);
        {
            InyeccionFallas inyeccion(plan);
            AbreAlfa();
        }
        std::string mensajes;
        for (const MensajeMostrado& m : ui.mensajes) mensajes += m.texto + "\n---\n";
        if (mensajes.find("El proyecto abierto no cambió.") != std::string::npos) {
            Abierto("ENCUE", encue, donde);
            EXPECT_EQ(Auxiliar(), std::vector<std::string>{}) << donde;
        } else {
            Abierto("ALFA1", aux, donde + "\n" + mensajes);
            EXPECT_EQ(Auxiliar(), (std::vector<std::string>{"ALFA1D.QDX", "ALFA1R.QDX", "ALFA1T.QDX", "ALFA1_notas.VAR"}))
                << donde;
        }
        EXPECT_EQ(mensajes.find("/."), std::string::npos) << mensajes;   // no hidden file named
    }
}

// PROYECTO > ORVAred stopped by a kill in the cache's update of one project,
// whose new version is on the server: the offline open of that project opens
// the old version or the new one, whole, and the next online run against the
// healthy server, from what the kill left, opens the new one and leaves nothing
// in the cache beside the projects' files. The catalogue holds ALFA1 and BETA1,
// both cached with their data.
class OrvaredInterrumpida : public OrvaredTest {
protected:
    using Archivos = std::array<std::string, 3>;   // header, structure and data

    struct Corte {
        std::string codigo, otro;   // the project whose update is killed; the other one
        std::string elegido;        // the project picked in the run that is killed
        Archivos nueva;
        // A kill at each call of the update, or only after those that rename or remove.
        bool cadaLlamada = true;
    };

    void SetUp() override {
        OrvaredTest::SetUp();
        const fs::path f = Fixtures() / "proyectos" / "ENCUE";
        vieja = {CabeceraConSellos(7, 9), LeeTodo(f / "ENCUER.QDX"), LeeTodo(f / "ENCUED.QDX")};
        Catalogo(PublicaProyecto(sv, "ALFA1") + " " + PublicaProyecto(sv, "BETA1"));
        Red("BETA1");
        Red("ALFA1");
        ASSERT_EQ(s.Proyecto.CodigoProyecto, "ALFA1") << ui.UltimoMensaje();
        cacheVieja = Cache();
        ASSERT_EQ(cacheVieja.size(), 6u);
    }
    static float Casos(const std::string& cabecera) {
        float casos = 0;
        if (cabecera.size() >= PosNumCasos + 3) std::memcpy(&casos, cabecera.data() + PosNumCasos - 1, sizeof casos);
        return casos;
    }
    void Publica(const std::string& codigo, const Archivos& a) {
        for (size_t i = 0; i < 3; ++i) sv.Publica("p/" + codigo + "TRD"[i] + ".QDX.TXT", a[i]);
    }
    // Every file of the cache, hidden ones too.
    std::map<std::string, std::string> Cache() {
        std::map<std::string, std::string> r;
        for (const auto& e : fs::directory_iterator(cache))
            if (e.is_regular_file()) r[e.path().filename().string()] = LeeTodo(e.path());
        return r;
    }
    void PonCache(const std::map<std::string, std::string>& archivos) {
        for (const auto& e : fs::directory_iterator(cache))
            if (e.is_regular_file()) fs::remove(e.path());
        for (const auto& [n, contenido] : archivos) EscribeArchivo(cache / n, contenido);
    }
    // Of which version each of the project's cached files is ("T1 R2 D*": 1 the
    // old one, 2 the new one, * both, ? neither); "" when all are of one.
    std::string Mezcla(const Corte& c) {
        std::string r;
        bool vieja1 = true, nueva1 = true;
        for (size_t i = 0; i < 3; ++i) {
            const fs::path a = cache / (c.codigo + "TRD"[i] + ".QDX");
            const std::string t = fs::exists(a) ? LeeTodo(a) : "";
            const bool v1 = t == vieja[i], v2 = t == c.nueva[i];
            r += std::string(i ? " " : "") + "TRD"[i] + (v1 && v2 ? '*' : v1 ? '1' : v2 ? '2' : '?');
            vieja1 = vieja1 && v1;
            nueva1 = nueva1 && v2;
        }
        return vieja1 || nueva1 ? "" : r;
    }
    // The project open is `codigo`'s, copied from the cache as it stands.
    void AbiertoDeLaCache(const std::string& codigo, const std::string& donde) {
        EXPECT_EQ(s.Proyecto.CodigoProyecto, codigo) << donde;
        EXPECT_EQ(s.Proyecto.NumCasos, Casos(LeeTodo(cache / (codigo + "T.QDX")))) << donde;
        for (const char* fin : {"R.QDX", "D.QDX"})
            EXPECT_EQ(LeeTodo(aux / (codigo + fin)), LeeTodo(cache / (codigo + fin))) << donde << " " << fin;
    }
    void Barre(const Corte& c);

    Archivos vieja;
    std::map<std::string, std::string> cacheVieja;
};

void OrvaredInterrumpida::Barre(const Corte& c) {
    Publica(c.codigo, c.nueva);
    // The calls are counted from the pick on; the copy of the picked project ends them.
    int64_t tras = -1;
    const MuestraListaRed elige = [&tras, &c](Sesion& ss, const std::string&, const std::vector<std::string>&) {
        tras = 0;
        ss.Red.ProyectoRedElegido = c.elegido;
    };
    std::vector<std::string> llamadas;
    {
        PonCache(cacheVieja);
        PlanFallas medida;
        medida.alLlamar = [&](Llamada, std::string_view) {
            if (tras >= 0) {
                ++tras;
                llamadas.push_back(medida.llamadas.back());
            }
        };
        medida.alPaso = [&](std::string_view paso) {
            if (paso == "copia" && tras >= 0) {
                llamadas.resize(static_cast<size_t>(tras));
                tras = -2;
            }
        };
        InyeccionFallas inyeccion(medida);
        MnuProyectoInternet_Click(s, elige);
    }
    ASSERT_EQ(tras, -2);
    // The update runs from the first call that names the project after the
    // data's download (which ends with the flush of the run's download folder,
    // named by a number) to the first that names the other project.
    size_t primera = 0, ultima = llamadas.size();
    for (size_t k = 1; k <= llamadas.size(); ++k) {
        const std::string& l = llamadas[k - 1];
        if (l.starts_with("sincroniza carpeta ") && l.find_first_not_of("0123456789", 19) == std::string::npos)
            primera = 0;
        else if (l.find(c.codigo) != std::string::npos && !primera) primera = k;
        else if (l.find(c.otro) != std::string::npos && primera && ultima == llamadas.size()) ultima = k;
    }
    ASSERT_GT(primera, 0u);

    int mezclas = 0, viejas = 0, nuevas = 0, puntos = 0;
    for (size_t k = primera; k <= ultima; ++k) {
        const std::string& l = llamadas[k - 1];
        const std::string antes = k > primera ? llamadas[k - 2] : "";
        // A flush changes nothing a kill leaves: the kill right after one is the kill right before it.
        if (antes.starts_with("sincroniza ")) continue;
        if (!c.cadaLlamada && k > primera && !antes.starts_with("renombra ") && !antes.starts_with("borra ")) continue;
        ++puntos;
        const std::string donde = c.codigo + " killed at call " + std::to_string(k) + " (" + l + ")";
        PonCache(cacheVieja);
        tras = -1;
        const bool muerto = CorreEnHijo(
            [&tras, k](PlanFallas& plan) {
                plan.alLlamar = [&tras, k](Llamada, std::string_view) {
                    if (tras >= 0 && static_cast<size_t>(++tras) == k) MuereHijo();
                };
            },
            [&] { MnuProyectoInternet_Click(s, elige); });
        ASSERT_TRUE(muerto) << donde;
        const std::map<std::string, std::string> dejada = Cache();

        ui.mensajes.clear();
        ui.respuestas = {Respuesta::Si};
        SinConexion(c.codigo);
        EXPECT_EQ(ui.UltimoMensaje(),
                  "Los proyectos en ORVAred sin conexión pueden estar desactualizados\n¿Continúa?")
            << donde;
        AbiertoDeLaCache(c.codigo, donde);
        if (const std::string m = Mezcla(c); !m.empty()) {
            ++mezclas;
            ADD_FAILURE() << donde << ": offline, a mix of versions opens: " << m;
        } else {
            (LeeTodo(cache / (c.codigo + "T.QDX")) == vieja[0] ? viejas : nuevas)++;
        }

        PonCache(dejada);
        ui.mensajes.clear();
        Red(c.codigo);
        EXPECT_TRUE(ui.mensajes.empty()) << donde << ": " << ui.UltimoMensaje();
        AbiertoDeLaCache(c.codigo, donde);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(LeeTodo(cache / (c.codigo + "TRD"[i] + ".QDX")), c.nueva[i]) << donde << " " << "TRD"[i];
        std::vector<std::string> quedan, proyectos;
        for (const auto& a : Cache()) quedan.push_back(a.first);
        for (const auto& a : cacheVieja) proyectos.push_back(a.first);
        EXPECT_EQ(quedan, proyectos) << donde;
    }
    EXPECT_EQ(mezclas, 0) << "of " << puntos << " kill points";
    EXPECT_GT(viejas, 0);
    EXPECT_GT(nuevas, 0);
}

// The picked project with a new header, structure and data (a fourth case),
// killed at each call of its update; the other one, whose new header gives only
// a new structure stamp, killed after each rename and removal of its update.
TEST_F(OrvaredInterrumpida, CadaLlamadaDeLaActualizacionDejaUnaVersionEntera) {
    const std::string renovada = Reemplaza(vieja[1], "de prueba", "renovada");
    Archivos alfa = {CabeceraConSellos(8, 12), renovada, vieja[2] + vieja[2].substr(0, 34)};
    const float cuatro = 4;
    std::memcpy(alfa[0].data() + PosNumCasos - 1, &cuatro, sizeof cuatro);
    alfa[2][4] = '2';
    Barre({"ALFA1", "BETA1", "ALFA1", alfa});
    Publica("ALFA1", vieja);
    Barre({"BETA1", "ALFA1", "ALFA1", {CabeceraConSellos(7, 12), renovada, vieja[2]}, false});
}

TEST_F(OrvaredTest, RestaurarVaciaLaCache) {
    EscribeArchivo(cache / "ALFA1T.QDX", "x");
    EscribeArchivo(cache / ".oculto", "x");
    EscribeArchivo(cache / "sub" / "dentro", "x");
    ui.respuestas = {Respuesta::Cancelar};
    MnuAyudaRestaurar_Click(s);
    EXPECT_EQ(ui.mensajes.back().texto, "Se eliminarán todos los archivos temporales bajados de Internet");
    EXPECT_EQ(ui.mensajes.back().botones, Botones::AceptarCancelar);
    EXPECT_EQ(ui.mensajes.back().defecto, 1);
    EXPECT_TRUE(fs::exists(cache / "ALFA1T.QDX"));

    ui.respuestas = {Respuesta::Aceptar};
    MnuAyudaRestaurar_Click(s);
    EXPECT_EQ(ui.UltimoMensaje(), "La conexión a ORVAred fue restaurada");
    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_TRUE(fs::is_empty(cache));
}

TEST_F(OrvaredHttpsTest, DescargaYAbrePorHttps) {
    Fija("Orvawin_CertificadosDescarga", TextoDeRuta(ServidorPrueba::Certificado()));
    Catalogo(PublicaProyecto(sv, "ALFA1"));
    Red("ALFA1");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
    EXPECT_EQ(listado, (std::vector<std::string>{"ALFA1  Encuesta de prueba"}));
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ALFA1");
    EXPECT_EQ(LeeTodo(cache / "ALFA1D.QDX"), LeeTodo(Fixtures() / "proyectos" / "ENCUE" / "ENCUED.QDX"));
}

} // namespace
