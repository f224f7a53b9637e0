// Table filters from elements of the edited variable, and Tabla > Quitar.
#include "builder/filtros_elementos.h"

#include "builder/carga_eje.h"
#include "constructor_prueba.h"

namespace orva::prueba {
namespace {

class Filtros : public ConConstructor {
protected:
    // Y: Conoce A; the edited variable: Sexo followed by Conoce A.
    void SetUp() override {
        ConConstructor::SetUp();
        CargaEje(s, "YN 3", "Y");
        Edita(1);
        Edita(3, 4);
        ASSERT_EQ(Etiquetas(s.Constructor.EjeF),
                  (Textos{"TOTAL", "Sexo", "", "Hombre", "Mujer", "Conocimiento", "", "Sí", "No"}));
        mostradas = 0;
    }
    void En(int fila) { s.Constructor.FilaElementoActual = fila; }
    const std::vector<std::string>& Titulos() const { return s.Tablas.Filtros.TitulosFiltro; }
};

TEST_F(Filtros, PilaDeFiltrosCuentaSuInterseccion) {
    En(3);
    MnuFiltroNuevo_Click(s);
    EXPECT_EQ(N(1, 1), 2);   // the two men
    En(4);
    MnuFiltroAgregar_Click(s);
    EXPECT_EQ(N(1, 1), 0);   // men and women
    En(7);
    MnuFiltroNuevo_Click(s);   // replaces the newest
    EXPECT_EQ(Titulos(), (Textos{"", "Hombre", "Sí"}));
    EXPECT_EQ(s.Tablas.Filtros.MascarasFiltro[2].Texto(), "10101");
    EXPECT_EQ(N(1, 1), 2);   // cases 1 and 3: men who know the brand
    EXPECT_EQ(N(1, 5), 0);   // none of them says no
    EXPECT_EQ(mostradas, 3);

    // Axis X away: the filters stay.
    CargaEje(s, "XN 1", "X");
    MnuTablaQuitarX_Click(s);
    EXPECT_EQ(s.Constructor.EjeX.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_EQ(Titulos().size(), 3u);
    EXPECT_EQ(N(1, 1), 2);

    MnuFiltroQuitar_Click(s);
    MnuFiltroQuitar_Click(s);
    EXPECT_EQ(Titulos(), (Textos{""}));
    EXPECT_EQ(N(1, 1), 5);
    const int antes = mostradas;
    MnuFiltroQuitar_Click(s);
    EXPECT_EQ(mostradas, antes) << "nothing to drop, nothing counted";

    // The base of a variable over every case changes no count.
    En(0);
    MnuFiltroAgregar_Click(s);
    EXPECT_EQ(N(1, 1), 5);
    MnuTablaQuitarFiltro_Click(s);
    EXPECT_EQ(Titulos(), (Textos{""}));

    // Todo: both axes TOTAL, no filter, every case.
    En(3);
    MnuFiltroNuevo_Click(s);
    CargaEje(s, "XN 1", "X");
    MnuTablaQuitarTodo_Click(s);
    EXPECT_EQ(s.Constructor.EjeX.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_EQ(s.Constructor.EjeY.Neje, (std::vector<TextoCompartido>{"", "TOTAL"}));
    EXPECT_EQ(Titulos(), (Textos{""}));
    EXPECT_EQ(N(1, 1), 5);
}

TEST_F(Filtros, ElementosQueNoFiltran) {
    s.Constructor.EjeF.Weje.Redimensiona(1, 5);
    s.Constructor.EjeF.Weje(1, 0) = 4;
    MuestraVariableEditada(s);
    struct Caso {
        int fila;
        std::initializer_list<int> marcadas;
        std::string mensaje;
    };
    const Caso casos[] = {
        {3, {5}, "Para filtrar no tiene que haber elementos seleccionados"},
        {1, {}, "No se puede filtrar con elementos título"},
        {3, {}, "No se puede filtrar con elementos numéricos"},
    };
    for (const Caso& c : casos) {
        MuestraVariableEditada(s);
        Marca(c.marcadas);
        En(c.fila);
        for (auto orden : {MnuFiltroNuevo_Click, MnuFiltroAgregar_Click}) {
            ui.mensajes.clear();
            orden(s);
            EXPECT_EQ(ui.UltimoMensaje(), c.mensaje);
            EXPECT_EQ(Titulos(), (Textos{""}));
        }
    }
    EXPECT_EQ(mostradas, 0);
    // With only the base there is no variable to filter with.
    CargaEje(s, "", "F");
    MuestraVariableEditada(s);
    MnuFiltroAgregar_Click(s);
    EXPECT_EQ(ui.UltimoMensaje(), "Abra la variable que contiene al filtro");
}

} // namespace
} // namespace orva::prueba
