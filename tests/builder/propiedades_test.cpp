// The options of the current table: the clauses that Tabla > Configurar and the
// properties panel put in front of PropiedadesTabla, the panel's lists filled
// from the options in force, X<>Y and the element properties of EjeF.
#include "builder/propiedades_tabla.h"

#include "builder/carga_eje.h"
#include "constructor_prueba.h"

namespace orva::prueba {
namespace {

class Propiedades : public ConConstructor {
protected:
    void SetUp() override {
        ConConstructor::SetUp();
        CargaEje(s, "YN 1", "Y");
        s.Hooks.MuestraCuadro = [this](Sesion& x) {
            ++mostradas;
            vistas.push_back(x.Tablas.PropiedadesTabla);
        };
    }
    std::string& P() { return s.Tablas.PropiedadesTabla; }
    std::vector<std::string> vistas;
};

TEST_F(Propiedades, ConfigurarPoneSusClausulasDelante) {
    MnuTablaConfigurarSolo_Click(s, 1);
    EXPECT_EQ(P(), ",bmd 2,test 0,avh 1");
    MnuTablaConfigurarSolo_Click(s, 2);
    EXPECT_EQ(P(), ",bmd 2,test 0,avh 2,bmd 2,test 0,avh 1");
    EXPECT_EQ(mostradas, 2);
    EXPECT_TRUE(LlenaPanel(s).PorcentajesElegidos == (std::vector<bool>{false, true, false, false, false}));

    // Predeterminadas keeps the weighting state and drops the rest.
    s.Ventana.AnchosPredeterminados = 0;
    MnuTablaConfigurarPredeterminadas_Click(s);
    EXPECT_EQ(P(), "");
    EXPECT_EQ(s.Ventana.AnchosPredeterminados, -1);
    P() = ",avh 1,pondera 0,bmd 3";
    MnuTablaConfigurarPredeterminadas_Click(s);
    EXPECT_EQ(P(), ",pondera 0");

    // Resaltar toggles its mark; the mark outlives Predeterminadas.
    EXPECT_TRUE(MnuTablaConfigurarResaltar_Click(s, false));
    EXPECT_EQ(P(), ",md 13434879,pondera 0");
    MnuTablaConfigurarPredeterminadas_Click(s);
    EXPECT_FALSE(MnuTablaConfigurarResaltar_Click(s, true));
    EXPECT_EQ(P(), ",md 0,pondera 0");
}

TEST_F(Propiedades, AplicarEscribeLasClausulasEnSuOrden) {
    s.Tablas.OpcionesGenerales += ",pondera 9";   // a weight variable is named
    PanelPropiedades p = LlenaPanel(s);
    ASSERT_EQ(p.Ponderar, (std::vector<std::string>{"No", "Si"}));
    p.PorcentajesElegidos = {true, false, true, false, false};
    p.MediasElegidas = {false, true, false, false, false, false, false, true};
    p.Test = 4;
    p.DecimalesPor = 1;
    p.DecimalesMed = 2;
    p.Pondera = 1;
    p.OrdenElegido = 2;
    ASSERT_TRUE(AplicaPanel(s, p));
    EXPECT_EQ(P(), ",decm 2,decp 1,test 29095,bmd 28,avh 13");
    EXPECT_EQ(vistas, (std::vector<std::string>{",O 2,decm 2,decp 1,test 29095,bmd 28,avh 13"}));

    // "No" twice: one pondera clause. "Si" then blanks it out.
    p.Pondera = 0;
    AplicaPanel(s, p);
    AplicaPanel(s, p);
    EXPECT_EQ(P().find("pondera 0"), P().rfind("pondera 0"));
    EXPECT_NE(P().find(",pondera 0,decm 2"), std::string::npos);
    p.Pondera = 1;
    AplicaPanel(s, p);
    EXPECT_EQ(P().find("pondera 0"), std::string::npos);
    EXPECT_NE(P().find(", ,decm 2"), std::string::npos) << P();

    // Nothing chosen: the message, and for the statistics the avh clause stays uncounted.
    P().clear();
    const int antes = mostradas;
    p.PorcentajesElegidos.assign(5, false);
    EXPECT_FALSE(AplicaPanel(s, p));
    EXPECT_EQ(ui.UltimoMensaje(), "Porcentajes: Seleccione al menos un item");
    EXPECT_EQ(P(), "");
    p.PorcentajesElegidos[1] = true;
    p.MediasElegidas.assign(8, false);
    EXPECT_FALSE(AplicaPanel(s, p));
    EXPECT_EQ(ui.UltimoMensaje(), "Estadísticas: Seleccione al menos un item");
    EXPECT_EQ(P(), ",avh 2");
    EXPECT_EQ(mostradas, antes);
}

TEST_F(Propiedades, ElPanelMuestraLoQueRige) {
    struct Caso {
        const char* clausulas;
        int32_t test, decimales;
        size_t items;
    } casos[] = {
        {",test 1,decp 6", 2, 6, 7},
        {",test 2,decp 2", 5, 2, 5},
        {",test 0,decp -1", 0, -1, 5},
        {",test 29599,decp 3", 5, 3, 5},
        // Past every list (past a 64-bit whole number): none chosen.
        {",test 0,decp 1e30", 0, -1, 5},
        {",test 0,decp -1e30", 0, -1, 5},
    };
    for (const Caso& c : casos) {
        P() = c.clausulas;
        const PanelPropiedades p = LlenaPanel(s);
        EXPECT_EQ(p.Test, c.test) << c.clausulas;
        EXPECT_EQ(p.DecimalesPor, c.decimales) << c.clausulas;
        EXPECT_EQ(p.DecPor.size(), c.items) << c.clausulas;
    }
    // The general options name no weight variable: no Ponderar choice, and
    // Predeterminadas of the panel leaves nothing.
    const PanelPropiedades p = LlenaPanel(s);
    EXPECT_TRUE(p.Ponderar.empty());
    P() = ",pondera 0,avh 3";
    PanelPredeterminadas(s, p);
    EXPECT_EQ(P(), "");
    EXPECT_EQ(p.Medias[0], "Base");
    EXPECT_EQ(p.Medias[7], "Error");
}

TEST_F(Propiedades, PredeterminadasDelPanelSigueAPonderar) {
    s.Tablas.OpcionesGenerales += ",pondera 9";
    PanelPropiedades p = LlenaPanel(s);
    P() = ",pondera 0";
    p.Pondera = 1;
    PanelPredeterminadas(s, p);
    EXPECT_EQ(ui.UltimoMensaje(), "Ponderación habilitada");
    EXPECT_EQ(P(), "");
    p.Pondera = 0;
    PanelPredeterminadas(s, p);
    EXPECT_EQ(ui.UltimoMensaje(), "Ponderación deshabilitada");
    EXPECT_EQ(P(), ",pondera 0");
}

TEST_F(Propiedades, TransponerDosVecesVuelveALaTabla) {
    CargaEje(s, "XN 3", "X");
    const DatosEje x = s.Constructor.EjeX, y = s.Constructor.EjeY;
    MnuTablaTransponer_Click(s);
    EXPECT_EQ(s.Constructor.EjeX, y);
    EXPECT_EQ(s.Constructor.EjeY, x);
    MnuTablaTransponer_Click(s);
    EXPECT_EQ(s.Constructor.EjeX, x);
    EXPECT_EQ(s.Constructor.EjeA, y);
}

TEST_F(Propiedades, OrdenarYEliminarVaciasEscribenEnLaVariable) {
    s.Constructor.EjeF.Peje = ",o 0,im 0";
    MnuElementosPropiedadesOrdenar_Click(s, false);
    EXPECT_EQ(s.Constructor.EjeF.Peje, ",o 1,,o 0,im 0");
    MnuElementosPropiedadesEliminarVacias_Click(s, true);
    EXPECT_EQ(s.Constructor.EjeF.Peje, ",im -1,,o 1,,o 0,im 0");
}

} // namespace
} // namespace orva::prueba
