// Help files, every one fetched by the same routine from a loopback server:
// once into the work folder (or anew every time), a 200 kept, and a 404, a cut
// body, a blank file, the server's not-found page or no server refused with
// the same message and nothing left behind.
#include <gtest/gtest.h>

#include <atomic>

#include "comun/prueba.h"
#include "comun/rutas_descarga.h"
#include "network/ayuda.h"
#include "network/descarga_archivo.h"
#include "project/parametros.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class Ayuda : public ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.Carpetas.CarpetaParametros = carpeta.Ruta() / "Orvawin_BDGA";
        s.Proyecto.Carpetas.CarpetaTrabajo = carpeta.Ruta() / "trabajo";
        fs::create_directories(s.Proyecto.Carpetas.CarpetaParametros);
        fs::create_directories(s.Proyecto.Carpetas.CarpetaTrabajo);
    }
    void Fija(const std::string& clave, const std::string& valor) { ASSERT_EQ(GrabaParametro(s, clave, valor), ""); }
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> m;
        for (const auto& x : ui.mensajes) m.push_back(x.texto);
        return m;
    }
};

TEST_F(Ayuda, SeTraeUnaVezYNuncaSeGuardaUnaRespuestaMala) {
    ServidorPrueba sv;
    PonRutas(sv);
    std::atomic<int> pedidos{0};
    auto& r = sv.Rutas();
    r.Get("/download/orvawin_ayuda_tablas.rtf", [&](const httplib::Request&, httplib::Response& res) {
        ++pedidos;
        res.set_content("{\\rtf1 * Estructura}", "application/rtf");
    });
    r.Get("/download/blanca.rtf", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("  \r\n\t ", "application/rtf");
    });
    r.Get("/download/pagina.rtf", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>No se encuentra la página</html>", "text/html");
    });
    r.Get("/download/pagina_utf8.rtf", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>No se encuentra la p\xC3\xA1gina</body></html>", "text/html; charset=utf-8");
    });
    r.Get("/download/cortada.rtf", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(2048, "application/rtf", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write(Cuerpo(1024).data(), 1024);
            return false;
        });
    });
    Fija("Orvawin_ServidorPrincipal", sv.Anfitrion());
    const fs::path trabajo = s.Proyecto.Carpetas.CarpetaTrabajo;

    s.Ventana.ProcesoActual = 5;
    EXPECT_EQ(ArchivoAyuda(s), "orvawin_ayuda_tablas.rtf");
    fs::path ruta;
    ASSERT_TRUE(TraeArchivoAyuda(s, ArchivoAyuda(s), ruta));
    EXPECT_EQ(ruta, trabajo / "orvawin_ayuda_tablas.rtf");
    EXPECT_EQ(s.Red.UrlDescarga, sv.Anfitrion() + "/download/orvawin_ayuda_tablas.rtf");
    EXPECT_EQ(LeeTodo(ruta), "{\\rtf1 * Estructura}");
    // The second request uses the copy in the work folder; `deNuevo` fetches it again.
    ASSERT_TRUE(TraeArchivoAyuda(s, ArchivoAyuda(s), ruta));
    EXPECT_EQ(pedidos.load(), 1);
    ASSERT_TRUE(TraeArchivoAyuda(s, ArchivoAyuda(s), ruta, sv.Anfitrion() + "/download/orvawin_ayuda_tablas.rtf", true));
    EXPECT_EQ(pedidos.load(), 2);
    EXPECT_TRUE(ui.mensajes.empty());

    for (const char* nombre : {"no_publicada.rtf", "cortada.rtf", "blanca.rtf", "pagina.rtf", "pagina_utf8.rtf"}) {
        ui.mensajes.clear();
        EXPECT_FALSE(TraeArchivoAyuda(s, nombre, ruta)) << nombre;
        EXPECT_EQ(Mensajes(), std::vector<std::string>{"Archivo no encontrado"}) << nombre;
        EXPECT_FALSE(fs::exists(trabajo / nombre)) << nombre;
    }
    // A file already in the work folder is shown without the network; with no
    // server nothing arrives.
    EscribeArchivo(trabajo / "local.rtf", "* Novedades");
    Fija("Orvawin_ServidorPrincipal", "127.0.0.1:" + std::to_string(PuertoCerrado()));
    ui.mensajes.clear();
    EXPECT_TRUE(TraeArchivoAyuda(s, "local.rtf", ruta));
    EXPECT_TRUE(ui.mensajes.empty());
    EXPECT_FALSE(TraeArchivoAyuda(s, "otra.rtf", ruta));
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"Archivo no encontrado"});

    s.Ventana.ProcesoActual = 1;
    EXPECT_EQ(ArchivoAyuda(s), "orvawin_ayuda_manual202612.rtf");
}

} // namespace
