// The appearance settings: what applies after Restaurar, the font command's
// stored size and its whole-number application, the colour commands, the
// button bar's toggle, and the splitters' arithmetic at and past their limits.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "dataeditor/editor.h"
#include "dataeditor/opciones.h"
#include "project/apariencia.h"
#include "mainwindow/divisores.h"
#include "mainwindow/procesos.h"
#include "mainwindow/rotulos.h"
#include "project/parametros.h"

namespace orva::prueba {
namespace {

// Settings are stored as text by GrabaParametro or by a command, then read back raw with Lee or
// typed through readers such as LeeAparienciaTexto and CargaDatos, so both the stored form and its
// reading are checked. Dialog answers have to be queued in ui before the command that asks for
// them. The splitter tests need no session: plain structs pass between a drag, which changes
// EstadoVentana, and a layout, which returns the positions the next drag starts from.
class Apariencia : public ConSesion {
protected:
    void SetUp() override {
        s.Proyecto.Carpetas.CarpetaParametros = carpeta.Ruta() / "Parametros";
        fs::create_directories(s.Proyecto.Carpetas.CarpetaParametros);
    }
    // The result of LeeParametro is ignored. A key the test has not written can still give a
    // value: ColoresYBotones expects "1" for Orvawin_MostrarBotones before storing anything there.
    std::string Lee(const std::string& clave) {
        std::string v;
        LeeParametro(s, clave, v);
        return v;
    }
};

TEST_F(Apariencia, RestaurarVuelveALosValoresDeFabrica) {
    // Other values have to be stored first, or the checks below could pass without the restore
    // doing anything.
    for (const char* clave : {"Orvawin_NombreFuenteTexto", "Orvawin_ColorFuenteTexto", "Orvawin_ColorFondoTextoSegundo"})
        ASSERT_EQ(GrabaParametro(s, clave, "123"), "");
    RestauraAparienciaTexto(s);
    const AparienciaTexto a = LeeAparienciaTexto(s);
    EXPECT_EQ(a.nombre, "fixedsys");
    EXPECT_TRUE(a.hayTamano);
    EXPECT_EQ(a.tamano, 9);
    EXPECT_FALSE(a.negrita);
    EXPECT_EQ(a.colorFuente, 0);
    EXPECT_EQ(a.colorFondo, 16777215);
    EXPECT_EQ(a.colorFondoSegundo, 15396590);
    // An empty setting leaves that property alone.
    ASSERT_EQ(GrabaParametro(s, "Orvawin_ColorFondoTexto", ""), "");
    EXPECT_FALSE(LeeAparienciaTexto(s).hayColorFondo);
}

// Settings edited by hand to a number no colour, size or jump is (past a long):
// each is taken as not set, never converted into some other number; the colour
// and font choosers start from them alike.
TEST_F(Apariencia, NumerosFueraDeTodoRangoSeTomanComoNoPuestos) {
    const char* claves[] = {"Orvawin_ColorFuenteTexto",  "Orvawin_ColorFondoTexto",  "Orvawin_ColorFondoTextoSegundo",
                            "Orvawin_TamañoFuenteTexto", "Orvawin_MostrarBotones",   "Orvawin_ColorFuenteDatos",
                            "Orvawin_ColorDatosClaro",   "Orvawin_ColorDatosOscuro", "Orvawin_Salto_Col"};
    // Exponent and plain digits are each tried with both signs. A 64-bit long ends at
    // 9223372036854775807, nineteen digits, so twenty nines cannot fit.
    for (const char* numero : {"1e30", "-1E30", "99999999999999999999", "-99999999999999999999"}) {
        for (const char* clave : claves) ASSERT_EQ(GrabaParametro(s, clave, numero), "");
        const AparienciaTexto a = LeeAparienciaTexto(s);
        EXPECT_FALSE(a.hayTamano || a.hayColorFuente || a.hayColorFondo || a.hayColorFondoSegundo) << numero;
        EXPECT_FALSE(MuestraBotones(s)) << numero;
        EXPECT_EQ(ColorBotones(s), 0) << numero;
        const AparienciaDatos d = LeeAparienciaDatos(s);
        EXPECT_EQ(d.ColorTexto, 0) << numero;
        EXPECT_FALSE(d.FondoDatos || d.FondoTitulos) << numero;
        // Set again on each pass: finding the 7 afterwards shows that the bad number was skipped,
        // not replaced by 0.
        s.Datos.MeSaltoCol = 7;
        CargaDatos(s);
        EXPECT_EQ(s.Datos.MeSaltoCol, 7) << numero;
        // The choosers, cancelled: nothing stored.
        EXPECT_FALSE(EligeColorParametro(s, "Orvawin_ColorFondoTexto"));
        EligeColorDatos(s, "Orvawin_ColorDatosClaro");
        MnuOpcionesConfigurarFuenteDatos(s);
        EXPECT_EQ(Lee("Orvawin_ColorDatosClaro"), numero);
    }
}

TEST_F(Apariencia, LaFuenteGuardaSuFraccionYSeAplicaEntera) {
    // The two halves pin down the rounding: 10.5 gives 10 and 11.5 gives 12, so ties go to the
    // even number. Rounding halves up would give 11 for the first, and cutting off the fraction 11
    // for the second. The case of 12 has to stay last, because the cancel check after the loop
    // expects it still stored.
    struct {
        double tamano;
        const char* guardado;
        int aplicado;
    } casos[] = {{10.5, "10.5", 10}, {11.5, "11.5", 12}, {9.25, "9.25", 9}, {12, "12", 12}};
    for (const auto& c : casos) {
        Fuente f;
        f.nombre = "DejaVu Sans Mono";
        f.tamano = c.tamano;
        f.negrita = true;
        f.cursiva = true;
        f.color = 255;
        ui.fuentesElegidas.push_back(f);
        // Neither the 255 in f.color nor the 16711680 passed here may reach
        // Orvawin_ColorFuenteTexto, which is checked after the loop.
        ASSERT_TRUE(EligeFuenteTexto(s, 16711680));
        EXPECT_EQ(Lee("Orvawin_TamañoFuenteTexto"), c.guardado);
        EXPECT_EQ(LeeAparienciaTexto(s).tamano, c.aplicado) << c.tamano;
    }
    EXPECT_EQ(Lee("Orvawin_NombreFuenteTexto"), "DejaVu Sans Mono");
    EXPECT_EQ(Lee("Orvawin_BoldFuenteTexto"), "True");
    EXPECT_TRUE(LeeAparienciaTexto(s).negrita);
    // The chooser's colour is not a setting.
    EXPECT_EQ(Lee("Orvawin_ColorFuenteTexto"), "0");

    // Cancelled: nothing changes.
    ui.fuentesElegidas.push_back(std::nullopt);
    EXPECT_FALSE(EligeFuenteTexto(s, 0));
    EXPECT_EQ(Lee("Orvawin_TamañoFuenteTexto"), "12");
}

TEST_F(Apariencia, ColoresYBotones) {
    // The answers are taken in order: 255 for the first call, then a cancel, which must leave that
    // 255 stored.
    ui.coloresElegidos = {long{255}, std::nullopt};
    EXPECT_TRUE(EligeColorParametro(s, "Orvawin_ColorFondoTextoSegundo"));
    EXPECT_EQ(Lee("Orvawin_ColorFondoTextoSegundo"), "255");
    EXPECT_FALSE(EligeColorParametro(s, "Orvawin_ColorFondoTextoSegundo"));
    EXPECT_EQ(Lee("Orvawin_ColorFondoTextoSegundo"), "255");

    // Twice gives the state back; a stored value other than "1" counts as hidden.
    EXPECT_EQ(Lee("Orvawin_MostrarBotones"), "1");
    AlternaBotones(s);
    EXPECT_EQ(Lee("Orvawin_MostrarBotones"), "0");
    AlternaBotones(s);
    EXPECT_EQ(Lee("Orvawin_MostrarBotones"), "1");
    ASSERT_EQ(GrabaParametro(s, "Orvawin_MostrarBotones", "si"), "");
    AlternaBotones(s);
    EXPECT_EQ(Lee("Orvawin_MostrarBotones"), "1");

    // The first entry has to spell out std::pair: it fixes the element type that the bare braces
    // after it convert to.
    for (auto [texto, valor] : {std::pair{"True", true}, {"false", false}, {"-1", true}, {"0", false}, {"", false}})
        EXPECT_EQ(LeeVerdad(texto), valor) << texto;
}

TEST(Divisores, ArrastreDentroYFueraDeLosLimites) {
    EntradaDisposicion e;
    e.Ancho = 15000;
    e.Alto = 10000;
    e.Proceso = ProcesoNavegacion;
    e.PosicionDivisorVertical = 6000;
    e.PosicionDivisorHorizontal = 3000;
    EstadoVentana v;
    v.PosicionDivisorVertical = 6000;
    v.PosicionDivisorHorizontal = 3000;
    // Feeds the current positions into the layout and writes the resulting ones back to v, so each
    // drag starts from where the previous layout left the splitter.
    auto disponer = [&] {
        e.PosicionDivisorVertical = v.PosicionDivisorVertical;
        e.PosicionDivisorHorizontal = v.PosicionDivisorHorizontal;
        const Disposicion d = CalculaDisposicion(e);
        v.PosicionDivisorVertical = d.PosicionDivisorVertical;
        v.PosicionDivisorHorizontal = d.PosicionDivisorHorizontal;
        return d;
    };
    Disposicion d = disponer();
    // The gap between the panes begins 200 into the handle.
    EXPECT_EQ(d.Fg3.Right(), d.Image1.Left + 200);

    // The cases build on each other, so their order matters. x counts from the handle, with 200
    // meaning no movement: from 6000, 1200 adds 1000 and gives 7000, then -800 takes 1000 off
    // again. The last two run past the edges and stop at 14100 and 500.
    struct {
        double x;
        float esperado;
    } vertical[] = {{200, 6000}, {1200, 7000}, {-800, 6000}, {20000, 15000 - 900}, {-30000, 500}};
    for (const auto& c : vertical) {
        SueltaDivisorVertical(v, c.x, e.Ancho);
        // Compared before disponer runs, since that may rewrite the position but leaves the
        // proportion as it was.
        EXPECT_FLOAT_EQ(v.ProporcionDivisorVertical, v.PosicionDivisorVertical / 15000);
        disponer();
        EXPECT_FLOAT_EQ(v.PosicionDivisorVertical, c.esperado) << c.x;
    }

    // Here the position grows as y falls, and 100 means no movement: 600 takes 500 off 3000, and
    // -400 puts it back. The upper limit comes from d, still the first layout, as its splitter
    // position plus the height of Fg5, less 100.
    struct {
        double y;
        float esperado;
    } horizontal[] = {{100, 3000}, {600, 2500}, {-400, 3000}, {10000, 200},
                      {-50000, static_cast<float>(d.PosicionDivisorHorizontal + d.Fg5.Height - 100)}};  // pane height less 100
    for (const auto& c : horizontal) {
        SueltaDivisorHorizontal(v, c.y);
        disponer();
        EXPECT_FLOAT_EQ(v.PosicionDivisorHorizontal, c.esperado) << c.y;
    }
}

TEST(Divisores, MitadesDeLaPantalla) {
    const Rectangulo izquierda = MitadPantalla(28800, 16000, false);
    // The halves must meet without gap or overlap: 28800 / 2 = 14400 is both the left one's right
    // edge and the right one's start.
    const Rectangulo derecha = MitadPantalla(28800, 16000, true);
    EXPECT_EQ(izquierda.Left, 0);
    EXPECT_EQ(derecha.Left, 14400);
    EXPECT_EQ(derecha.Width, izquierda.Width);
    EXPECT_EQ(derecha.Height, 15900);
    EXPECT_EQ(izquierda.Right(), derecha.Left);
}

} // namespace
} // namespace orva::prueba
