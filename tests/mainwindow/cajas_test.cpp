/*
 * Checks the helpers around the syntax boxes: line end conversion, caret offsets on either side of
 * it, key remapping, and the bookkeeping done when a box receives new text.
 */
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "mainwindow/cajas.h"

using namespace orva;

TEST(Cajas, FinesDeLineaIdaYVuelta) {
    EXPECT_EQ(ACrLf("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(ACrLf("a\r\nb\rc"), "a\r\nb\r\nc");
    EXPECT_EQ(ALf("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(ALf("a\rb"), "a\nb");
    std::string todos;
    // CR is left out because ALf turns a lone CR into LF, so it could not survive the round trip.
    for (int c = 1; c < 256; ++c)
        if (c != '\r') todos.push_back(static_cast<char>(c));
    EXPECT_EQ(ALf(ACrLf(todos)), todos);
}

TEST(Cajas, PosicionesEntreLfYCrLf) {
    const std::string lf = "ab\ncd\n\nx";
    const std::string crlf = ACrLf(lf);   // "ab\r\ncd\r\n\r\nx"
    // Each line end before a position adds one: offset 6 has two LFs before it and becomes 8.
    struct {
        long lf, crlf;
    } casos[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {8, 11}};
    for (auto c : casos) {
        EXPECT_EQ(PosicionCrLf(lf, c.lf), c.crlf) << c.lf;
        EXPECT_EQ(PosicionLf(crlf, c.crlf), c.lf) << c.crlf;
    }
    // Between a CR and its LF: before the line end.
    EXPECT_EQ(PosicionLf(crlf, 3), 2);
}

TEST(Cajas, TeclasRemapeadas) {
    // Given as byte codes because a key is a single char, while these letters take two bytes in
    // UTF-8.
    const char ordinal = static_cast<char>(170), cedilla = static_cast<char>(231), Cedilla = static_cast<char>(199);
    for (int caja = 1; caja <= 7; ++caja) {
        EXPECT_EQ(MapeaTecla(caja, ordinal), '~') << caja;
        EXPECT_EQ(MapeaTecla(caja, cedilla), '@') << caja;
        EXPECT_EQ(MapeaTecla(caja, Cedilla), '@') << caja;
        EXPECT_EQ(MapeaTecla(caja, 'a'), 'a') << caja;
    }
    for (int caja : {8, 9}) EXPECT_EQ(MapeaTecla(caja, cedilla), cedilla) << caja;
}

class CajasSesion : public prueba::ConSesion {};

TEST_F(CajasSesion, PonerTextoMarcaLaCajaYAvisaALaVentana) {
    int avisada = 0;
    s.Hooks.CajaCambiada = [&](Sesion&, int caja) { avisada = caja; };
    // Starts away from 0 so that the reset shows.
    s.Ventana.Cajas[9].SelStart = 4;
    PonTextoCaja(s, 9, "t 1\r\n");
    EXPECT_EQ(avisada, 9);
    EXPECT_EQ(s.Ventana.Cajas[9].Text, "t 1\r\n");
    EXPECT_EQ(s.Ventana.Cajas[9].SelStart, 0);
    EXPECT_TRUE(s.Ventana.SintaxisModificada[9]);
}
