// Column names that hold an "@": the syntax reads "@N", "@W", "@R" ... as its
// special variables and ends a name at "@", so such a name would silently mean
// something else. Generar and the open say so, naming each column, and load.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "platform/interaccion_guion.h"
#include "platform/texto.h"
#include "project/carpetas.h"
#include "project/proyecto.h"
#include "structure_editor/editor_estructura.h"

namespace orva {
namespace {

class NombresConArroba : public prueba::ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        original = prueba::LeeTodo(s.Proyecto.CarpetaProyecto / "ENCUER.QDX");
    }
    std::string original;
};

TEST_F(NombresConArroba, GenerarYAbrirLosNombranYCargan) {
    const std::string texto = Reemplaza(Reemplaza(original, "NOM SEXO", "NOM E@N"), "NOM EDAD", "NOM @N");
    ui.mensajes.clear();
    ASSERT_TRUE(GeneraEstructura(s, texto)) << ui.UltimoMensaje();
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string aviso = ui.UltimoMensaje();
    EXPECT_EQ(aviso.rfind("Nombres de columna con \"@\": la sintaxis no los lee como nombres", 0), 0u) << aviso;
    EXPECT_NE(aviso.find("\n\nColumna 1: E@N\nColumna 2: @N\n\n"), std::string::npos) << aviso;
    EXPECT_EQ(s.Proyecto.Estructura.NombreColumna[1], "E@N");
    EXPECT_EQ(s.Proyecto.EstructuraNoCargada, "");

    // The project as stored opens, with its structure, and says so again.
    const fs::path proyecto = s.Proyecto.CarpetaProyecto;
    AbreProyecto(s, 1);
    InteraccionGuion ui2;
    Sesion otra{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(otra)) << otra.MensajeError;
    ASSERT_TRUE(prueba::AbreProyectoDe(otra, proyecto, "ENCUE")) << otra.MensajeError;
    EXPECT_EQ(otra.Proyecto.Estructura.NombreColumna[2], "@N");
    EXPECT_EQ(otra.Proyecto.Estructura.TituloColumna[4], "Marcas conocidas");
    ASSERT_EQ(ui2.mensajes.size(), 1u);
    EXPECT_EQ(ui2.UltimoMensaje(), aviso);

    // Names without "@" say nothing.
    ui2.mensajes.clear();
    ASSERT_TRUE(GeneraEstructura(otra, original));
    EXPECT_TRUE(ui2.mensajes.empty()) << ui2.UltimoMensaje();
}

} // namespace
} // namespace orva
