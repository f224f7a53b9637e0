// The editor's options: the identifier column in the header, the jump and the
// appearance in the settings, the in-memory switches, and Restaurar.
#include "dataeditor/editor.h"
#include "dataeditor/opciones.h"
#include "datos_prueba.h"
#include "project/carpetas.h"
#include "project/parametros.h"

namespace orva::prueba {
namespace {

// Every test starts from the same open data set: 30 columns, identifier in column 20, natural
// sequence, current column 7. The tests queue answers in ui, call a menu handler and then check
// the session, the stored settings or the header on disk.
class Opciones : public ConDatos {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and the test body is then not run, so no test works
        // without its session folders.
        ASSERT_TRUE(IniciaCarpetasSesion(s)) << s.MensajeError;
        AbreDatos(30, {"1", "2"}, 20);
        Secuencia(SecuenciaNatural);
        s.Datos.ColumnaActual = 7;
    }
    std::string Parametro(const std::string& clave) {
        std::string v;
        LeeParametro(s, clave, v);
        return v;
    }
    int32_t IdentificadorEnCabecera() const {
        int32_t v = 0;
        // The identifier is four bytes at offset 141 of the header, in the machine's own byte
        // order. That offset is not a multiple of four, hence memcpy and not a cast pointer. The
        // file is read again on each call, so the check sees what was really written.
        std::memcpy(&v, LeeTodo(cabecera).data() + 141, 4);
        return v;
    }
};

TEST_F(Opciones, Identificador) {
    // 0, a number past the columns and letters are refused; the header keeps its value.
    ui.textos = {"0", "31", "abc", ""};
    // One call uses up all four answers: each refusal shows a message and asks again, and the
    // empty answer ends the loop silently. That gives three messages but four questions.
    MnuOpcionesIdentificador(s);
    EXPECT_EQ(ui.mensajes.size(), 3u);
    EXPECT_EQ(ui.UltimoMensaje(), "Ingrese un número entre 1 y 30");
    EXPECT_EQ(IdentificadorEnCabecera(), 0);
    EXPECT_EQ(s.Proyecto.ColumnaIdentificador, 20);
    ASSERT_EQ(ui.preguntasTexto.size(), 4u);
    EXPECT_EQ(ui.preguntasTexto[0], "Identificador actual: columna 20\n\nUtilizar como identificador a la columna:");

    ui.textos = {" 12 "};
    MnuOpcionesIdentificador(s);
    // The spaces around 12 are accepted, and the value goes both to the header and to the open
    // project.
    EXPECT_EQ(IdentificadorEnCabecera(), 12);
    EXPECT_EQ(s.Proyecto.ColumnaIdentificador, 12);
}

TEST_F(Opciones, SaltoDeColumnas) {
    ui.textos = {"10000", "0", "9999"};
    // 10000 and 0 lie just outside the range and each brings a message; 9999 is accepted, so the
    // upper limit is inclusive.
    MnuOpcionesSaltos(s);
    EXPECT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.UltimoMensaje(), "Ingrese un número entre 1 y 9999");
    EXPECT_EQ(s.Datos.MeSaltoCol, 9999);
    EXPECT_EQ(Parametro("Orvawin_Salto_Col"), "9999");
    // The window's load takes the setting back.
    s.Datos.MeSaltoCol = 0;
    // MeSaltoCol was set to 0 by hand, so the 9999 found afterwards has to come from the stored
    // setting.
    CargaDatos(s);
    EXPECT_EQ(s.Datos.MeSaltoCol, 9999);
    EXPECT_EQ(s.Datos.MeMarcas, 1);
    // Cancel changes nothing.
    ui.cancelaciones = {true};
    MnuOpcionesSaltos(s);
    EXPECT_EQ(s.Datos.MeSaltoCol, 9999);
}

TEST_F(Opciones, ComodinControlYMarcas) {
    MnuOpcionesHabilitarPuntos(s);
    EXPECT_EQ(s.Datos.ComodinActivo, 1);
    EXPECT_EQ(ui.UltimoMensaje().substr(0, 30), "El comodín ha sido habilitado.");
    MnuOpcionesHabilitarPuntos(s);
    EXPECT_EQ(s.Datos.ComodinActivo, 0);
    EXPECT_EQ(ui.UltimoMensaje(),
              "El comodín ha sido deshabilitado.\nLos puntos en una columna serán considerados códigos no válidos");
    MnuOpcionesControlCodigos(s);
    // The flag is inverted: 1 means the code control is off, and the message "activado" goes with
    // the return to 0.
    EXPECT_EQ(s.Datos.SinControlCodigos, 1);
    MnuOpcionesControlCodigos(s);
    EXPECT_EQ(s.Datos.SinControlCodigos, 0);
    EXPECT_EQ(ui.UltimoMensaje(), "El control de códigos ha sido activado");

    MnuOpcionesMarcas(s);
    EXPECT_EQ(s.Datos.MeMarcas, 0);
    MnuOpcionesMarcas(s);
    EXPECT_EQ(s.Datos.MeMarcas, 1);
    // Not over unsaved changes.
    s.Datos.BufferEdicion[4] = '9';
    // A toggle would have left 0 here; the 1 that remains shows that the call stopped before
    // changing the switch.
    MnuOpcionesMarcas(s);
    EXPECT_EQ(s.Datos.MeMarcas, 1);
    EXPECT_EQ(ui.UltimoMensaje(), "Grabe o descarte los cambios realizados");
}

TEST_F(Opciones, ColoresFuenteYRestaurar) {
    int disposiciones = 0;
    // Counts layout passes. Only accepted changes add one: two colours, then one font, then
    // Restaurar, which makes 2, 3 and 4 at the checks below.
    s.Hooks.FormResizeDatos = [&](Sesion&) { ++disposiciones; };
    ui.coloresElegidos = {255L, 65280L, std::nullopt};
    EligeColorDatos(s, "Orvawin_ColorDatosClaro");
    EligeColorDatos(s, "Orvawin_ColorDatosOscuro");
    EligeColorDatos(s, "Orvawin_ColorDatosAutomatico");   // cancelled
    EXPECT_EQ(Parametro("Orvawin_ColorDatosClaro"), "255");
    EXPECT_EQ(Parametro("Orvawin_ColorDatosOscuro"), "65280");
    // The cancelled choice leaves the default in place, the same number that the titles'
    // background returns to after Restaurar.
    EXPECT_EQ(Parametro("Orvawin_ColorDatosAutomatico"), "15396590");
    EXPECT_EQ(disposiciones, 2);

    // The font dialog starts from the settings; the name chosen is not kept.
    Fuente f;
    f.nombre = "Arial";
    f.tamano = 12;
    f.negrita = true;
    f.color = 16711680;
    ui.fuentesElegidas = {f, std::nullopt};
    MnuOpcionesConfigurarFuenteDatos(s);
    EXPECT_EQ(Parametro("Orvawin_TamañoFuenteDatos"), "12");
    // Bold is stored as the text "True", which LeeAparienciaDatos has to turn back into a bool.
    EXPECT_EQ(Parametro("Orvawin_BoldFuenteDatos"), "True");
    EXPECT_EQ(Parametro("Orvawin_ColorFuenteDatos"), "16711680");
    MnuOpcionesConfigurarFuenteDatos(s);   // cancelled: the three settings stay
    EXPECT_EQ(Parametro("Orvawin_TamañoFuenteDatos"), "12");
    EXPECT_EQ(disposiciones, 3);

    // The layout reads them back; the automatic cleaning's colour while it is on.
    AparienciaDatos a = LeeAparienciaDatos(s);
    EXPECT_EQ(a.TamanoFuente, 12.0);
    EXPECT_EQ(a.Negrita, true);
    EXPECT_EQ(a.ColorTexto, 16711680);
    EXPECT_EQ(a.FondoDatos, 255);
    EXPECT_EQ(a.FondoTitulos, 65280);
    s.Datos.MeLimpiezaAutomatica = 1;
    // With the switch on, the data background comes from Orvawin_ColorDatosAutomatico and no
    // longer from Orvawin_ColorDatosClaro, so 255 gives way to 15396590.
    EXPECT_EQ(LeeAparienciaDatos(s).FondoDatos, 15396590);
    s.Datos.MeLimpiezaAutomatica = 0;

    // Restaurar: the appearance returns to its defaults, the jump stays.
    GrabaParametro(s, "Orvawin_Salto_Col", "25");
    MnuOpcionesConfigurarRestaurar(s);
    // The structure is a copy of the settings at the time of reading, so it must be read again
    // after Restaurar.
    a = LeeAparienciaDatos(s);
    EXPECT_EQ(a.TamanoFuente, 9.0);
    EXPECT_EQ(a.Negrita, false);
    EXPECT_EQ(a.ColorTexto, 0);
    EXPECT_EQ(a.FondoDatos, 16777215);
    EXPECT_EQ(a.FondoTitulos, 15396590);
    EXPECT_EQ(Parametro("Orvawin_Salto_Col"), "25");
    EXPECT_EQ(disposiciones, 4);
}

TEST(TeclasCategorias, ReenvioDeTeclas) {
    struct Caso {
        int16_t tecla;
        int16_t shift;
        const char* item;
    } casos[] = {
        {112, 0, "MnuCuestionarioGrabar"},      {113, 0, "MnuCuestionarioBuscarIdentificador"},
        {114, 0, "MnuColumnaBuscar"},           {117, 0, "MnuEstructuraEditar"},
        {119, 0, "MnuLimpiezaComenzar"},        {120, 0, "MnuLimpiezaContinuar"},
        {'S', 2, "MnuSecuenciaSecuenciador"},   {'N', 2, "MnuSecuenciaNatural"},
        {'T', 2, "MnuColumnaTexto"},            {118, 0, ""},   // F7 goes to the key handler
        {112, 1, ""},                           {'S', 0, ""},   {'C', 3, ""},
    };
    // The shift value must match exactly: 'S' gives an item with 2 and nothing with 0, and 112
    // gives one with 0 and nothing with 1. A failure prints only the key code, which does not tell
    // apart the two rows for 112 or for 'S'.
    for (const Caso& c : casos) EXPECT_EQ(ItemDeTeclaCategorias(c.tecla, c.shift), c.item) << c.tecla;
}

} // namespace
} // namespace orva::prueba
