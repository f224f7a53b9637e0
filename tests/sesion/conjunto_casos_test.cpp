// The set of universe positions an element holds: its text form, the element
// operations on sets of different lengths, and the words the count reads.
#include <gtest/gtest.h>

#include "sesion/conjunto_casos.h"

namespace orva {
namespace {

TEST(ConjuntoCasos, TextoYPosiciones) {
    const ConjuntoCasos c("0110010");
    EXPECT_EQ(c.Largo(), 7u);
    EXPECT_EQ(c.Texto(), "0110010");
    EXPECT_TRUE(c.Contiene(2));
    EXPECT_FALSE(c.Contiene(1));
    EXPECT_FALSE(c.Contiene(0));
    EXPECT_FALSE(c.Contiene(8));
    EXPECT_EQ(c.Cuenta(), 3u);
    std::vector<size_t> p;
    c.Recorre([&p](size_t q) { p.push_back(q); });
    EXPECT_EQ(p, (std::vector<size_t>{2, 3, 6}));
    EXPECT_TRUE(ConjuntoCasos(130, true).Lleno());
    EXPECT_TRUE(ConjuntoCasos(130).Ninguno());
    EXPECT_EQ(ConjuntoCasos(130, true).Cuenta(), 130u);
    // Written character by character, as a mask text.
    ConjuntoCasos d(3);
    d[1] = '1';
    EXPECT_EQ(d, "010");
    EXPECT_EQ(static_cast<std::string>(d), "010");
}

TEST(ConjuntoCasos, OperacionesDeElementos) {
    struct Caso {
        const char *a, *b, *union_, *interseccion;
    } casos[] = {
        {"1100", "1010", "1110", "1000"},
        {"11", "0110", "1110", "0100"},       // the shorter set has nothing past its end
        {"0110", "1", "1110", "0000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(Union(c.a, c.b), c.union_);
        EXPECT_EQ(Interseccion(c.a, c.b), c.interseccion);
    }
    EXPECT_EQ(Complemento("0110010"), "1001101");
    // Past the 64th position the words join and the tail stays clear.
    const std::string largo = std::string(70, '1') + "0";
    EXPECT_EQ(Complemento(largo), std::string(70, '0') + "1");
    EXPECT_EQ(Complemento(largo).Cuenta(), 1u);
}

TEST(ConjuntoCasos, BloquesYLargos) {
    ConjuntoCasos c("101");
    c.Concatena(ConjuntoCasos("011"));
    EXPECT_EQ(c, "101011");
    c.Extiende(2, true).Extiende(1, false);
    EXPECT_EQ(c, "101011110");
    c.CambiaLargo(4);
    EXPECT_EQ(c, "1010");
    c.CambiaLargo(6, true);
    EXPECT_EQ(c, "101011");
    // A block appended after a whole number of words and after a part of one.
    ConjuntoCasos w(64, true);
    w.Concatena(ConjuntoCasos("01"));
    EXPECT_EQ(w.Cuenta(), 65u);
    EXPECT_TRUE(w.Contiene(66));
    ConjuntoCasos v(63);
    v.Concatena(ConjuntoCasos(std::string(5, '1')));
    EXPECT_EQ(v.Cuenta(), 5u);
    EXPECT_TRUE(v.Contiene(64) && v.Contiene(68) && !v.Contiene(63));
}

TEST(ConjuntoCasos, BitsDesdeCualquierPosicion) {
    std::string t(150, '0');
    for (size_t i = 0; i < t.size(); i += 3) t[i] = '1';
    const ConjuntoCasos c(t);
    for (size_t desde : {1u, 2u, 60u, 64u, 65u, 100u, 140u}) {
        for (size_t n : {1u, 7u, 64u}) {
            uint64_t esperado = 0;
            for (size_t k = 0; k < n && desde + k <= t.size(); ++k)
                if (t[desde + k - 1] == '1') esperado |= uint64_t{1} << k;
            EXPECT_EQ(c.Bits(desde, n), esperado) << desde << " " << n;
        }
    }
    EXPECT_EQ(c.Bits(151, 10), 0u);
}

TEST(Mascaras, ComoListaDeTextos) {
    Mascaras m;
    EXPECT_EQ(m, (std::vector<std::string>{""}));
    m = std::vector<std::string>{"", "101"};
    EXPECT_EQ(m[1], "101");
    m = {"", "11", "01"};
    EXPECT_EQ(m, (std::vector<std::string>{"", "11", "01"}));
}

} // namespace
} // namespace orva
