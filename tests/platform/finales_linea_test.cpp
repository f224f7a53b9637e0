#include <gtest/gtest.h>

#include "platform/finales_linea.h"

using namespace orva;

TEST(Cajas, FinesDeLineaIdaYVuelta) {
    EXPECT_EQ(ACrLf("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(ACrLf("a\r\nb\rc"), "a\r\nb\r\nc");
    EXPECT_EQ(ALf("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(ALf("a\rb"), "a\nb");
    std::string todos;
    for (int c = 1; c < 256; ++c)
        if (c != '\r') todos.push_back(static_cast<char>(c));
    EXPECT_EQ(ALf(ACrLf(todos)), todos);
}

TEST(Cajas, PosicionesEntreLfYCrLf) {
    // A CR LF is two characters of the text and one of the box; a lone CR or LF one of each.
    const std::string crlf = "ab\r\ncd\r\n\r\nx\ny\rz";
    struct {
        long lf, crlf;
    } casos[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {8, 11}, {9, 12}, {10, 13}, {11, 14}, {12, 15}};
    for (auto c : casos) {
        EXPECT_EQ(PosicionCrLf(crlf, c.lf), c.crlf) << c.lf;
        EXPECT_EQ(PosicionLf(crlf, c.crlf), c.lf) << c.crlf;
    }
    // Between a CR and its LF: before the line end.
    EXPECT_EQ(PosicionLf(crlf, 3), 2);
}

// What a box gives back: what was given, byte for byte, where the user changed
// nothing; what the user typed with CR LF line ends.
TEST(Cajas, LoQueNadieCambioVuelveComoSeDio) {
    std::string todos;
    for (int c = 0; c < 256; ++c) todos.push_back(static_cast<char>(c));
    const std::string dado = "A\xA0" "B\nC\rD\r\r\nE\n\r" + todos + "\r\nfin";
    const std::string lf = ALf(dado);
    struct Caso {
        std::string caja, esperado;
    } casos[] = {
        {lf, dado},
        // Typed at the start, in the middle, at the end; a line end typed.
        {"x" + lf, "x" + dado},
        {lf.substr(0, 3) + "x\ny" + lf.substr(3), dado.substr(0, 3) + "x\r\ny" + dado.substr(3)},
        {lf + "\nz", dado + "\r\nz"},
        // A lone line end taken out, and the text emptied.
        {"A\xA0" "BC" + lf.substr(5), "A\xA0" "BC" + dado.substr(5)},
        {"", ""},
        // Two changes apart: what stands between them counts as changed.
        {"x" + lf.substr(0, 6) + "y" + lf.substr(6), "xA\xA0" "B\r\nC\r\ny" + dado.substr(6)},
    };
    for (const Caso& c : casos) EXPECT_EQ(ACrLfComoDado(c.caja, dado), c.esperado) << c.caja;
    // A box given nothing gives CR LF line ends.
    EXPECT_EQ(ACrLfComoDado("a\nb", ""), "a\r\nb");
}
