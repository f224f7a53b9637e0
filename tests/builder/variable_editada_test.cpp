// The edited variable over the axis fixture: filling it from the navigation
// list and from the axes, its rows as Fg4 draws them, and sending it to an axis.
#include "builder/variable_editada.h"

#include "builder/carga_eje.h"
#include "constructor_prueba.h"

namespace orva::prueba {
namespace {

using Variable = ConConstructor;

TEST_F(Variable, SoloLasVariablesSeEditan) {
    const DatosEje antes = s.Constructor.EjeF;
    // The title row, the closing line of an X block (any case), a filter line.
    for (int fila : {0, 4, 5}) {
        ui.mensajes.clear();
        Edita(fila);
        EXPECT_EQ(ui.UltimoMensaje(), "Esto no es una variable") << fila;
        EXPECT_EQ(s.Constructor.EjeF, antes) << fila;
    }
    EXPECT_EQ(s.Ventana.PosicionDivisorHorizontal, 300);

    // An X line in lower case is a variable; the panel opens.
    Edita(2);
    // The fixture's variables have an element without label (the blanks): a hidden row.
    EXPECT_EQ(Etiquetas(s.Constructor.EjeF), (Textos{"TOTAL", "Sexo", "", "Hombre", "Mujer"}));
    EXPECT_EQ(s.Constructor.EjeF.Peje, ",o 0,im 0");
    EXPECT_EQ(s.Constructor.FilasElementos.size(), 5u);
    EXPECT_TRUE(s.Constructor.FilasElementos[2].Oculta);
    EXPECT_EQ(s.Constructor.FilaElementoActual, 4);
    EXPECT_EQ(s.Ventana.PosicionDivisorHorizontal, 2000);
    EXPECT_EQ(s.Constructor.EjeE.Neje, s.Constructor.EjeF.Neje) << "the loaded variable stays in the clipboard";
}

TEST_F(Variable, AgregarLaMismaVariableRepiteSusCategorias) {
    Edita(1);
    const DatosEje uno = s.Constructor.EjeF;
    Edita(1, 4);
    const DatosEje& F = s.Constructor.EjeF;
    EXPECT_EQ(Etiquetas(F), (Textos{"TOTAL", "Sexo", "", "Hombre", "Mujer", "Sexo", "", "Hombre", "Mujer"}));
    EXPECT_EQ(F.Meje[1], uno.Meje[1]);
    EXPECT_EQ(F.Neje[1], uno.Neje[1]);

    // Another universe is refused; the options text is set all the same.
    s.Constructor.EjeF.Peje = ",o 1";
    s.Constructor.EjeF.Meje[1] = std::string(7, '1');
    const DatosEje antes = s.Constructor.EjeF;
    Edita(3, 4);
    EXPECT_EQ(ui.UltimoMensaje(), "NO SE PUEDE EDITAR JUNTAS VARIABLES DE DISTINTOS UNIVERSOS");
    EXPECT_EQ(Etiquetas(s.Constructor.EjeF), Etiquetas(antes));
    EXPECT_EQ(s.Constructor.EjeF.Peje, ",o 0,im 0");
}

TEST_F(Variable, UnaVariableNumericaPuraNoSeEdita) {
    Edita(1);
    const DatosEje antes = s.Constructor.EjeF;
    // The N clause gives a numeric row of every element (owner 0).
    s.Tablas.Navegacion[1].Comando = "YN 1,N 8";
    ui.mensajes.clear();
    Edita(1);
    EXPECT_EQ(ui.UltimoMensaje(), "No se pueden editar variables numéricas puras");
    EXPECT_EQ(s.Constructor.EjeF, antes);
    EXPECT_EQ(s.Constructor.EjeE.Weje(1, 0), 0.0f) << "the clipboard holds what was loaded";
}

TEST_F(Variable, AspectoDeLasFilas) {
    PonF({"TOTAL", "Marcas", "Nota @bmd", "@BMD", "@NETO Buenos", "@Neto Otros", "  ", "Fijo"},
         {"+", "t", "", "", "", "", "", " n "},
         {"11111", "00000", "11000", "00110", "10000", "01000", "00001", "00011"});
    PonFilas({{3, 1, 2, 3, 4, 5}});
    const auto& f = s.Constructor.FilasElementos;
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(f[1].ColorFondo, s.Ventana.ColorTitulo);
    EXPECT_EQ(f[2].Texto, "Nota Elemento Numérico");
    EXPECT_EQ(f[2].ColorTexto, 255);
    EXPECT_EQ(f[3].Texto, "Elemento Numérico");
    EXPECT_EQ(f[3].ColorTexto, -1);
    EXPECT_EQ(f[4].Texto, "Buenos");
    EXPECT_TRUE(f[4].Negrita);
    // Found in upper case, but only the exact forms are taken away.
    EXPECT_EQ(f[5].Texto, "@Neto Otros");
    EXPECT_TRUE(f[5].Negrita);
    EXPECT_TRUE(f[6].Oculta);
    EXPECT_TRUE(f[7].Negrita);
    EXPECT_FALSE(f[2].Negrita);
    EXPECT_EQ(s.Constructor.FilaElementoActual, 7);
}

TEST_F(Variable, PasarAlEjeTodoOSoloLoMarcado) {
    CargaEje(s, "YN 3", "Y");
    Edita(1);
    PasarAlEje(s, "x");
    EXPECT_EQ(s.Constructor.EjeX, s.Constructor.EjeF);
    EXPECT_EQ(s.Constructor.EjeE.Elementos(), 1) << "the clipboard keeps only the base";
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(N(4, 1), 2);   // Hombre: cases 1 and 3
    EXPECT_EQ(N(5, 1), 3);

    // Marked elements go in grid order after the base; the marks stay.
    Marca({4, 3});
    PasarAlEje(s, "Y");
    EXPECT_EQ(Etiquetas(s.Constructor.EjeY), (Textos{"TOTAL", "Hombre", "Mujer"}));
    EXPECT_EQ(s.Constructor.EjeY.Peje, ",o 0,im 0");
    EXPECT_TRUE(s.Constructor.FilasElementos[3].Marcada);
    EXPECT_EQ(N(4, 2), 2);
    EXPECT_EQ(N(5, 3), 3);
    EXPECT_EQ(N(4, 3), 0);
}

TEST_F(Variable, TextoDeLaBarraDeEstado) {
    const std::string cincuenta(50, 'a');
    EXPECT_EQ(TextoEstado(cincuenta), cincuenta);
    EXPECT_EQ(TextoEstado(cincuenta + "b"), cincuenta + "...");
    EXPECT_EQ(TextoEstado(std::string(49, 'a') + "  x"), std::string(49, 'a') + " ...");
}

} // namespace
} // namespace orva::prueba
