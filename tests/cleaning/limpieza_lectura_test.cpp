// The reading of the cleaning syntax: the rule tables it builds, what it refuses
// and what it keeps from the last reading.
#include "limpieza_prueba.h"
#include "records/valores.h"

namespace orva::prueba {
namespace {

// Reads a syntax text into the rule tables of s.Limpieza.Reglas and looks them up by (m, k): k is
// the instruction, counted from 1, and m the subcommand within it, counted from 0 with the opening
// command itself. R() hands back a reference, so the helpers show the tables as the latest reading
// left them.
class LecturaLimpieza : public ConLimpieza {
protected:
    void SetUp() override {
        Proyecto({"001"});
        // TOT gives the refusals below a temporary variable to name, both as the column of a Y and
        // between @c marks.
        DeclaraTemporarias(s, {{"TOT", 1}});
    }
    const ReglasLimpieza& R() const { return s.Limpieza.Reglas; }
    std::string Tipo(int m, int k) const { return R().TipoRegla[R().I(m, k)]; }
    std::string Texto(int m, int k) const { return R().TextoRegla[R().I(m, k)]; }
    int16_t Cond(int m, int k) const { return R().CondicionRegla[R().I(m, k)]; }
    // The pool entries of a column or value list of (m, k).
    std::vector<float> Lista(int m, int k, bool columnas) const {
        const size_t x = R().I(m, k);
        const int32_t a = columnas ? R().InicioColumnasRegla[x] : R().InicioCodigosRegla[x];
        const int32_t b = columnas ? R().FinColumnasRegla[x] : R().FinCodigosRegla[x];
        std::vector<float> v;
        // Both ends are inclusive, and a start of 0 means the rule has no such list; without that
        // check an absent list would return pool entry 0.
        for (int32_t i = a; a != 0 && i <= b; ++i) v.push_back(R().ListasLimpieza[static_cast<size_t>(i)]);
        return v;
    }
};

TEST_F(LecturaLimpieza, TablasDeLasReglas) {
    // A line break ends an instruction and a comma ends a subcommand, so "T 11/12(E 1|5)" is (3,
    // 2): the fourth part of the second line.
    Sintaxis("F 10=1\r\n"
             "Y 4,B,VU 1/2(F 10=2),T 11/12(E 1|5)\r\n"
             "YS 7/9@mRevise M@m,M 1,R 4=1\r\n"
             "C 4=1>10=1\r\n"
             "C 4=2:10=2\r\n"
             "F\r\n"
             "y 5,= 6");
    LeeCondicionesClean(s);
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(R().C, 7);
    // D is the highest m in use, not a count: the second line has four parts, 0 to 3.
    EXPECT_EQ(R().D, 3);
    EXPECT_EQ(Tipo(0, 1), "F");
    EXPECT_EQ(Cond(0, 1), 1);
    EXPECT_EQ(Tipo(0, 2), "Y");
    EXPECT_EQ(Lista(0, 2, true), (std::vector<float>{4}));
    EXPECT_EQ(Tipo(1, 2), "B");
    EXPECT_EQ(Tipo(2, 2), "VU");
    // A range of codes is kept as a marker followed by its two ends, while a range of columns is
    // spelled out: 7/9 becomes 7, 8, 9 below.
    EXPECT_EQ(Lista(2, 2, false), (std::vector<float>{static_cast<float>(MarcaRango), 1, 2}));
    EXPECT_EQ(Cond(2, 2), 2);
    EXPECT_EQ(Tipo(3, 2), "T");
    EXPECT_EQ(Lista(3, 2, true), (std::vector<float>{11, 12}));
    // The 0 stands between the alternatives written with a bar, so it is no code of the list.
    EXPECT_EQ(Lista(3, 2, false), (std::vector<float>{1, 0, 5}));
    EXPECT_EQ(Texto(3, 2), "T 11/12(E 1|5)");
    EXPECT_EQ(Tipo(0, 3), "YS");
    EXPECT_EQ(Lista(0, 3, true), (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(R().MensajeRegla[R().I(0, 3)], "Revise M. ");
    EXPECT_EQ(Texto(0, 3), "YS 7/9");
    EXPECT_EQ(Tipo(2, 3), "R");
    EXPECT_EQ(Cond(2, 3), 3);
    // The type of a C takes in its operator, and its two sides become conditions 4 and 5, held at
    // m = 0 and m = 1.
    EXPECT_EQ(Tipo(0, 4), "C>");
    EXPECT_EQ(Cond(0, 4), 4);
    EXPECT_EQ(Cond(1, 4), 5);
    EXPECT_EQ(Tipo(0, 5), "C:");
    EXPECT_EQ(Tipo(0, 6), "F");
    EXPECT_EQ(Cond(0, 6), 0);
    EXPECT_EQ(Tipo(0, 7), "Y");
    EXPECT_EQ(Tipo(1, 7), "= ");
    EXPECT_EQ(Lista(1, 7, true), (std::vector<float>{6}));
    // Numbers are given in reading order: 1 for the first F, 2 for the VU, 3 for the R, 4 to 7 for
    // the two C, 8 for the closing F. With entry 0 that makes nine, though the closing F's own
    // rule holds condition 0.
    const auto& t = R().TextosCondicionLimpieza;
    ASSERT_EQ(t.size(), 9u);   // the closing F takes a number too
    EXPECT_EQ(t[1], "10=1");
    EXPECT_EQ(t[3], "4=1");
    EXPECT_EQ(t[4], " 4=1");
    EXPECT_EQ(t[5], "10=1 ");
    EXPECT_EQ(t[8], "");
}

TEST_F(LecturaLimpieza, ColumnaPropiaYSeleccionBajoUnFiltro) {
    // Only the last line is selected: the F above it is read too.
    const std::string texto = "F 10=1\r\nY 4\r\nY 10@cP1@c";
    // The selection starts at offset 13 and covers just "Y 10@", yet the whole line is read, its
    // @c part included. The Y 4 in between is left out, hence two instructions.
    s.Ventana.Cajas[6] = {texto, static_cast<long>(texto.find("Y 10")), 5};
    LeeCondicionesClean(s);
    ASSERT_EQ(s.MensajeError, "");
    ASSERT_EQ(R().C, 2);
    EXPECT_EQ(Tipo(0, 1), "F");
    EXPECT_EQ(Tipo(0, 2), "Y");
    // The name P1 is resolved to its column number, and the @c part is dropped from the rule's
    // text.
    EXPECT_EQ(R().ColumnaRegla[R().I(0, 2)], "4");
    EXPECT_EQ(Texto(0, 2), "Y 10");
}

TEST_F(LecturaLimpieza, Rechazos) {
    struct Caso {
        std::string sintaxis, mensaje;
    };
    const std::vector<Caso> casos = {
        {"", "No hay condiciones "},
        {"G 4", "G 4 \nERROR DE SINTAXIS. LAS INSTRUCCIONES DEBEN COMENZAR CON Y, F, C ó G"},
        {"Y4", "Y4 \nERROR DE SINTAXIS. LAS INSTRUCCIONES DEBEN COMENZAR CON Y, F, C ó G"},
        {"F(10=1)", "F(10=1) \nERROR DE SINTAXIS. LAS INSTRUCCIONES DEBEN COMENZAR CON Y, F, C ó G"},
        // Typos of VU and VN would check nothing: refused.
        {"Y 4,U 1/5", "Y 4\nU 1/5\nSubcomando no definido"},
        {"Y 4,N 3", "Y 4\nN 3\nSubcomando no definido"},
        {"Y 4,X 1|2", "Y 4\nSintaxis obsoleta del subcomando de transferencia"},
        {"Y 4,VU 1(Z 3)", "VU 1(Z 3)\nTipo de sub-subcomando no definido (debe ser E, V o F)"},
        {"Y 4,R", "R\nSub-subcomando no definido"},
        {"Y 4,VU (E )", "VU (E )\nSub-subcomando no definido"},
        {"Y 4@mfalta, sí@m", "No se encuentra el final del mensaje en\nY 4@mfalta"},
        {"Y 4@c7 8@c", "Debe haber una sola columna definida entre @c\nY 4@c7 8@c "},
        {"Y 4@cTOT@c", "La columna definida entre @c no debe ser temporaria\nY 4@cTOT@c "},
        {"Y 4@c10", "No se encuentra el final de la columna en\nY 4@c10 "},
        {"Y TOT", "Y TOT \nLAS VARIABLES 'EDO' NO PUEDEN LIMPIARSE"},
        {"Y @N", "Y @N \nCOLUMNA NO PERMITIDA"},
    };
    for (const Caso& c : casos) {
        // The loop itself clears no message, so each reading has to replace the one before it.
        Sintaxis(c.sintaxis);
        LeeCondicionesClean(s);
        EXPECT_EQ(s.MensajeError, c.mensaje) << c.sintaxis;
        // After a refusal no text is remembered as compiled, so the same syntax cannot pass as
        // already read.
        EXPECT_EQ(s.Limpieza.Lectura.ComandosCompilados, "") << c.sintaxis;
    }
}

TEST_F(LecturaLimpieza, DemasiadasInstrucciones) {
    std::string texto = "Y 4";
    // With the opening Y at index 0, the last A lands at 32768, one past the largest int16_t.
    for (int i = 0; i < 32768; ++i) texto += ",A";
    Sintaxis(texto);
    LeeCondicionesClean(s);
    EXPECT_EQ(s.MensajeError, "Una instrucción de limpieza tiene más de 32767 subcomandos");
}

TEST_F(LecturaLimpieza, UnaSegundaLecturaSinCambiosConservaLasTablas) {
    Sintaxis("Y 4\r\nY 10");
    LeeCondicionesClean(s);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Proyecto.LimpiezaDesactualizada, 0);
    // Tables touched by hand stay as they are while nothing changed...
    s.Limpieza.Reglas.TipoRegla[s.Limpieza.Reglas.I(0, 1)] = "marca";
    LeeCondicionesClean(s);
    EXPECT_EQ(Tipo(0, 1), "marca");
    // ...and are read again after the structure was loaded again, or with another selection.
    s.Proyecto.LimpiezaDesactualizada = -1;
    LeeCondicionesClean(s);
    EXPECT_EQ(Tipo(0, 1), "Y");
    s.Limpieza.Reglas.TipoRegla[s.Limpieza.Reglas.I(0, 1)] = "marca";
    // Three characters cover "Y 4" alone. The text is the same, so the changed selection by itself
    // must force the new reading, which leaves one instruction.
    s.Ventana.Cajas[6].SelLength = 3;
    LeeCondicionesClean(s);
    EXPECT_EQ(R().C, 1);
    EXPECT_EQ(Tipo(0, 1), "Y");
    // A list refused by the list parser is reported at every reading.
    Sintaxis("Y 4,VU 1/2/0");
    LeeCondicionesClean(s);
    // Copied because the next reading writes to the same field; the test fixes that the message
    // repeats, not its wording.
    const std::string error = s.MensajeError;
    EXPECT_NE(error, "");
    LeeCondicionesClean(s);
    EXPECT_EQ(s.MensajeError, error);
}

} // namespace
} // namespace orva::prueba

#include "mainwindow/procesos.h"

namespace orva::prueba {
namespace {

// The fixture is visible here because both unnamed namespaces belong to the same translation unit.
TEST_F(LecturaLimpieza, EjecutarEnModoLimpiezaLeeLasReglasYAbreElEditor) {
    int aperturas = 0;
    // Stands in for opening the editor and counts the calls: a refused syntax must stop before it,
    // so the count goes from 0 to 1 only with the valid VN.
    s.Hooks.IrADatos = [&](Sesion&) { ++aperturas; };
    s.Ventana.ProcesoActual = ProcesoLimpieza;
    Sintaxis("Y 4,N 1");
    MnuSintaxisEjecutar(s);
    EXPECT_EQ(uiLimpieza.UltimoMensaje(), "Y 4\nN 1\nSubcomando no definido");
    EXPECT_EQ(aperturas, 0);
    Sintaxis("Y 4,VN 1");
    MnuSintaxisEjecutar(s);
    EXPECT_EQ(aperturas, 1);
}

} // namespace
} // namespace orva::prueba
