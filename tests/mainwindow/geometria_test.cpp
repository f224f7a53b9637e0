/*
 * Checks CalculaDisposicion, which turns a window size, a mode, the button bar flag and two
 * divider positions into rectangles and visibility flags. The tests build the input with Entrada,
 * in twips, or with EntradaDesdeCliente, from client pixels, and compare the returned Disposicion
 * with worked numbers. The early tests pin single rules such as clamps and margins. The last one
 * sweeps modes, dividers and the button bar at the smallest client area, and passes each layout to
 * CalculaMenus to learn which buttons show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mainwindow/geometria.h"
#include "mainwindow/menus.h"
#include "mainwindow/procesos.h"
#include "sesion/estado_ventana.h"

using namespace orva;

namespace {

// The vertical divider goes to half the width, so at 12000 it is 6000, well inside its limits, and
// no clamp disturbs the other checks. The horizontal divider keeps the default of the type.
EntradaDisposicion Entrada(double ancho, double alto, bool botones, int16_t modo = ProcesoTablas) {
    EntradaDisposicion e;
    e.Ancho = ancho;
    e.Alto = alto;
    e.AltoBarraEstado = 350;
    e.MostrarBotones = botones;
    e.Proceso = modo;
    e.PosicionDivisorVertical = static_cast<float>(ancho / 2);
    return e;
}

double FondoPaneles(const Disposicion& d) { return d.T0 + d.H; }

} // namespace

TEST(Geometria, AltoDeLosPanelesYBarraDeBotones) {
    // At 12000 wide H is 9000 - 350 - 1200 = 7450, so the panes end at 7650. At 10544 H loses
    // another 250 and is 7200.
    Disposicion ancha = CalculaDisposicion(Entrada(12000, 9000, false));
    EXPECT_EQ(ancha.T0, 200);
    EXPECT_EQ(ancha.H, 9000 - 350 - 1200);
    Disposicion angosta = CalculaDisposicion(Entrada(10544, 9000, false));
    EXPECT_EQ(angosta.H, ancha.H - 250);

    // The bar moves T0 from 200 to 500 and the bottom from 7650 to 7950, so H stays 7450 while Fg3
    // gives up 300 and is 7150 high.
    Disposicion conBotones = CalculaDisposicion(Entrada(12000, 9000, true));
    EXPECT_EQ(conBotones.T0, 500);
    EXPECT_EQ(FondoPaneles(conBotones), FondoPaneles(ancha) + 300);
    EXPECT_EQ(conBotones.Fg3.Height, conBotones.H - 300);

    // In Navegación the bar has the opposite effect on the bottom, which rises by 300 because a
    // second row of buttons stands under the panes. Fg3 keeps the full height here.
    Disposicion nav = CalculaDisposicion(Entrada(12000, 9000, false, ProcesoNavegacion));
    Disposicion navBotones = CalculaDisposicion(Entrada(12000, 9000, true, ProcesoNavegacion));
    EXPECT_EQ(FondoPaneles(navBotones), FondoPaneles(nav) - 300);
    EXPECT_EQ(navBotones.Fg3.Height, navBotones.H);
    // The lower row stands 100 below the elements grid.
    EXPECT_EQ(navBotones.BotEle[0].Top, FondoPaneles(navBotones) + 100);

    // Panes under 10 twips: nothing is placed.
    EXPECT_FALSE(CalculaDisposicion(Entrada(12000, 350 + 1200 + 9, false)).Aplicada);
    // H is exactly 10 here, against 9 in the line above, so the limit itself is accepted.
    EXPECT_TRUE(CalculaDisposicion(Entrada(12000, 350 + 1200 + 10, false)).Aplicada);
}

TEST(Geometria, DivisorVerticalYVentanaAngosta) {
    EntradaDisposicion e = Entrada(12000, 9000, false);
    // Past the right end the divider is clamped to 12000 - 900 = 11100, which puts X2 at 11400 and
    // leaves W2 = 300.
    e.PosicionDivisorVertical = 50000;
    Disposicion d = CalculaDisposicion(e);
    EXPECT_EQ(d.PosicionDivisorVertical, 12000 - 900);
    EXPECT_EQ(d.X2, d.PosicionDivisorVertical + 300);
    EXPECT_EQ(d.W2, 12000 - d.X2 - 300);
    // At the other end the clamp is 500, and W1 equals the clamped position, not the requested
    // one.
    e.PosicionDivisorVertical = 0;
    d = CalculaDisposicion(e);
    EXPECT_EQ(d.PosicionDivisorVertical, 500);
    EXPECT_EQ(d.W1, 500);
    EXPECT_TRUE(d.Fg3Visible);

    // At 1399 wide the left pane is dropped instead of squeezed: W1 is 0 and the right pane starts
    // at the 200 margin with a width of 1399 - 500 = 899.
    e = Entrada(1399, 9000, false);
    d = CalculaDisposicion(e);
    EXPECT_EQ(d.W1, 0);
    EXPECT_FALSE(d.Fg3Visible);
    EXPECT_EQ(d.X2, 200);
    EXPECT_EQ(d.W2, 1399 - 500);
}

TEST(Geometria, DivisorHorizontalYGrillasDeNavegacion) {
    EntradaDisposicion e = Entrada(12000, 9000, false, ProcesoNavegacion);
    // The horizontal divider measures the lower grid from the bottom: its minimum of 200 is the
    // gap of 130 under Fg5 plus the 70 left for Fg4.
    e.PosicionDivisorHorizontal = 0;
    Disposicion d = CalculaDisposicion(e);
    EXPECT_EQ(d.PosicionDivisorHorizontal, 200);
    EXPECT_EQ(d.Fg4.Height, 70);
    EXPECT_EQ(d.Fg4.Top, d.Fg5.Bottom() + 130);
    EXPECT_EQ(d.Fg4.Bottom(), d.Cajas.Bottom());
    // A value far too large is clamped the other way, so that Fg5 keeps a height of 100.
    e.PosicionDivisorHorizontal = 1e6f;
    d = CalculaDisposicion(e);
    EXPECT_EQ(d.Fg5.Height, 100);
    EXPECT_TRUE(d.Fg5Visible && d.Fg4Visible && !d.Fg6Visible);
    EXPECT_EQ(d.CajaVisible, 0);

    // Fg6 takes the place of Fg5, with the same top and height, so one of the two is shown at a
    // time.
    e.TemasVisibles = 1;
    d = CalculaDisposicion(e);
    EXPECT_TRUE(d.Fg6Visible && !d.Fg5Visible);
    EXPECT_EQ(d.Fg6.Top, d.Fg5.Top);
    EXPECT_EQ(d.Fg6.Height, d.Fg5.Height);
}

TEST(Geometria, FilasDeBotonesYCajaDelModo) {
    Disposicion d = CalculaDisposicion(Entrada(15000, 9000, true, ProcesoImportacion));
    EXPECT_EQ(d.CajaVisible, 5);
    // Right-hand rows are anchored to the right edge of the right pane, 30 inside it, while BotTab
    // and BotPri count from the left margin of 200.
    const double derecho = d.X2 + d.W2;
    EXPECT_EQ(d.BotGen[5].Right(), derecho - 30);
    EXPECT_EQ(d.BotVar[0].Right(), derecho - 30);
    EXPECT_LT(d.BotVar[6].Left, d.BotVar[5].Left);   // index 6 ("Eje X") is the leftmost
    EXPECT_EQ(d.BotTab[0].Left, 200);
    EXPECT_EQ(d.BotTab[1].Left, 980);
    EXPECT_EQ(d.BotGen[0].Top, 100);
    EXPECT_EQ(d.BotPri[1].Left, 200 + 830);
    EXPECT_EQ(d.Image1.Left, d.PosicionDivisorVertical);
}

TEST(Geometria, AreaClienteAMedidaExterior) {
    EntradaDisposicion e = EntradaDesdeCliente(800, 500, 24);
    EXPECT_EQ(e.Ancho, 800 * 15 + MarcoHorizontal);
    EXPECT_EQ(e.AltoBarraEstado, 24 * 15);
    // The panes end inside the client area, with the button bar too.
    Disposicion d = CalculaDisposicion(e);
    // 500 pixels are 7500 twips, so the panes end at 7100 without the bar and the box at 7400 with
    // it, the same shift of 300 as above.
    EXPECT_EQ(d.T0 + d.H, 500 * 15 - 400);
    e.MostrarBotones = true;
    EXPECT_EQ(CalculaDisposicion(e).Cajas.Bottom(), 500 * 15 - 100);
}

// At the smallest client area, in every mode, with the button bar or without it
// and wherever the divider stands, every control shown lies inside the area and
// no two buttons overlap (the table row's that would give way). One pixel
// narrower, the right-hand row would reach past the panes' left margin.
TEST(Geometria, TamanoMinimoSinControlesEncimados) {
    const TamanoPixeles m = ClienteMinimo();
    const double barra = 23;
    const double ancho = m.Ancho * TwipsPorPixel, alto = m.Alto * TwipsPorPixel;
    for (int16_t modo : {ProcesoTablas, ProcesoInicio, ProcesoExportacion, ProcesoEdicion, ProcesoNavegacion,
                         ProcesoLimpieza, ProcesoImportacion, ProcesoPonderacion, ProcesoSecuenciador,
                         ProcesoMultivariados})
        for (bool botones : {false, true})
            for (float divisor : {0.0f, 0.5f, 1e6f}) {
                EntradaDisposicion e = EntradaDesdeCliente(m.Ancho, m.Alto, static_cast<int>(barra));
                e.MostrarBotones = botones;
                e.Proceso = modo;
                // The factors 0 and 1e6 drive the divider into its lower and upper clamps, and 0.5
                // leaves it in the middle.
                e.PosicionDivisorVertical = divisor * static_cast<float>(e.Ancho);
                e.PosicionDivisorHorizontal = AltoElementosNavegacion;   // as the start leaves it
                const Disposicion d = CalculaDisposicion(e);
                // The layout gives buttons a rectangle even when they are hidden, so CalculaMenus
                // must decide which ones take part in the checks.
                const EstadoMenus menus = CalculaMenus(modo, true, botones, d);
                const std::string donde = std::to_string(modo) + (botones ? " con botones " : " sin botones ") +
                                          std::to_string(divisor);
                ASSERT_TRUE(d.Aplicada) << donde;
                std::vector<Rectangulo> vistos;
                auto agrega = [&](const auto& rects, const auto& visibles) {
                    for (size_t i = 0; i < rects.size(); ++i)
                        if (visibles[i]) vistos.push_back(rects[i]);
                };
                agrega(d.BotGen, menus.BotGen);
                agrega(d.BotTab, menus.BotTab);
                agrega(d.BotVar, menus.BotVar);
                agrega(d.BotEle, menus.BotEle);
                // Buttons go into vistos before the grids and boxes, so indexes below this count
                // are buttons. The overlap check relies on that order.
                const size_t botonesVistos = vistos.size();
                if (botones && modo == ProcesoNavegacion) EXPECT_GE(d.BotVar[6].Left, 200) << donde;
                if (d.Fg3Visible) vistos.push_back(d.Fg3);
                if (d.CajaVisible) vistos.push_back(d.Cajas);
                if (d.Fg4Visible) vistos.push_back(d.Fg4);
                if (d.Fg5Visible) vistos.push_back(d.Fg5);
                for (size_t i = 0; i < vistos.size(); ++i) {
                    const Rectangulo& r = vistos[i];
                    EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right() <= ancho && r.Bottom() <= alto && r.Width > 0 &&
                                r.Height > 0)
                        << donde << " control " << i;
                    // Comparing with earlier entries takes each pair once. Two rectangles are
                    // apart if one ends at or before the start of the other on either axis, so
                    // touching edges pass. Panes skip this loop and are checked only against the
                    // area.
                    for (size_t j = 0; j < i && i < botonesVistos; ++j)
                        EXPECT_TRUE(r.Right() <= vistos[j].Left || vistos[j].Right() <= r.Left ||
                                    r.Bottom() <= vistos[j].Top || vistos[j].Bottom() <= r.Top)
                            << donde << " botones " << j << " y " << i;
                }
                if (modo == ProcesoNavegacion) {
                    // The minimum client height must leave Fg5 at least 1500 twips and must not
                    // clamp the starting horizontal divider.
                    EXPECT_GE(d.Fg5.Height, 5 * 300) << donde;
                    EXPECT_EQ(d.PosicionDivisorHorizontal, AltoElementosNavegacion) << donde;
                }
            }
    EntradaDisposicion e = EntradaDesdeCliente(m.Ancho - 1, m.Alto, static_cast<int>(barra));
    e.MostrarBotones = true;
    e.Proceso = ProcesoNavegacion;
    EXPECT_LT(CalculaDisposicion(e).BotVar[6].Left, 200);
}
