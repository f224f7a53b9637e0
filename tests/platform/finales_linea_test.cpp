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
    const std::string lf = "ab\ncd\n\nx";
    const std::string crlf = ACrLf(lf);   // "ab\r\ncd\r\n\r\nx"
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
