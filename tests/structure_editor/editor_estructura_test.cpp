// The structure editor's work over a copy of the fixture project: where the
// caret goes on opening, Generar with its copy of the previous text, a failed
// save, and Precompilar.
#include <gtest/gtest.h>

#include "comun/falla_cada_llamada.h"
#include "comun/prueba.h"
#include "platform/fallas.h"
#include "platform/rutas.h"
#include "project/carpetas.h"
#include "project/estructura_anterior.h"
#include "project/proyecto.h"
#include "project/proyecto_comun.h"
#include "structure_editor/editor_estructura.h"

namespace orva {
namespace {

class EditorEstructura : public prueba::ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(prueba::AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
        ruta = s.Proyecto.CarpetaProyecto / "ENCUER.QDX";
        original = prueba::LeeTodo(ruta);
        s.Hooks.GeneraSecuencia = [this](Sesion& ses, int tipo) {
            secuencias.push_back(tipo);
            ses.MensajeError = (tipo == 0 && fallaSecuencia) ? "sin secuencia" : "";
        };
    }
    fs::path ruta;
    std::string original;
    std::vector<int> secuencias;
    bool fallaSecuencia = false;
};

TEST_F(EditorEstructura, PosicionAlAbrir) {
    std::string texto;
    ASSERT_TRUE(CargaTextoEstructura(s, texto));
    EXPECT_EQ(texto, original);
    EXPECT_EQ(s.EditorEstructura.MeTextoViejo, original);
    auto& e = s.EditorEstructura;

    e.MeBuscar = BuscaDeColumna(s, 2);
    EXPECT_EQ(e.MeBuscar, "2\x01" "Edad");
    EXPECT_EQ(PosicionInicial(s, texto), static_cast<long>(texto.find("-2 Edad")));
    // Out of the record: nothing to look for; the caret of the last visit, or 0 past the text.
    EXPECT_EQ(BuscaDeColumna(s, 0), "");
    EXPECT_EQ(BuscaDeColumna(s, static_cast<int32_t>(s.Proyecto.NumColumnas) + 1), "");
    e.MeBuscar.clear();
    e.MeSelStart = 25;
    EXPECT_EQ(PosicionInicial(s, texto), 25);
    e.MeSelStart = static_cast<int32_t>(texto.size());
    EXPECT_EQ(PosicionInicial(s, texto), 0);
    EXPECT_EQ(e.MeSelStart, 0);

    // A title line at the very start counts as no match: the title is tried next.
    const std::string primero = "-1 Sexo\r\n1 Hombre\r\n";
    e.MeBuscar = "1\x01" "Sexo";
    EXPECT_EQ(PosicionInicial(s, primero), 3);
    e.MeBuscar = "9\x01" "Nada";
    EXPECT_EQ(PosicionInicial(s, primero), 0);
    e.MeBuscar = "4\x01" "x";
    EXPECT_EQ(PosicionInicial(s, "-0 T\r\n-&4 x\r\n"), 6);
}

TEST_F(EditorEstructura, GenerarGrabaCompilaYGuardaElTextoAnterior) {
    std::string texto = original;
    texto.replace(texto.find("-2 Edad"), 7, "-2 Años");
    ASSERT_TRUE(GeneraEstructura(s, texto));
    EXPECT_EQ(prueba::LeeTodo(ruta), texto);
    EXPECT_EQ(prueba::LeeTodo(s.Proyecto.CarpetaProyecto / "ENCUER_ANTERIOR.QDX"), original);
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[2], "Años");
    EXPECT_EQ(s.Proyecto.TablasDesactualizadas, 1);
    EXPECT_EQ(secuencias, std::vector<int>{0});
    EXPECT_EQ(s.EditorEstructura.MeTextoViejo, texto);

    // The same text again keeps the copy of the text before it.
    ASSERT_TRUE(GeneraEstructura(s, texto));
    EXPECT_EQ(prueba::LeeTodo(s.Proyecto.CarpetaProyecto / "ENCUER_ANTERIOR.QDX"), original);

    // A failed sequence falls back to natural order.
    fallaSecuencia = true;
    secuencias.clear();
    texto += "-20 Nueva\r\n";
    ASSERT_TRUE(GeneraEstructura(s, texto));
    EXPECT_EQ(secuencias, (std::vector<int>{0, 3}));

    // A text that does not compile is saved all the same, but the structure in memory,
    // its title and the sequence stay as they were.
    secuencias.clear();
    EXPECT_FALSE(GeneraEstructura(s, "-1 Don't know\r\n"));
    EXPECT_EQ(prueba::LeeTodo(ruta), "-1 Don't know\r\n");
    EXPECT_NE(ui.UltimoMensaje().find("LA ESTRUCTURA NO SE CARGÓ"), std::string::npos) << ui.UltimoMensaje();
    EXPECT_TRUE(secuencias.empty());
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[2], "Años");
    EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[20], "Nueva");
    EXPECT_EQ(s.Proyecto.TituloEstudio, "Encuesta de prueba");
    EXPECT_EQ(s.EditorEstructura.MeTextoViejo, "-1 Don't know\r\n");
    EXPECT_EQ(prueba::LeeTodo(s.Proyecto.CarpetaProyecto / "ENCUER_ANTERIOR.QDX"), texto);
}

// The user breaks the structure and fails Generar twice in a row: the second
// never puts the first broken text over the last one that compiled, which a
// new start of the program offers, and loads.
TEST_F(EditorEstructura, DosGenerarFallidosConservanLaUltimaEstructuraQueCompilo) {
    const fs::path anterior = s.Proyecto.CarpetaProyecto / "ENCUER_ANTERIOR.QDX";
    std::string roto = original, otraVez = original;
    // A column past the record's, then another: the line is still broken.
    roto.replace(roto.find("LIS 4 5 6"), 9, "LIS 4 5 60");
    otraVez.replace(otraVez.find("LIS 4 5 6"), 9, "LIS 4 5 70");
    EXPECT_FALSE(GeneraEstructura(s, roto));
    EXPECT_FALSE(GeneraEstructura(s, otraVez));
    EXPECT_EQ(prueba::LeeTodo(ruta), otraVez);
    EXPECT_EQ(prueba::LeeTodo(anterior), original);

    // Leaving asks, as it should; the next start offers the previous text, and Yes loads it.
    ui.mensajes.clear();
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(AceptaSalirConEstructuraNoCargada(s));
    EXPECT_EQ(ui.mensajes.size(), 1u);
    const fs::path proyecto = s.Proyecto.CarpetaProyecto;
    AbreProyecto(s, 1);
    InteraccionGuion ui2;
    Sesion nueva{ui2};
    ASSERT_TRUE(IniciaCarpetasSesion(nueva)) << nueva.MensajeError;
    ui2.respuestas = {Respuesta::Si};
    ASSERT_TRUE(prueba::AbreProyectoDe(nueva, proyecto, "ENCUE")) << nueva.MensajeError;
    ASSERT_FALSE(ui2.mensajes.empty());
    EXPECT_NE(ui2.mensajes.back().texto.find("¿ Desea cargar la estructura anterior"), std::string::npos)
        << ui2.mensajes.back().texto;
    EXPECT_EQ(prueba::LeeTodo(ruta), original);
    EXPECT_EQ(nueva.Proyecto.Estructura.NombreColumna[1], "SEXO");
    EXPECT_EQ(nueva.Proyecto.EstructuraNoCargada, "");
    AbreProyecto(nueva, 1);
}

TEST_F(EditorEstructura, UnaGrabacionFallidaNoTocaNada) {
    PlanFallas plan;
    plan.bytesHastaFalla = 10;
    {
        InyeccionFallas inyeccion(plan);
        EXPECT_FALSE(GeneraEstructura(s, original + "-20 Nueva\r\n"));
    }
    EXPECT_EQ(prueba::LeeTodo(ruta), original);
    EXPECT_FALSE(fs::exists(s.Proyecto.CarpetaProyecto / "ENCUER_ANTERIOR.QDX"));
    EXPECT_NE(ui.UltimoMensaje().find("No se pudo grabar"), std::string::npos);
    EXPECT_TRUE(secuencias.empty());
}

// Generar with each of its system calls failing in turn: the structure file
// holds the old text or the new one as the message said, the structure in
// memory is the one the file holds, and the next open loads it
// (comun/falla_cada_llamada.h).
class GenerarBajoFallas : public prueba::ConVentana {};

TEST_F(GenerarBajoFallas, CadaLlamadaQueFallaDejaElTextoViejoOElNuevoYLoDice) {
    std::string texto;
    prueba::CambioBajoFallas c;
    c.nueva = [&] {
        const fs::path q = CopiaEncueAbierta();
        texto = prueba::LeeTodo(q / "ENCUER.QDX");
        texto.replace(texto.find("-2 Edad"), 7, "-2 Años");
        return q;
    };
    c.cambia = [&] { GeneraEstructura(s, texto); };
    c.estado = [](const fs::path& q) { return prueba::LeeTodo(q / "ENCUER.QDX"); };
    c.reabre = [&](const fs::path& q) {
        Abre(q);
        EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[2], c.estado(q).find("Años") != std::string::npos ? "Años" : "Edad");
    };
    c.nadaCambio = "No se pudo grabar ";
    c.enSesion = [&](bool hecho, const std::string& donde) {
        EXPECT_EQ(s.Proyecto.Estructura.TituloColumna[2], hecho ? "Años" : "Edad") << donde;
    };
    prueba::FallaCadaLlamada(s, ui, c);
}

TEST_F(EditorEstructura, Precompilar) {
    std::string vista;
    ASSERT_TRUE(PrecompilaEstructura(s, "-1 Sexo\r\n!comentario\r\n1 Hombre\r\n", vista)) << s.MensajeError;
    EXPECT_EQ(vista.find("comentario"), std::string::npos) << vista;
    EXPECT_NE(vista.find("Hombre"), std::string::npos) << vista;
    s.Ventana.ProcesoActual = 5;
    EXPECT_FALSE(PrecompilaEstructura(s, "-1 'a-\r\n", vista));
    EXPECT_FALSE(s.MensajeError.empty());
    EXPECT_EQ(s.Ventana.ProcesoActual, 5);
}

} // namespace
} // namespace orva
