// Help files fetched once into the work folder from the primary host: a file
// arrives and is kept; a missing file, an empty body or the server's page of a
// missing file is refused, and nothing stays behind.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "comun/rutas_descarga.h"
#include "network/ayuda.h"
#include "project/parametros.h"

using namespace orva;
using namespace orva::prueba;

namespace {

TEST(Ayuda, SeDescargaUnaVezYSeRechazaLoQueNoEsElArchivo) {
    CarpetaPrueba carpeta;
    InteraccionGuion ui;
    Sesion s{ui};
    s.Proyecto.Carpetas.CarpetaParametros = carpeta.Ruta() / "Orvawin_BDGA";
    s.Proyecto.Carpetas.CarpetaTrabajo = carpeta.Ruta() / "trabajo";
    fs::create_directories(s.Proyecto.Carpetas.CarpetaParametros);
    fs::create_directories(s.Proyecto.Carpetas.CarpetaTrabajo);
    ServidorPrueba sv;
    int pedidos = 0;
    sv.Rutas().Get("/download/orvawin_ayuda_tablas.rtf", [&pedidos](const httplib::Request&, httplib::Response& r) {
        ++pedidos;
        r.set_content("{\\rtf1 * Estructura}", "application/rtf");
    });
    sv.Rutas().Get("/download/vacia.rtf", [](const httplib::Request&, httplib::Response& r) { r.set_content("   ", "text/plain"); });
    sv.Rutas().Get("/download/pagina.rtf", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("<html>No se encuentra la página</html>", "text/html");
    });
    ASSERT_EQ(GrabaParametro(s, "Orvawin_ServidorPrincipal", sv.Anfitrion()), "");

    s.Ventana.ProcesoActual = 5;
    EXPECT_EQ(ArchivoAyuda(s), "orvawin_ayuda_tablas.rtf");
    fs::path ruta;
    ASSERT_TRUE(ObtieneAyuda(s, ArchivoAyuda(s), ruta));
    EXPECT_EQ(ruta, s.Proyecto.Carpetas.CarpetaTrabajo / "orvawin_ayuda_tablas.rtf");
    EXPECT_EQ(LeeTodo(ruta), "{\\rtf1 * Estructura}");
    ASSERT_TRUE(ObtieneAyuda(s, ArchivoAyuda(s), ruta));
    EXPECT_EQ(pedidos, 1);
    EXPECT_TRUE(ui.mensajes.empty());

    for (const char* nombre : {"vacia.rtf", "pagina.rtf", "no_publicada.rtf"}) {
        EXPECT_FALSE(ObtieneAyuda(s, nombre, ruta)) << nombre;
        EXPECT_EQ(ui.UltimoMensaje(), "Archivo no encontrado");
        EXPECT_FALSE(fs::exists(ruta)) << nombre;
    }
    s.Ventana.ProcesoActual = 1;
    EXPECT_EQ(ArchivoAyuda(s), "orvawin_ayuda_manual202612.rtf");
}

} // namespace
