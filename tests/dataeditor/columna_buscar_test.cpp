// The column finder's core: the list of variables, what a reference stands for,
// the searches in the list and the saved place of the window.
#include "dataeditor/columna_buscar.h"
#include "datos_prueba.h"

namespace orva::prueba {
namespace {

// Checks the finder's functions directly, without a window, on a structure built in the session.
// SetUp defines four variables and then a sequence that leaves one of them out, because the list
// and the references depend on both. The searches and the saved place work on plain values and
// need nothing from the session.
class BuscarColumna : public ConDatos {
protected:
    void SetUp() override {
        AbreDatos(12, {"1"});
        DefineVariable(s, 1, "SEXO", 1);
        DefineVariable(s, 2, "EDAD", 2);
        // P5 takes columns 4, 5 and 6, while OCULTA at 10 stays out of the sequence below.
        DefineVariable(s, 4, "P5", 1, "4 5 6");
        DefineVariable(s, 10, "OCULTA", 1);
        s.Proyecto.Estructura.TituloColumna[1] = "Sexo";
        s.Proyecto.Estructura.TituloColumna[4] = "Marcas";
        Secuencia("1 2 4 5 6");
        ASSERT_EQ(s.MensajeError, "");
    }
};

// Names fill seven places, then comes a quote mark for P5, which has several columns, or a blank,
// then two blanks and the title. Columns 4, 5 and 6 give one line.
TEST_F(BuscarColumna, ListaLasVariablesDeLaSecuencia) {
    // Width: the longest name of all (OCULTA, 6) plus one.
    EXPECT_EQ(ItemsBuscarColumna(s), (std::vector<std::string>{"SEXO      Sexo", "EDAD      ", "P5     \"  Marcas"}));
}

TEST_F(BuscarColumna, DescribeLaReferencia) {
    struct Caso {
        std::string referencia, texto, veredicto;
    };
    for (const Caso& c : std::vector<Caso>{
             {"edad", "2", ""},
             {"\"P5", "4 5 6", ""},
             {"10", "10", "10 no está en la secuencia"},
             {"@N", "-9998", "Variable especial"},
             {"", "No hay variables definidas", "No hay variables definidas"},
         }) {
        // Names match in either case, and a leading quote asks for all the columns of P5. Column
        // 10 keeps its text although the verdict objects.
        const ReferenciaColumna r = DescribeReferencia(s, c.referencia);
        EXPECT_EQ(r.texto, c.texto) << c.referencia;
        EXPECT_EQ(r.veredicto, c.veredicto) << c.referencia;
    }
    const ReferenciaColumna r = DescribeReferencia(s, "NOEXISTE");
    EXPECT_FALSE(r.veredicto.empty());
    EXPECT_EQ(r.texto, r.veredicto);
    // A failed lookup must not leave its error in the session.
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(TextoColumnaActual(s, 2), "EDAD");
    // Column 3 is the second half of EDAD, where no variable starts, so its number is shown.
    EXPECT_EQ(TextoColumnaActual(s, 3), "3");
}

TEST_F(BuscarColumna, BuscaEnLaLista) {
    const std::vector<std::string> items = {"SEXO  Sexo", "EDAD  Edad", "ESTADO  Estado civil"};
    EXPECT_EQ(ItemQueEmpieza(items, "e"), 1);
    EXPECT_EQ(ItemQueEmpieza(items, " est "), 2);
    EXPECT_EQ(ItemQueEmpieza(items, "x"), -1);
    EXPECT_EQ(ItemQueContiene(items, "sex", 0), 0);
    EXPECT_EQ(ItemQueContiene(items, "sex", 1), 0) << "wraps to the top";
    // Starting at 3, past the end, is allowed and goes on from the top; "civil" stands only in a
    // title, so titles are searched too.
    EXPECT_EQ(ItemQueContiene(items, "civil", 3), 2);
    EXPECT_EQ(ItemQueContiene(items, "nada", 2), -1);
}

TEST_F(BuscarColumna, ElLugarGuardadoSeLeeEnElLocaleCYQuedaEnPantalla) {
    const std::array<double, 4> defecto = {0.2, 0.6, 0.3, 0.4};
    EXPECT_EQ(GeometriaBuscarColumna(" 0.2 0.6 0.3 0.4 0"), defecto);
    EXPECT_EQ(GeometriaBuscarColumna(" 0.1 0.5 0.25 0.5"), (std::array<double, 4>{0.1, 0.5, 0.25, 0.5}));
    // Decimal commas, missing numbers and text fall back to the default, as do a negative or zero
    // value and pairs that pass 1, such as 0.9 + 0.5.
    for (const char* malo : {"", " 0,1 0,5 0,25 0,5", " 0.1 0.5", " x 0.5 0.2 0.2", " 0.9 0.5 0.2 0.2", " -0.5 0.5 0.2 0.2",
                             " 0.1 0.5 0.2 0", " 0.1 0.5 0.9 0.4"})
        EXPECT_EQ(GeometriaBuscarColumna(malo), defecto) << malo;
    EXPECT_EQ(TextoGeometriaBuscarColumna({0.1, 0.5, 0.25, 0.5}), " 0.1 0.5 0.25 0.5");
    EXPECT_EQ(GeometriaBuscarColumna(TextoGeometriaBuscarColumna({0.125, 0.5, 0.25, 0.5})),
              (std::array<double, 4>{0.125, 0.5, 0.25, 0.5}));
}

} // namespace
} // namespace orva::prueba
