/*
 * Checks the menu bar as designed (BarraMenus, BuscaItemMenu) and the state CalculaMenus derives
 * from the mode, the project, the button bar and a layout. Ancha supplies a layout wide enough for
 * the full table row, and En feeds it to CalculaMenus with the same mode and bar flag. An item has
 * a flag of its own in Habilitado, while HabilitadoEfectivo also weighs its menu and the design,
 * so the tests look at both.
 */
#include <gtest/gtest.h>

#include "mainwindow/geometria.h"
#include "mainwindow/menus.h"
#include "mainwindow/procesos.h"

using namespace orva;

namespace {

// At 19000 wide the table row does not run into the right-hand row, so a hidden button in these
// tests comes from the mode or the bar flag, not from lack of room.
Disposicion Ancha(int16_t modo, bool botones = true) {
    EntradaDisposicion e;
    e.Ancho = 19000;
    e.Alto = 12000;
    e.AltoBarraEstado = 350;
    e.MostrarBotones = botones;
    e.Proceso = modo;
    e.PosicionDivisorVertical = 9500;
    return CalculaDisposicion(e);
}

// Mode and bar flag go to both calls, because a layout computed for another mode would place the
// rows differently from the state being tested.
EstadoMenus En(int16_t modo, bool botones = true) { return CalculaMenus(modo, true, botones, Ancha(modo, botones)); }

// The at() call throws when the name is missing, so a test fails if CalculaMenus stops setting
// that item instead of reading it as disabled.
bool Hab(const EstadoMenus& e, const char* n) { return e.Habilitado.at(n); }

} // namespace

TEST(Menus, BarraConSusTitulosYAtajos) {
    const auto& barra = BarraMenus();
    std::vector<std::string> titulos;
    for (const ItemMenu& m : barra) titulos.push_back(m.titulo);
    EXPECT_EQ(titulos, (std::vector<std::string>{"PROYECTO", "MÓDULO", "PROCESO", "Archivo", "Variables", "Elementos",
                                                 "Tabla", "Sintaxis", "Utilitarios", "OPCIONES", "UTILITARIOS",
                                                 "AYUDA", "SALIR"}));
    // Titles are compared with their exact blanks. A key written inside the title, as in "Tablas
    // F4", goes with an empty atajo: F4 itself belongs to MnuModuloNavegar.
    struct {
        const char* nombre;
        const char* titulo;
        const char* atajo;
    } casos[] = {
        {"MnuProcesoTablas", "Tablas       F4", ""},      {"MnuModuloNavegar", "Navegar", "F4"},
        {"MnuProcesoExporta", "Exportar", "Ctrl+F1"},     {"MnuProcesoPonderacion", "Ponderación", "F11"},
        {"MnuArchivoAbrir", "Abrir ", "Ctrl+A"},          {"MnuVariablesEjeY", "Eje Y    ", "Ctrl+Y"},
        {"MnuSintaxisEjecutar", "Ejecutar", "F1"},        {"MnuSintaxisEjeX", "Eje X               [Ctrl-X]", ""},
        {"MnuTablaQuitarTodo", "Todo", "Ctrl+T"},         {"MnuOpcionesBuscarSiguiente", "Siguiente Palabra ", "Ctrl+S"},
        {"MnuElementosCancelar", "Cancelar Selección    [Esc]                ", ""},
        {"MNuOpcionesUtilListaVariables", "Exportar Lista  de Variables", ""},
    };
    for (auto c : casos) {
        const ItemMenu* m = BuscaItemMenu(c.nombre);
        // The assertion stops the test on an unknown name, before the pointer is used below.
        ASSERT_NE(m, nullptr) << c.nombre;
        EXPECT_EQ(m->titulo, c.titulo) << c.nombre;
        EXPECT_EQ(m->atajo, c.atajo) << c.nombre;
    }
    EXPECT_TRUE(BuscaItemMenu("MnuUtil")->oculto);
    EXPECT_TRUE(BuscaItemMenu("MnuUtil")->deshabilitado);
    EXPECT_TRUE(BuscaItemMenu("MnuAyudaMenu")->oculto);
    EXPECT_TRUE(BuscaItemMenu("MnuOpcionesConfigurarBotones")->oculto);
    // The PROCESO items in their order, each with its mode.
    std::vector<int16_t> modos;
    // Index 2 is PROCESO, as the list of titles above fixes. Mode 5, Navegación, is not among its
    // items.
    for (const ItemMenu& m : barra[2].items) modos.push_back(m.modo);
    EXPECT_EQ(modos, (std::vector<int16_t>{1, 2, 4, 6, 11, 10, 3, 7, 14}));
}

TEST(Menus, MatrizPorModo) {
    // Mode 0 is included: it counts as outside Navegación, with Ejecutar enabled but both axis
    // items disabled.
    for (int16_t modo : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 14}) {
        const EstadoMenus e = En(modo);
        const bool nav = modo == ProcesoNavegacion;
        SCOPED_TRACE(modo);
        for (const char* n : {"MnuProyectoExcel", "MnuProyectoSPSS", "MnuProyectoNuevo", "MnuProyectoGuardarComo",
                              "MnuModuloMostrarEstructura", "MnuModuloEditarEstructura", "MnuModuloDatos",
                              "MnuModuloNavegar", "MnuTablaPPT", "MnuTablaHistorialPPT"})
            EXPECT_TRUE(Hab(e, n)) << n;
        EXPECT_EQ(e.TituloNavegar, nav ? "Sintaxis" : "Navegar");
        EXPECT_EQ(Hab(e, "MnuProceso"), !nav);
        EXPECT_EQ(Hab(e, "MnuArchivo"), !nav);
        EXPECT_EQ(Hab(e, "MnuSintaxis"), !nav);
        EXPECT_EQ(Hab(e, "MnuElementos"), nav);
        for (const char* n : {"MnuVariablesProceso", "MnuVariablesGrupo", "MnuVariablesListas", "MnuVariablesEditar",
                              "MnuVariablesCancelar"})
            EXPECT_EQ(Hab(e, n), nav) << n;
        // This is the flag of the item alone. In Navegación it is true although the MnuSintaxis
        // menu is disabled, and the checks after the loop show that the effective state is then
        // false.
        EXPECT_EQ(Hab(e, "MnuSintaxisEjecutar"), modo != ProcesoInicio);
        EXPECT_EQ(Hab(e, "MnuSintaxisEjeX"), modo == ProcesoTablas);
        EXPECT_EQ(Hab(e, "MnuSintaxisEjeY"), modo == ProcesoTablas);
        // Items the layout does not set keep their design.
        EXPECT_TRUE(HabilitadoEfectivo(e, "MnuVariablesEjeX"));
        EXPECT_FALSE(HabilitadoEfectivo(e, "MnuUtilProxyPuerto"));
        // Rows of buttons: BotVar and BotEle in Navegación, BotGen elsewhere.
        EXPECT_EQ(e.BotGen[4], !nav);
        // One button stands for its row here.
        EXPECT_EQ(e.BotVar[0], nav);
        EXPECT_EQ(e.BotEle[5], nav);
        EXPECT_TRUE(e.Visible.at("MNuOpcionesUtil"));
        // A project keeps this menu visible in every mode tested; outside Navegación it is
        // disabled, not hidden.
        EXPECT_TRUE(e.Visible.at("MnuElementos"));
    }
    // An item of a disabled menu cannot be chosen (F1 in Navegación reaches the grid).
    EXPECT_FALSE(HabilitadoEfectivo(En(ProcesoNavegacion), "MnuSintaxisEjecutar"));
    EXPECT_FALSE(HabilitadoEfectivo(En(ProcesoTablas), "MnuElementosFiltroNuevo"));
    EXPECT_TRUE(HabilitadoEfectivo(En(ProcesoNavegacion), "MnuElementosFiltroNuevo"));
}

TEST(Menus, SinProyectoSinBotonesYVentanaAngosta) {
    // The second argument says there is no project. The bar is requested and the layout has room
    // for it, yet the missing project wins and BotGen stays hidden.
    EstadoMenus e = CalculaMenus(ProcesoTablas, false, true, Ancha(ProcesoTablas));
    int visibles = 0;
    // Adding the flags counts the visible items. A total of 4 together with the four names below
    // proves that nothing else is visible.
    for (const auto& [n, v] : e.Visible) visibles += v;
    EXPECT_EQ(visibles, 4);
    for (const char* n : {"MnuProyecto", "MnuOpciones", "MnuAyuda", "MnuSalir"}) EXPECT_TRUE(e.Visible.at(n)) << n;
    EXPECT_FALSE(e.MuestraFg3 || e.MuestraCaja || e.MuestraFg4);
    for (bool b : e.BotGen) EXPECT_FALSE(b);

    e = En(ProcesoTablas, false);
    // The title names the action on offer, so it reads Mostrar while the bar is hidden and Ocultar
    // while it is shown.
    EXPECT_EQ(e.TituloBotones, "Botones > Mostrar");
    for (bool b : e.BotGen) EXPECT_FALSE(b);
    for (bool b : e.BotTab) EXPECT_FALSE(b);
    EXPECT_EQ(En(ProcesoTablas).TituloBotones, "Botones > Ocultar");
    for (bool b : En(ProcesoTablas).BotTab) EXPECT_TRUE(b);

    // A narrow window: the table row gives way before the right-hand row.
    EntradaDisposicion ent;
    // The width of 9000 is chosen so that the table row fits only in part: its first button shows
    // and the one at index 6 does not.
    ent.Ancho = 9000;
    ent.Alto = 9000;
    ent.MostrarBotones = true;
    ent.Proceso = ProcesoTablas;
    ent.PosicionDivisorVertical = 4500;
    Disposicion d = CalculaDisposicion(ent);
    e = CalculaMenus(ProcesoTablas, true, true, d);
    EXPECT_TRUE(e.BotTab[0]);
    EXPECT_FALSE(e.BotTab[6]);
    // A table button shows only if its Left plus 1125 is strictly below the left end of the
    // right-hand row. One at 980, for example, needs BotVar[6] to start beyond 2105. The position
    // of BotVar[6] is the reference even in Tablas, where BotVar[0] is hidden.
    for (size_t i = 0; i < e.BotTab.size(); ++i)
        EXPECT_EQ(e.BotTab[i], d.BotTab[i].Left + 1125 < d.BotVar[6].Left) << i;
}
