// Start-up with the last project named in the settings.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "mainwindow/arranque.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class Arranque : public ConSesion {};

TEST_F(Arranque, UnCodigoDeLosParametrosQueNoEsUnNombreNoLlegaAUnaRuta) {
    FijaUltimoProyecto(carpeta.Ruta());
    // The setting names a file outside the project's folder.
    EscribeArchivo(carpeta.Ruta() / "Orvawin_BDGA" / "Orvawin_CodigoEncuesta.ini", "../proyectos/ENCUE\r\n");
    ASSERT_TRUE(ArranqueInicial(s));
    ArranqueProyecto(s);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "NUEVO");
    EXPECT_EQ(s.Proyecto.CodigoLocal, "");
    EXPECT_TRUE(ui.mensajes.empty());

    // The same project under its own code opens.
    FijaUltimoProyecto(carpeta.Ruta() / "otra");
    EscribeArchivo(carpeta.Ruta() / "Orvawin_BDGA" / "Orvawin_CarpetaEncuesta.ini",
                   (carpeta.Ruta() / "otra" / "proyectos" / "ENCUE").string() + "\r\n");
    EscribeArchivo(carpeta.Ruta() / "Orvawin_BDGA" / "Orvawin_CodigoEncuesta.ini", "ENCUE\r\n");
    ArranqueProyecto(s);
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
    EXPECT_EQ(s.Proyecto.NumColumnas, 30);
}

} // namespace
