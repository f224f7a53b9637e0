#include <gtest/gtest.h>

#include "mainwindow/geometria.h"
#include "mainwindow/procesos.h"

using namespace orva;

namespace {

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
    Disposicion ancha = CalculaDisposicion(Entrada(12000, 9000, false));
    EXPECT_EQ(ancha.T0, 200);
    EXPECT_EQ(ancha.H, 9000 - 350 - 1200);
    Disposicion angosta = CalculaDisposicion(Entrada(10544, 9000, false));
    EXPECT_EQ(angosta.H, ancha.H - 250);

    Disposicion conBotones = CalculaDisposicion(Entrada(12000, 9000, true));
    EXPECT_EQ(conBotones.T0, 500);
    EXPECT_EQ(FondoPaneles(conBotones), FondoPaneles(ancha) + 300);
    EXPECT_EQ(conBotones.Fg3.Height, conBotones.H - 300);

    Disposicion nav = CalculaDisposicion(Entrada(12000, 9000, false, ProcesoNavegacion));
    Disposicion navBotones = CalculaDisposicion(Entrada(12000, 9000, true, ProcesoNavegacion));
    EXPECT_EQ(FondoPaneles(navBotones), FondoPaneles(nav) - 300);
    EXPECT_EQ(navBotones.Fg3.Height, navBotones.H);
    // The lower row stands 100 below the elements grid.
    EXPECT_EQ(navBotones.BotEle[0].Top, FondoPaneles(navBotones) + 100);

    // Panes under 10 twips: nothing is placed.
    EXPECT_FALSE(CalculaDisposicion(Entrada(12000, 350 + 1200 + 9, false)).Aplicada);
    EXPECT_TRUE(CalculaDisposicion(Entrada(12000, 350 + 1200 + 10, false)).Aplicada);
}

TEST(Geometria, DivisorVerticalYVentanaAngosta) {
    EntradaDisposicion e = Entrada(12000, 9000, false);
    e.PosicionDivisorVertical = 50000;
    Disposicion d = CalculaDisposicion(e);
    EXPECT_EQ(d.PosicionDivisorVertical, 12000 - 900);
    EXPECT_EQ(d.X2, d.PosicionDivisorVertical + 300);
    EXPECT_EQ(d.W2, 12000 - d.X2 - 300);
    e.PosicionDivisorVertical = 0;
    d = CalculaDisposicion(e);
    EXPECT_EQ(d.PosicionDivisorVertical, 500);
    EXPECT_EQ(d.W1, 500);
    EXPECT_TRUE(d.Fg3Visible);

    e = Entrada(1399, 9000, false);
    d = CalculaDisposicion(e);
    EXPECT_EQ(d.W1, 0);
    EXPECT_FALSE(d.Fg3Visible);
    EXPECT_EQ(d.X2, 200);
    EXPECT_EQ(d.W2, 1399 - 500);
}

TEST(Geometria, DivisorHorizontalYGrillasDeNavegacion) {
    EntradaDisposicion e = Entrada(12000, 9000, false, ProcesoNavegacion);
    e.PosicionDivisorHorizontal = 0;
    Disposicion d = CalculaDisposicion(e);
    EXPECT_EQ(d.PosicionDivisorHorizontal, 200);
    EXPECT_EQ(d.Fg4.Height, 70);
    EXPECT_EQ(d.Fg4.Top, d.Fg5.Bottom() + 130);
    EXPECT_EQ(d.Fg4.Bottom(), d.Cajas.Bottom());
    e.PosicionDivisorHorizontal = 1e6f;
    d = CalculaDisposicion(e);
    EXPECT_EQ(d.Fg5.Height, 100);
    EXPECT_TRUE(d.Fg5Visible && d.Fg4Visible && !d.Fg6Visible);
    EXPECT_EQ(d.CajaVisible, 0);

    e.TemasVisibles = 1;
    d = CalculaDisposicion(e);
    EXPECT_TRUE(d.Fg6Visible && !d.Fg5Visible);
    EXPECT_EQ(d.Fg6.Top, d.Fg5.Top);
    EXPECT_EQ(d.Fg6.Height, d.Fg5.Height);
}

TEST(Geometria, FilasDeBotonesYCajaDelModo) {
    Disposicion d = CalculaDisposicion(Entrada(15000, 9000, true, ProcesoImportacion));
    EXPECT_EQ(d.CajaVisible, 5);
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
    EXPECT_EQ(d.T0 + d.H, 500 * 15 - 400);
    e.MostrarBotones = true;
    EXPECT_EQ(CalculaDisposicion(e).Cajas.Bottom(), 500 * 15 - 100);
}
