// The grids' handlers as core state: keys and Ctrl+clicks of the elements grid,
// the marks of the navigation list and their clearing, the topics index, the
// Elementos menu and the groups of marked navigation rows.
#include "builder/grillas.h"

#include "builder/carga_eje.h"
#include "builder/elementos.h"
#include "constructor_prueba.h"

namespace orva::prueba {
namespace {

class Grillas : public ConConstructor {
protected:
    std::vector<int> Marcadas() const {
        std::vector<int> m;
        for (int32_t i : ElementosMarcados(s, 0)) m.push_back(i - 1);
        return m;
    }
    int32_t Fila() const { return s.Constructor.FilaElementoActual; }
};

TEST_F(Grillas, TeclasDeLaGrillaDeElementos) {
    Edita(1);   // four rows, the last current
    struct Paso {
        int tecla, modificadores;
        int32_t fila;
        std::vector<int> marcadas;
    };
    const Paso pasos[] = {
        {TeclaEnter, 0, 4, {}},                        // the last row stays
        {TeclaAbajo, ConMayus, 4, {4}},                // marks and stays on the last
        {TeclaArriba, ConMayus, 3, {}},                // unmarks, moves up
        {TeclaAbajo, ConMayus | ConCtrl, 0, {0, 1, 2, 3, 4}},
        {TeclaArriba, ConMayus | ConCtrl, 4, {}},      // redraw: no mark, the last row
        {TeclaArriba, ConMayus, 3, {}},
        {TeclaArriba, ConMayus, 2, {}},
        {TeclaArriba, ConMayus, 1, {}},
        {TeclaArriba, ConMayus, 0, {}},
        {TeclaArriba, ConMayus, 0, {}},                // row 0 stays
        {TeclaEnter, 0, 1, {}},
        {TeclaAbajo, ConMayus, 2, {1}},
        {TeclaAbajo, ConMayus, 3, {1, 2}},
        {TeclaInsertar, 0, 3, {1, 2}},                 // only prepares the menu
    };
    for (const Paso& p : pasos) {
        EXPECT_TRUE(Fg4_KeyDown(s, p.tecla, p.modificadores));
        EXPECT_EQ(Fila(), p.fila) << p.tecla << "," << p.modificadores;
        EXPECT_EQ(Marcadas(), p.marcadas) << p.tecla << "," << p.modificadores;
    }
    EXPECT_FALSE(Fg4_KeyDown(s, TeclaArriba, 0));
    // Ctrl+Ins copies, Shift+Ins inserts below the current row, Del cuts.
    Fg4_KeyDown(s, TeclaInsertar, ConCtrl);
    EXPECT_EQ(Etiquetas(s.Constructor.EjeE), (Textos{"TOTAL", "Sexo", ""}));
    EXPECT_EQ(Fila(), 3);
    Fg4_KeyDown(s, TeclaInsertar, ConMayus);
    EXPECT_EQ(Etiquetas(s.Constructor.EjeF), (Textos{"TOTAL", "Sexo", "", "Hombre", "Sexo", "", "Mujer"}));
    EXPECT_EQ(Fila(), 3);
    Fg4_MouseDown(s, 4, ConCtrl);
    Fg4_MouseDown(s, 5, ConCtrl);
    Fg4_MouseDown(s, 5, ConCtrl);   // a second Ctrl+click unmarks
    EXPECT_EQ(Marcadas(), (std::vector<int>{4}));
    Fg4_MouseUp(s, 4, 5, ConCtrl);   // a Ctrl drag marks the block
    EXPECT_EQ(Marcadas(), (std::vector<int>{4, 5}));
    Fg4_KeyDown(s, TeclaSuprimir, 0);
    EXPECT_EQ(Etiquetas(s.Constructor.EjeF), (Textos{"TOTAL", "Sexo", "", "Hombre", "Mujer"}));
    Fg4_KeyDown(s, TeclaF12, 0);
    EXPECT_EQ(ui.UltimoMensaje(), ",o 0,im 0");
    Fg4_KeyDown(s, TeclaEsc, 0);
    EXPECT_EQ(ui.UltimoMensaje(), "NO HAY ELEMENTOS SELECCIONADOS");
}

TEST_F(Grillas, MenuElementos) {
    Edita(1);
    s.Constructor.EjeF.Peje = ",O 1 ,IM 0";
    const EstadoMenuElementos e = MnuElementos_Click(s);
    EXPECT_TRUE(e.Ordenar);
    EXPECT_TRUE(e.EliminarVacias);
    EXPECT_TRUE(e.Insertar);   // the variable just loaded is in the clipboard
    s.Constructor.EjeF.Peje = ",o 0,im -1";
    CargaEje(s, "", "E");
    const EstadoMenuElementos f = MnuElementos_Click(s);
    EXPECT_FALSE(f.Ordenar || f.EliminarVacias || f.Insertar);
}

TEST_F(Grillas, MarcasDeLaListaDeNavegacion) {
    auto& nav = s.Tablas.Navegacion;
    nav.push_back(FilaNavegacion{" Variables Adicionales", "VARADI", -1, s.Ventana.ColorTitulo, true});
    nav.push_back(FilaNavegacion{"Tabla", "T,XN 1,YN 3", 16711935});
    nav[0].ColorFondo = s.Ventana.ColorTitulo;
    nav[2].ColorTexto = 255;
    nav[5].ColorTexto = 16711680;
    // A Ctrl+click on a title leaves it a title.
    Fg5_MouseDown(s, 0, ConCtrl);
    EXPECT_FALSE(nav[0].Marcada);
    EXPECT_EQ(nav[0].ColorFondo, s.Ventana.ColorTitulo);
    EXPECT_EQ(s.Ventana.SeleccionVariables, 0);
    EXPECT_TRUE(FilaTitulo(s, 0));
    // Ctrl+click on the heading of the additional variables takes its colour; a second marks it.
    Fg5_MouseDown(s, 6, ConCtrl);
    EXPECT_EQ(nav[6].ColorFondo, -1);
    EXPECT_FALSE(FilaTitulo(s, 6));
    Fg5_MouseDown(s, 6, ConCtrl);
    EXPECT_TRUE(nav[6].Marcada);
    EXPECT_EQ(s.Ventana.SeleccionVariables, 1);
    Fg5_MouseDown(s, 2, ConCtrl);
    Fg5_MouseDown(s, 7, ConCtrl);
    Fg5_MouseDown(s, 7, ConCtrl);   // unmarked: its table colour back
    EXPECT_FALSE(nav[7].Marcada);
    EXPECT_EQ(nav[7].ColorTexto, 16711935);
    EXPECT_TRUE(nav[2].Marcada);
    // A plain click clears every mark and gives back the colours of each type.
    Fg5_MouseDown(s, 1, 0);
    for (const FilaNavegacion& f : nav) EXPECT_FALSE(f.Marcada);
    EXPECT_EQ(s.Ventana.SeleccionVariables, 0);
    EXPECT_EQ(nav[2].ColorTexto, 255);
    EXPECT_EQ(nav[5].ColorTexto, 16711680);
    EXPECT_EQ(nav[7].ColorTexto, 16711935);
    EXPECT_EQ(nav[0].ColorFondo, s.Ventana.ColorTitulo);
    EXPECT_EQ(nav[6].ColorFondo, -1);
    // A dragged range marks its rows and tells the status bar the current row.
    s.Tablas.FilaNavegacionActual = 3;
    Fg5_SelChange(s, 3, 1);
    EXPECT_TRUE(nav[1].Marcada && nav[2].Marcada && nav[3].Marcada);
    EXPECT_EQ(ui.paneles[2], "Conoce A");
    MnuVariablesCancelarSeleccion_Click(s);
    EXPECT_FALSE(nav[2].Marcada);
    // Esc with nothing marked does nothing.
    nav[1].Marcada = true;
    MnuVariablesCancelarSeleccion_Click(s);
    EXPECT_TRUE(nav[1].Marcada);
}

TEST_F(Grillas, IndiceDeTemas) {
    auto& nav = s.Tablas.Navegacion;
    ConstruyeMenuTemas(s);
    EXPECT_EQ(s.Tablas.Temas, (Textos{""})) << "row 0 is never taken";
    nav.push_back(FilaNavegacion{" Datos", " T "});
    nav.push_back(FilaNavegacion{" Variables Adicionales", "VARADI"});
    ConstruyeMenuTemas(s);
    EXPECT_EQ(s.Tablas.Temas, (Textos{" Datos", " Variables Adicionales"}));
    EXPECT_EQ(BuscaTema(s, "Datos "), 0);   // the first of two
    EXPECT_EQ(BuscaTema(s, " Variables Adicionales"), 7);
    EXPECT_EQ(BuscaTema(s, "Nada"), -1);
}

TEST_F(Grillas, GrupoGrillaYSumaDeLasFilasMarcadas) {
    auto& nav = s.Tablas.Navegacion;
    nav.push_back(FilaNavegacion{"Conoce B", "YN 5"});
    nav.push_back(FilaNavegacion{"Conoce C", "YN 7"});
    s.Tablas.FilaNavegacionActual = 2;
    MnuVariablesGrupo_Click(s, false);
    EXPECT_EQ(ui.UltimoMensaje(), "PARA ESTA OPERACIÓN, HAY QUE SEÑALAR A ALGUNA DE LAS VARIABLES DEL GRUPO");
    EXPECT_EQ(mostradas, 1) << "the table is shown again";

    // The X row is left out; the three brands side by side.
    for (int r : {2, 3, 6, 7}) nav[static_cast<size_t>(r)].Marcada = true;
    s.Tablas.FilaNavegacionActual = 6;
    MnuVariablesGrupo_Click(s, false);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeX.Elementos(), 5);
    EXPECT_EQ(s.Constructor.EjeY.Meje[1].Largo(), 15u);
    EXPECT_EQ(s.Tablas.FilaNavegacionActual, 6);

    // A sum of the same brands: one variable over the cases of each.
    MnuVariablesGrupo_Click(s, true);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Constructor.EjeY.Meje[1].Largo(), 5u);
    EXPECT_EQ(s.Constructor.EjeX.Neje, (std::vector<TextoCompartido>{"", "TOTAL"})) << "the grid's X does not fit: back to TOTAL";
    EXPECT_EQ(ui.UltimoMensaje(), "CAMBIA EL UNIVERSO ");
}

} // namespace
} // namespace orva::prueba
