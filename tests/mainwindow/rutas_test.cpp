// A project folder named with accents, as a new user names one: shown as
// written in the title, the panels and the messages, and found from the text
// that the settings hold or that the user types.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "mainwindow/arranque.h"
#include "mainwindow/comandos_archivo.h"
#include "mainwindow/procesos.h"
#include "mainwindow/rotulos.h"
#include "platform/rutas.h"
#include "project/proyecto.h"
#include "syntax/archivo_sintaxis.h"

using namespace orva;

namespace {

const std::string kCarpeta = "Encuestas Año 2024";

class CarpetaConAcentos : public prueba::ConSesion {
protected:
    fs::path proyecto;
    std::string texto;   // the project folder as the user reads and types it

    void SetUp() override {
        prueba::FijaUltimoProyecto(carpeta.Ruta(), kCarpeta);
        proyecto = carpeta.Ruta() / RutaDeTexto(kCarpeta) / "ENCUE";
        texto = TextoDeRuta(proyecto);
        ASSERT_NE(texto.find(kCarpeta + "/ENCUE"), std::string::npos);
        ASSERT_TRUE(ArranqueInicial(s));
        ArranqueProyecto(s);
    }
};

TEST_F(CarpetaConAcentos, SeReabreDesdeLaConfiguracionYSeMuestraComoSeEscribio) {
    EXPECT_EQ(s.Proyecto.CodigoProyecto, "ENCUE");
    EXPECT_EQ(s.Proyecto.CarpetaProyecto, proyecto);
    EXPECT_EQ(TituloVentana(s).rfind(texto + "/ENCUE ", 0), 0u) << TituloVentana(s);
}

TEST_F(CarpetaConAcentos, LasSintaxisSeGuardanYAbrenPorElNombreEscrito) {
    s.Ventana.ProcesoActual = ProcesoTablas;
    s.Ventana.Cajas[1].Text = "t 1\r\n";
    // Guardar: the path the file dialog gives; the panel shows it as written.
    MnuArchivoGuardar(s, [&](const DialogoArchivo&) { return std::optional<fs::path>(proyecto / "ENCUE.tab"); });
    EXPECT_TRUE(fs::exists(proyecto / "ENCUE.tab"));
    EXPECT_EQ(RutaPanelArchivo(s), proyecto / "ENCUE.tab");
    // The name typed by the user finds the same file.
    PoneTextoCaja(s, 1, "");
    s.Ventana.SintaxisModificada[1] = false;
    AbreArchivoEnCaja(s, 1, texto + "/ENCUE.tab");
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "t 1\r\n");
    EXPECT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();
}

TEST_F(CarpetaConAcentos, LosMensajesNombranLaCarpetaComoSeEscribio) {
    fs::remove(proyecto / "ENCUED.QDX");
    s.MensajeError.clear();
    AbreProyecto(s, 0);
    EXPECT_NE(s.MensajeError.find("No existe " + texto + "/ENCUED.QDX"), std::string::npos) << s.MensajeError;
}

} // namespace
