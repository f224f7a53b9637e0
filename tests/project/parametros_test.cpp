/*
 * Checks settings kept one to a file, where the key names the .ini file and the first line is the
 * value. A key without a file gives its built-in default in silence, while a file that exists but
 * cannot be read gives the default and shows a message. The tests write through GrabaParametro or
 * straight to the disk, and read back through Lee.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "project/carpetas.h"
#include "project/parametros.h"

using namespace orva;
using namespace orva::prueba;

namespace {

class Parametros : public ConSesion {
protected:
    void SetUp() override { ASSERT_TRUE(IniciaCarpetasSesion(s)); }
    std::string Lee(const std::string& clave) {
        // Starts from junk so that a reader that leaves the variable alone fails the comparison,
        // also for keys whose default is empty.
        std::string v = "basura";
        LeeParametro(s, clave, v);
        return v;
    }
    fs::path Archivo(const std::string& clave) { return s.Proyecto.Carpetas.CarpetaParametros / (clave + ".ini"); }
};

TEST_F(Parametros, ConLaCarpetaVaciaCadaClaveDaSuValorPredeterminado) {
    const std::pair<const char*, const char*> casos[] = {
        {"Orvawin_MostrarBotones", "1"},
        {"Orvawin_ColorFondoBotones", "15330541"},
        {"Orvawin_NombreFuenteTexto", "fixedsys"},
        {"Orvawin_BoldFuenteTexto", "false"},
        {"Orvawin_TamañoFuenteTexto", "9"},
        {"Orvawin_ColorFuenteTexto", "0"},
        {"Orvawin_ColorFondoTexto", "16777215"},
        {"Orvawin_ColorFondoTextoSegundo", "15396590"},
        {"Orvawin_BoldFuenteDatos", "false"},
        {"Orvawin_TamañoFuenteDatos", "9"},
        {"Orvawin_ColorFuenteDatos", "0"},
        {"Orvawin_ColorDatosOscuro", "15396590"},
        {"Orvawin_ColorDatosClaro", "16777215"},
        {"Orvawin_ColorDatosAutomatico", "15396590"},
        {"Orvawin_EditorTextoExterno", "xdg-open"},
        {"Orvawin_Salto_Col", "10"},
        {"Orvawin_Datos_BuscarColumna", " 0.2 0.6 0.3 0.4 0"},
        {"Orvawin_CarpetaEncuesta", ""},
        {"Orvawin_CodigoEncuesta", ""},
        {"Orvawin_GeneradorPresentaciones", ""},
        {"Orvawin_ExportadorSTG", ""},
        {"Orvawin_modeloPPP", ""},
        {"orvawin_insertarexcel", ""},
        {"ServidorDescarga", ""},          // its reader applies "A"
        {"orvawin_mostrarbotones", ""},    // keys compare exactly
    };
    for (const auto& [clave, valor] : casos) EXPECT_EQ(Lee(clave), valor) << clave;
    // A missing file is the normal state of a setting, so it must not raise the message that an
    // unreadable one does.
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(Parametros, GrabaUnaLineaYLaLeeDeVuelta) {
    EXPECT_EQ(GrabaParametro(s, "Orvawin_Salto_Col", "5"), "");
    EXPECT_EQ(LeeTodo(Archivo("Orvawin_Salto_Col")), "5\r\n");
    EXPECT_EQ(Lee("Orvawin_Salto_Col"), "5");
    // The key is the file name, accents included, named as the file system names files (UTF-8).
    EXPECT_EQ(GrabaParametro(s, "Orvawin_TamañoFuenteTexto", "12"), "");
    // The u8 literal gives the path the name in UTF-8 whatever encoding the plain literals use, so
    // this finds the file only if the key was converted on writing.
    EXPECT_EQ(LeeTodo(s.Proyecto.Carpetas.CarpetaParametros / u8"Orvawin_TamañoFuenteTexto.ini"), "12\r\n");
    EXPECT_EQ(Lee("Orvawin_TamañoFuenteTexto"), "12");
    // Only the first line is the value.
    EXPECT_EQ(GrabaParametro(s, "Orvawin_CarpetaEncuesta", "/datos/uno\r\n/datos/dos"), "");
    EXPECT_EQ(Lee("Orvawin_CarpetaEncuesta"), "/datos/uno");
    // Written directly, without GrabaParametro, to have a line that ends in LF alone.
    EscribeArchivo(Archivo("Orvawin_CodigoEncuesta"), "ABCDE\nXYZ");
    EXPECT_EQ(Lee("Orvawin_CodigoEncuesta"), "ABCDE");
    // An empty value is a stored value, not the default.
    EXPECT_EQ(GrabaParametro(s, "Orvawin_MostrarBotones", ""), "");
    // Had the file been taken as missing, this would give the default, "1".
    EXPECT_EQ(Lee("Orvawin_MostrarBotones"), "");
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(Parametros, UnArchivoVacioMuestraElAvisoYDaElPredeterminado) {
    // Zero bytes hold no first line, unlike a stored empty value, which has its line end.
    EscribeArchivo(Archivo("Orvawin_Salto_Col"), "");
    EXPECT_EQ(Lee("Orvawin_Salto_Col"), "10");
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_EQ(ui.mensajes[0].texto, "Orvawin_Salto_Col 62\n\nENVÍE ESTE MENSAJE A SOPORTE ORVA, POR FAVOR");
    // A key that names a folder cannot be read either.
    fs::create_directories(Archivo("Orvawin_NombreFuenteTexto"));
    // The folder that stands where the .ini file should be adds the second message, and the
    // default is still given.
    EXPECT_EQ(Lee("Orvawin_NombreFuenteTexto"), "fixedsys");
    EXPECT_EQ(ui.mensajes.size(), 2u);
    // A failed write is told by the returned text, where empty means success.
    EXPECT_NE(GrabaParametro(s, "Orvawin_NombreFuenteTexto", "x"), "");
}

} // namespace
