/*
 * Checks how version texts are compared, and how the version a project requires is changed and
 * later enforced. The first test works on plain strings. The others run the commands on an open
 * project and read the result from the session, the boxes shown and the version field of the
 * header file. An accepted version is stored at once but takes effect when the project is opened
 * again.
 */
#include <gtest/gtest.h>

#include "project/version.h"
#include "proyecto_comun.h"

using namespace orva;
using namespace orva::prueba;

namespace {

TEST(Versiones, Comparaciones) {
    EXPECT_EQ(VersionRequerida("6.13.1", "6.12.48"), "6.13");
    // A higher third part alone does not demand a newer program; a fourth part, as in the next
    // line, makes the third one binding.
    EXPECT_EQ(VersionRequerida("6.12.50", "6.12.48"), "");
    EXPECT_EQ(VersionRequerida("6.12.50.1", "6.12.48"), "6.12.50");
    EXPECT_EQ(VersionRequerida("7", "6.12.48"), "7");
    EXPECT_EQ(VersionRequerida("5.99.99.9", "6.12.48"), "");
    EXPECT_TRUE(VersionAnterior("6.10.5.1", "6.12.48"));
    EXPECT_TRUE(VersionAnterior("2.1.1", "6.12.48"));
    EXPECT_FALSE(VersionAnterior("6.12.1", "6.12.48"));
    EXPECT_FALSE(VersionAnterior("7.0", "6.12.48"));
    EXPECT_EQ(VersionDeCampo("  versión   6.1.2   "), "6.1.2");
    // A field without a number counts as version 2.1.1.
    EXPECT_EQ(VersionDeCampo("Versión"), "2.1.1");
    EXPECT_EQ(VersionDeCampo(""), "2.1.1");
    EXPECT_EQ(VersionDeCampo("6.1.2"), "6.1.2");
    EXPECT_LT(ComparaVersiones("6.12.48", "6.12.48.1"), 0);
    // A part that is absent compares as zero.
    EXPECT_EQ(ComparaVersiones("6.12.48", "6.12.48.0"), 0);
    EXPECT_GT(ComparaVersiones("6.13.0", "6.12.99"), 0);
}

class VersionComandos : public ConEncue {
protected:
    void SetUp() override {
        ConEncue::SetUp();
        // Cleared so that the -1 expected later can come from the command alone.
        s.Proyecto.EdicionDesactualizada = 0;
    }
    std::string Campo() { return LeeTodo(p / "ENCUET.QDX").substr(145, 30); }
};

TEST_F(VersionComandos, CambiarVersion) {
    struct Caso {
        std::string respuesta;
        std::string mensaje;    // "" when accepted
        std::string campo;      // the field afterwards
    };
    const std::string refusal = "Versión no permitida";
    // The order of the rows matters: they run on one project, so each accepted version becomes the
    // minimum for the rows after it.
    const Caso casos[] = {
        {"6.12", refusal, CampoHecho("6.12.48")},
        {"6.x.1", refusal, CampoHecho("6.12.48")},
        {"6.1 2.3", refusal, CampoHecho("6.12.48")},
        {"6,1.2.3", refusal, CampoHecho("6.12.48")},
        {"  6.12.48.1  ", "", CampoHecho("6.12.48.1")},
        {"7.0.0", "", CampoHecho("7.0.0")},
        {"7.0.0.final-de-una-version-larga", "", CampoHecho("7.0.0.final-de-una-version-larga")},
        // Never lower than what the project requires now.
        {"6.12.48", refusal + "\nLa versión requerida no puede ser menor que 7.0.0.final-de-una-ver",
         CampoHecho("7.0.0.final-de-una-ver")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        ui.mensajes.clear();
        ui.textos = {c.respuesta};
        CambiaVersionProyecto(s);
        EXPECT_EQ(ui.preguntasTexto.back(), "Grabar versión");
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        EXPECT_EQ(Campo(), c.campo);
        if (c.mensaje.empty()) {
            // The session keeps the whole trimmed reply, but the 30-byte field has 22 left after
            // its leading word and blank. That is why the last row's message shows the long
            // version cut at "ver".
            EXPECT_EQ(s.Proyecto.VersionProyecto, Recorta(c.respuesta));
            EXPECT_EQ(s.Proyecto.EdicionDesactualizada, -1);
        }
    }
}

TEST_F(VersionComandos, CancelarNoCambiaNada) {
    // Cancelling the box and answering with blanks are both taken as no change, without any
    // message.
    ui.cancelaciones = {true};
    CambiaVersionProyecto(s);
    ui.textos = {"   "};
    CambiaVersionProyecto(s);
    EXPECT_EQ(Campo(), CampoHecho("6.12.48"));
    EXPECT_EQ(s.Proyecto.EdicionDesactualizada, 0);
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(VersionComandos, LaVersionCambiadaRigeEnLaProximaApertura) {
    ui.textos = {"6.13.0"};
    CambiaVersionProyecto(s);
    AbreProyecto(s, 1);
    // Drops earlier boxes, so that the count below covers the reopening alone.
    ui.mensajes.clear();
    Abre(p);
    EXPECT_EQ(ui.mensajes.size(), 1u);
    EXPECT_NE(ui.UltimoMensaje().find("version 6.13 o superior"), std::string::npos);
}

TEST_F(VersionComandos, MostrarSellos) {
    MuestraSellosVersion(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Versión datos: " + std::to_string(s.Proyecto.SelloDatos) +
                                      "\nVersión estructura: " + std::to_string(s.Proyecto.SelloEstructura));
}

} // namespace
