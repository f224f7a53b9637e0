// Element operations on the edited variable: nets with their labels and masks,
// refusals that keep the base in place, copy, cut and insert with the numeric
// rows and the weighting row, groups, titles, renaming, order and total base.
#include "builder/elementos.h"

#include "builder/carga_eje.h"
#include "builder/grillas.h"
#include "constructor_prueba.h"

namespace orva::prueba {
namespace {

class Elementos : public ConConstructor {
protected:
    // Base, title and four categories over five cases.
    void Cinco() {
        PonF({"TOTAL", "Marca", "A", "B", "C", "D"}, {"+", "T", "1", "2", "3", "4"},
             {"11111", "00000", "11000", "01100", "00010", "00001"});
    }
    const DatosEje& F() const { return s.Constructor.EjeF; }
};

TEST_F(Elementos, UnionInterseccionYComplemento) {
    struct Caso {
        void (*orden)(Sesion&);
        std::initializer_list<int> filas;
        std::string etiqueta;
        std::string mascara;
    };
    const Caso casos[] = {
        {MnuElementosUnir_Click, {2, 3}, " [ A ]  y/o  [ B ] ", "11100"},
        {MnuElementosIntersectar_Click, {2, 3}, " [ A ]  y  [ B ] ", "01000"},
        {MnuElementosIntersectar_Click, {3}, " [ B ] ", "01100"},
        {MnuElementosNegar_Click, {3}, "No [ B ] ", "10011"},
        {MnuElementosNegar_Click, {2, 3}, "No [ [ A ]  y/o  [ B ] ]", "00011"},
        // A mark on the base (Shift+Ctrl+Down marks every row) is no operand.
        {MnuElementosIntersectar_Click, {0, 3}, " [ B ] ", "01100"},
        {MnuElementosUnir_Click, {0, 2, 3}, " [ A ]  y/o  [ B ] ", "11100"},
    };
    for (const Caso& c : casos) {
        Cinco();
        Marca(c.filas);
        c.orden(s);
        // The net stands in the place of the first marked element after the base.
        int primero = 0;
        for (int f : c.filas)
            if (primero == 0 && f >= 1) primero = f + 1;
        ASSERT_EQ(F().Elementos(), 7) << c.etiqueta;
        EXPECT_EQ(F().Neje[static_cast<size_t>(primero)], c.etiqueta);
        EXPECT_EQ(F().Feje[static_cast<size_t>(primero)], "N");
        EXPECT_EQ(F().Meje[static_cast<size_t>(primero)].Texto(), c.mascara) << c.etiqueta;
        // The operands follow the net; the base stays first; the clipboard is empty.
        EXPECT_EQ(F().Neje[static_cast<size_t>(primero) + 1], primero == 3 ? "A" : "B");
        EXPECT_EQ(F().Neje[1], "TOTAL");
        EXPECT_EQ(s.Constructor.EjeE.Elementos(), 0);
        EXPECT_TRUE(s.Constructor.FilasElementos[static_cast<size_t>(primero) - 1].Negrita);
        EXPECT_TRUE(ElementosMarcados(s, 0).empty()) << "the redraw clears the marks";
    }
}

TEST_F(Elementos, SinSeleccionOConLaBaseSeRehusa) {
    struct Caso {
        void (*orden)(Sesion&);
        std::initializer_list<int> filas;
        std::string mensaje;
    };
    const Caso casos[] = {
        {MnuElementosUnir_Click, {}, "Seleccione los elementos sobre los que quiere operar"},
        {MnuElementosIntersectar_Click, {0}, "Seleccione los elementos sobre los que quiere operar"},
        {MnuElementosNegar_Click, {}, "Seleccione los elementos sobre los que quiere operar"},
        {MnuElementosFiltrarGrupo_Click, {}, "Seleccione los elementos sobre los que quiere operar"},
        {MnuElementosFiltrarGrupo_Click, {0, 1}, "No se puede operar sobre el elemento base"},
        {MnuElementosFiltrarGrupo_Click, {2, 4}, "PARA ESTA OPERACIÓN LOS ELEMENTOS TIENE QUE SER CONTIGUOS"},
    };
    for (const Caso& c : casos) {
        Cinco();
        const DatosEje antes = F();
        Marca(c.filas);
        ui.mensajes.clear();
        c.orden(s);
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        EXPECT_EQ(F(), antes) << c.mensaje;
        EXPECT_EQ(s.MensajeError, "");
    }
}

TEST_F(Elementos, LasFilasSinElementoNoSonOperandos) {
    // Rows and marks left from a longer list: no command reads an element past
    // the last one.
    Cinco();
    Marca({4, 5});
    DatosEje& f = s.Constructor.EjeF;
    f.Neje.resize(4);
    f.Feje.resize(4);
    f.Meje.resize(4);
    const DatosEje antes = F();
    for (void (*orden)(Sesion&) : {MnuElementosUnir_Click, MnuElementosIntersectar_Click, MnuElementosNegar_Click,
                                   MnuElementosFiltrarGrupo_Click}) {
        ui.mensajes.clear();
        orden(s);
        EXPECT_EQ(ui.UltimoMensaje(), "Seleccione los elementos sobre los que quiere operar");
        EXPECT_EQ(F(), antes);
    }
    // And a grid shorter than the list: the current row past the grid's last
    // shows nothing in the status bar.
    Cinco();
    f.Neje.push_back("E");
    f.Feje.push_back("5");
    f.Meje.push_back("00000");
    s.Constructor.FilaElementoActual = 6;
    ui.paneles[2] = "antes";
    Fg4_SelChange(s);
    EXPECT_EQ(ui.paneles[2], "");
}

TEST_F(Elementos, ComprobacionDeOperaciones) {
    Cinco();
    PonFilas({{5, 1, 2, 3, 4, 5}});
    struct Caso {
        std::initializer_list<int> filas;
        std::string mensaje;
        int32_t fila;
    };
    const Caso casos[] = {
        {{}, "Seleccione los elementos sobre los que quiere operar", 5},
        {{2, 1}, "Marca\n\nNo se puede operar sobre títulos", 1},
        {{2, 4, 0}, "No se puede operar sobre el elemento base", 0},
        {{3, 4}, "No se puede operar sobre elementos numéricos", 4},
        {{2, 3}, "", 5},
    };
    for (const Caso& c : casos) {
        MuestraVariableEditada(s);
        Marca(c.filas);
        ui.mensajes.clear();
        EXPECT_EQ(MnuElementosOperaciones_Click(s), c.mensaje.empty());
        EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
        EXPECT_EQ(s.Constructor.FilaElementoActual, c.fila);
    }
}

TEST_F(Elementos, CortarEInsertarConservanLaFilaDePonderacion) {
    // A compiled variable with a weight row (owner -1), and numeric rows of its own.
    CargaEje(s, "YN 1,W 8", "E");
    ASSERT_EQ(s.MensajeError, "");
    CopiarFE(s);
    s.Constructor.EjeF.Neje.push_back("Otro");
    s.Constructor.EjeF.Feje.push_back("3");
    s.Constructor.EjeF.Meje.push_back("00100");
    ASSERT_EQ(Etiquetas(F()), (Textos{"TOTAL", "Sexo", "", "Hombre", "Mujer", "Otro"}));
    ASSERT_EQ(F().Weje(1, 0), -1.0f);
    const std::vector<float> pesos = Filas(F())[0];
    PonFilas({pesos, {4, 1, 1, 1, 1, 1}, {6, 2, 2, 2, 2, 2}});

    // Cut the elements at rows 3 and 5 (Hombre, Otro).
    Marca({3, 5});
    s.Constructor.FilaElementoActual = 5;
    MnuElementosEliminar_Click(s);
    EXPECT_EQ(Etiquetas(F()), (Textos{"TOTAL", "Sexo", "", "Mujer"}));
    EXPECT_EQ(Filas(F()), (std::vector<std::vector<float>>{pesos}));
    EXPECT_EQ(Etiquetas(s.Constructor.EjeE), (Textos{"TOTAL", "Hombre", "Otro"}));
    EXPECT_EQ(Filas(s.Constructor.EjeE),
              (std::vector<std::vector<float>>{{2, 1, 1, 1, 1, 1}, {3, 2, 2, 2, 2, 2}}));
    EXPECT_EQ(s.Constructor.FilaElementoActual, 3);

    // Insert below row 1 (after Sexo): the weight row keeps its owner, the
    // clipboard's rows follow their elements.
    s.Constructor.FilaElementoActual = 1;
    MnuElementosInsertar_Click(s);
    EXPECT_EQ(Etiquetas(F()), (Textos{"TOTAL", "Sexo", "Hombre", "Otro", "", "Mujer"}));
    EXPECT_EQ(Filas(F()), (std::vector<std::vector<float>>{pesos, {3, 1, 1, 1, 1, 1}, {4, 2, 2, 2, 2, 2}}));
    EXPECT_EQ(s.Constructor.FilaElementoActual, 1);
    EXPECT_EQ(Etiquetas(s.Constructor.EjeE), (Textos{"TOTAL", "Hombre", "Otro"})) << "the clipboard stays";

    // Inserting again at the top moves the owned rows down; the weight row stays -1.
    s.Constructor.FilaElementoActual = 0;
    MnuElementosInsertar_Click(s);
    EXPECT_EQ(Etiquetas(F()), (Textos{"TOTAL", "Hombre", "Otro", "Sexo", "Hombre", "Otro", "", "Mujer"}));
    EXPECT_EQ(Filas(F()), (std::vector<std::vector<float>>{
                              pesos, {5, 1, 1, 1, 1, 1}, {6, 2, 2, 2, 2, 2}, {2, 1, 1, 1, 1, 1}, {3, 2, 2, 2, 2, 2}}));
}

TEST_F(Elementos, AgregarUnaVariablePonderadaNoAtribuyeSuPesoAUnElemento) {
    // The weight row of the appended variable belongs to no element: it is
    // not given to one of the edited variable's elements by the insertion.
    s.Tablas.Navegacion[3].Comando = "YN 1,W 8";
    Edita(1);
    Edita(3, 4);
    EXPECT_EQ(Etiquetas(F()), (Textos{"TOTAL", "Sexo", "", "Hombre", "Mujer", "Sexo", "", "Hombre", "Mujer"}));
    EXPECT_EQ(F().Weje.Alto, 0);
    ASSERT_EQ(s.Constructor.EjeE.Weje.Alto, 1);
    EXPECT_EQ(s.Constructor.EjeE.Weje(1, 0), -1.0f);
}

TEST_F(Elementos, CopiarEInsertarAlFinal) {
    Cinco();
    // Nothing marked: the message, and the clipboard holds the base alone.
    s.Constructor.FilaElementoActual = 3;
    MnuElementosCopiar_Click(s);
    EXPECT_EQ(ui.UltimoMensaje(), "No hay elementos seleccionados");
    EXPECT_EQ(Etiquetas(s.Constructor.EjeE), (Textos{"TOTAL"}));
    EXPECT_FALSE(MnuElementos_Click(s).Insertar);
    MnuElementosEliminar_Click(s);
    EXPECT_EQ(F().Elementos(), 6);

    Marca({2, 3});
    MnuElementosCopiar_Click(s);
    EXPECT_EQ(s.Constructor.FilaElementoActual, 3);
    EXPECT_TRUE(MnuElementos_Click(s).Insertar);
    s.Constructor.FilaElementoActual = 5;
    MnuElementosInsertar_Click(s);
    EXPECT_EQ(Etiquetas(F()), (Textos{"TOTAL", "Marca", "A", "B", "C", "D", "A", "B"}));
    EXPECT_EQ(F().Meje[8].Texto(), "01100");
}

TEST_F(Elementos, InsertarUneLasBasesONoAdmiteOtroUniverso) {
    struct Caso {
        std::string baseF, baseE, etiquetaE, etiqueta, mascara;
    };
    const Caso casos[] = {
        {"11000", "11100", "Todos", "Todos", "11100"},                  // ours inside the clipboard's
        {"11000", "01100", "Otros", "TOTAL [y/o] Otros", "11100"},      // each with positions of its own
        {"11100", "01100", "Otros", "TOTAL", "11100"},                  // nothing added: unchanged
    };
    for (const Caso& c : casos) {
        Cinco();
        s.Constructor.EjeF.Meje[1] = c.baseF;
        s.Constructor.EjeE = s.Constructor.EjeF;
        s.Constructor.EjeE.Neje[1] = c.etiquetaE;
        s.Constructor.EjeE.Meje[1] = c.baseE;
        EXPECT_TRUE(InsertarEenF(s, 6));
        EXPECT_EQ(F().Neje[1], c.etiqueta);
        EXPECT_EQ(F().Meje[1].Texto(), c.mascara);
        EXPECT_EQ(F().Elementos(), 11);
    }
    Cinco();
    s.Constructor.EjeE = s.Constructor.EjeF;
    s.Constructor.EjeE.Meje[1] = "1111111111";
    const DatosEje antes = F();
    EXPECT_FALSE(InsertarEenF(s, 2));
    EXPECT_EQ(ui.UltimoMensaje(), "NO SE PUEDE EDITAR JUNTAS VARIABLES DE DISTINTOS UNIVERSOS");
    EXPECT_EQ(F(), antes);
}

TEST_F(Elementos, GrupoTituloNombreOrdenYBaseTotal) {
    Cinco();
    // Group of elements 3 to 5: 3 becomes a title, 4 and 5 keep only its cases.
    s.Constructor.EjeF.Meje[4] = "11100";
    s.Constructor.EjeF.Meje[5] = "01010";
    Marca({2, 3, 4});
    MnuElementosFiltrarGrupo_Click(s);
    EXPECT_EQ(F().Feje[3], "T");
    EXPECT_EQ(F().Meje[3].Texto(), "00000");
    EXPECT_EQ(F().Meje[4].Texto(), "11000");
    EXPECT_EQ(F().Meje[5].Texto(), "01000");
    EXPECT_EQ(F().Meje[6].Texto(), "00001");
    const auto& f = s.Constructor.FilasElementos;
    EXPECT_FALSE(f[2].Grupo);
    EXPECT_TRUE(f[3].Grupo);
    EXPECT_TRUE(f[4].Grupo);
    EXPECT_FALSE(f[5].Grupo);
    EXPECT_EQ(s.Constructor.FilaElementoActual, 3);

    // A title below row 5, the clipboard kept.
    Cinco();
    Marca({2});
    MnuElementosCopiar_Click(s);
    s.Constructor.FilaElementoActual = 4;
    MnuElementosInsertarTitulo_Click(s);
    EXPECT_EQ(Etiquetas(F()), (Textos{"TOTAL", "Marca", "A", "B", "C", "-", "D"}));
    EXPECT_EQ(F().Feje[6], "T");
    EXPECT_EQ(Etiquetas(s.Constructor.EjeE), (Textos{"TOTAL", "A"}));

    // Rename: a blank answer beeps; a name is taken as typed.
    s.Constructor.FilaElementoActual = 2;
    ui.textos = {"   ", " Nuevo "};
    MnuEditarCambiarNombre_Click(s);
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(ui.defectosTexto.back(), "A");
    MnuEditarCambiarNombre_Click(s);
    EXPECT_EQ(F().Neje[3], " Nuevo ");
    EXPECT_EQ(ui.preguntasTexto.back(), "Ingrese nuevo nombre");
    EXPECT_EQ(s.Constructor.FilaElementoActual, 2);

    // Order: fixed, freed, refused on a title.
    MnuElementosOrden_Click(s);
    EXPECT_EQ(F().Feje[3], "N");
    s.Constructor.FilaElementoActual = 2;
    MnuElementosOrden_Click(s);
    EXPECT_EQ(F().Feje[3], "");
    s.Constructor.FilaElementoActual = 1;
    MnuElementosOrden_Click(s);
    EXPECT_EQ(ui.UltimoMensaje(), "OPERACIÓN NO APLICABLE A ELEMENTOS TÍTULO");
    EXPECT_EQ(F().Feje[2], "T");

    // Total base: the cases of no element.
    Cinco();
    s.Constructor.EjeF.Neje[1] = "Personas";
    s.Constructor.EjeF.Meje[1] = "11110";
    s.Constructor.EjeF.Meje[6] = "00000";
    MnuElementosBaseTotal_Click(s);
    EXPECT_EQ(F().Neje[1], "TOTAL");
    EXPECT_EQ(F().Meje[1].Texto(), "11111");
    EXPECT_EQ(F().Neje[7], "EN BLANCO");
    EXPECT_EQ(F().Feje[7], "+");
    EXPECT_EQ(F().Meje[7].Texto(), "00001");

    // Cancel the selection.
    Marca({1, 3});
    MnuElementosCancelarSeleccion_Click(s);
    EXPECT_TRUE(ElementosMarcados(s, 0).empty());
    ui.mensajes.clear();
    MnuElementosCancelarSeleccion_Click(s);
    EXPECT_EQ(ui.UltimoMensaje(), "NO HAY ELEMENTOS SELECCIONADOS");
}


} // namespace
} // namespace orva::prueba
