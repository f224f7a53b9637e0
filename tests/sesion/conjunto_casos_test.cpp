// The set of universe positions an element holds: its text form, the element
// operations on sets of different lengths, and the words the count reads.
#include <gtest/gtest.h>

#include <random>

#include "sesion/conjunto_casos.h"

namespace orva {
namespace {

// Positions count from 1, so 0 and anything past the length read as not contained.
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
    // 130 positions fill two 64-bit words and two bits of a third, so these checks also cover a
    // partly used last word.
    EXPECT_TRUE(ConjuntoCasos(130, true).Lleno());
    EXPECT_TRUE(ConjuntoCasos(130).Ninguno());
    EXPECT_EQ(ConjuntoCasos(130, true).Cuenta(), 130u);
    // Written character by character, as a mask text.
    ConjuntoCasos d(3);
    // The index operator counts from 0, unlike Contiene: d[1] is position 2.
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
        // The result is as long as the longer operand, whichever side that is on.
        EXPECT_EQ(Union(c.a, c.b), c.union_);
        EXPECT_EQ(Interseccion(c.a, c.b), c.interseccion);
    }
    EXPECT_EQ(Complemento("0110010"), "1001101");
    // Past the 64th position the words join and the tail stays clear.
    const std::string largo = std::string(70, '1') + "0";
    EXPECT_EQ(Complemento(largo), std::string(70, '0') + "1");
    // The 71 positions leave 57 unused bits in the second word. If the complement set them too,
    // the count would be 58 instead of 1.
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
    // The fill value goes to the added positions alone; the four that were kept stay "1010".
    c.CambiaLargo(6, true);
    EXPECT_EQ(c, "101011");
    // A block appended after a whole number of words and after a part of one.
    ConjuntoCasos w(64, true);
    w.Concatena(ConjuntoCasos("01"));
    EXPECT_EQ(w.Cuenta(), 65u);
    // The block starts at position 65, the first bit of the second word, so its '1' lands on 66.
    EXPECT_TRUE(w.Contiene(66));
    ConjuntoCasos v(63);
    // The five ones straddle a word boundary: position 64 is the last bit of the first word, and
    // 65 to 68 open the second.
    v.Concatena(ConjuntoCasos(std::string(5, '1')));
    EXPECT_EQ(v.Cuenta(), 5u);
    EXPECT_TRUE(v.Contiene(64) && v.Contiene(68) && !v.Contiene(63));
}

TEST(ConjuntoCasos, BitsDesdeCualquierPosicion) {
    std::string t(150, '0');
    // Sets positions 1, 4, 7 and so on. Bits(2, 7) covers positions 2 to 8, where 4 and 7 are set,
    // giving bits 2 and 5, or 36.
    for (size_t i = 0; i < t.size(); i += 3) t[i] = '1';
    const ConjuntoCasos c(t);
    for (size_t desde : {1u, 2u, 60u, 64u, 65u, 100u, 140u}) {
        for (size_t n : {1u, 7u, 64u}) {
            uint64_t esperado = 0;
            // Bit k stands for position desde + k, and positions past the end read as zero: from
            // 140, just 11 of the 64 bits can be set.
            for (size_t k = 0; k < n && desde + k <= t.size(); ++k)
                if (t[desde + k - 1] == '1') esperado |= uint64_t{1} << k;
            EXPECT_EQ(c.Bits(desde, n), esperado) << desde << " " << n;
        }
    }
    EXPECT_EQ(c.Bits(151, 10), 0u);
}

// A set that keeps only the words of its block (a grid's column) reads and
// changes as the mask text it stands for: random operations on such sets and
// on whole ones, each checked against the text.
TEST(ConjuntoCasos, UnTramoSeLeeYCambiaComoSuTexto) {
    // A fixed seed repeats the same sequence on every run with the same library, so a failure can
    // be reproduced.
    std::mt19937 azar(7);
    auto entre = [&](size_t a, size_t b) { return std::uniform_int_distribution<size_t>(a, b)(azar); };
    // Builds a block set and writes the equivalent mask into texto, which serves as the model for
    // the checks.
    auto tramo = [&](std::string& texto) {
        const size_t largo = entre(0, 400);
        texto.assign(largo, '0');
        // The range 1 to 0 stands for an empty block. It is required for length 0, where no valid
        // start exists, and also drawn one time in ten otherwise.
        if (largo == 0 || entre(0, 9) == 0) return ConjuntoCasos::Tramo(largo, 1, 0);
        const size_t desde = entre(1, largo), hasta = entre(desde, std::min(largo, desde + entre(0, 150)));
        for (size_t p = desde; p <= hasta; ++p) texto[p - 1] = '1';
        return ConjuntoCasos::Tramo(largo, desde, hasta);
    };
    // Half of the operands are blocks and half are scattered masks with about a third of their
    // positions set, so both ways of building a set are combined.
    auto otro = [&](std::string& texto) {
        if (entre(0, 1)) return tramo(texto);
        texto.assign(entre(0, 300), '0');
        for (char& c : texto) c = entre(0, 2) ? '0' : '1';
        return ConjuntoCasos(texto);
    };
    // The model for union and intersection: the result takes the longer length, and the shorter
    // text counts as '0' past its end.
    auto cruza = [](const std::string& a, const std::string& b, bool union_) {
        std::string r(std::max(a.size(), b.size()), '0');
        for (size_t i = 0; i < r.size(); ++i) {
            const bool x = i < a.size() && a[i] == '1', y = i < b.size() && b[i] == '1';
            r[i] = (union_ ? x || y : x && y) ? '1' : '0';
        }
        return r;
    };
    for (int vuelta = 0; vuelta < 3000; ++vuelta) {
        std::string t;
        ConjuntoCasos c = tramo(t);
        // Four steps run on the same set, so an operation also meets whatever state the previous
        // ones left.
        for (int paso = 0; paso < 4; ++paso) {
            std::string u;
            const int op = static_cast<int>(entre(0, 8));
            switch (op) {
            // otro fills u while the set is being changed, and the comma makes that finish before
            // cruza reads u. Swapping the two halves would test against an empty text.
            case 0: c.Une(otro(u)), t = cruza(t, u, true); break;
            case 1: c.Intersecta(otro(u)), t = cruza(t, u, false); break;
            case 2:
                c.Complementa();
                for (char& ch : t) ch = ch == '1' ? '0' : '1';
                break;
            case 3: c.Concatena(otro(u)), t += u; break;
            case 4:
            case 5: {
                const size_t n = entre(0, 200);
                const bool lleno = entre(0, 1);
                // CambiaLargo takes the new total length and may shorten the set, while Extiende
                // adds n positions to the end.
                if (op == 4) c.CambiaLargo(n, lleno), t.resize(n, lleno ? '1' : '0');
                else c.Extiende(n, lleno), t.append(n, lleno ? '1' : '0');
                break;
            }
            case 6:
                // An empty set has no position to draw, and entre needs its lower bound not to
                // exceed its upper one.
                if (!t.empty()) {
                    const size_t p = entre(1, t.size());
                    const bool dentro = entre(0, 1);
                    c.Pon(p, dentro);
                    t[p - 1] = dentro ? '1' : '0';
                }
                break;
            case 7:
                if (!t.empty()) {
                    const size_t d = entre(1, t.size()), h = entre(d, t.size());
                    // Both ends belong to the range, and positions already set stay set.
                    c.AgregaTramo(d, h);
                    for (size_t p = d; p <= h; ++p) t[p - 1] = '1';
                }
                break;
            default: c = tramo(t);
            }
            SCOPED_TRACE(std::to_string(vuelta) + " " + std::to_string(op) + " " + t);
            ASSERT_EQ(c.Texto(), t);
            ASSERT_EQ(c.Largo(), t.size());
            ASSERT_EQ(c.Cuenta(), static_cast<size_t>(std::count(t.begin(), t.end(), '1')));
            // An empty set passes as full and as having none, since neither character is found in
            // its text.
            ASSERT_EQ(c.Lleno(), t.find('0') == std::string::npos);
            ASSERT_EQ(c.Ninguno(), t.find('1') == std::string::npos);
            // Compared in both directions with a set built from the text, because equality must
            // not depend on which words a set keeps.
            ASSERT_TRUE(c == ConjuntoCasos(t) && ConjuntoCasos(t) == c);
            std::string recorrido(t.size(), '0');
            c.Recorre([&](size_t p) { recorrido[p - 1] = '1'; });
            ASSERT_EQ(recorrido, t);
            for (int k = 0; k < 4 && !t.empty(); ++k) {
                // The start may lie up to two places past the end, where both reads must give
                // nothing.
                const size_t desde = entre(1, t.size() + 2), n = entre(1, 64);
                uint64_t esperado = 0;
                for (size_t i = 0; i < n && desde + i <= t.size(); ++i)
                    if (t[desde + i - 1] == '1') esperado |= uint64_t{1} << i;
                ASSERT_EQ(c.Bits(desde, n), esperado);
                ASSERT_EQ(c.Contiene(desde), desde <= t.size() && t[desde - 1] == '1');
            }
            // The words kept, where they stand, hold the positions of the text and no others.
            size_t enPalabras = 0;
            for (size_t i = 0; i < c.Palabras().size(); ++i)
                for (int b = 0; b < 64; ++b)
                    if ((c.Palabras()[i] >> b) & 1) {
                        // PrimeraPalabra shifts the kept words to their true place: word 3000, bit
                        // 4 is position 3000 * 64 + 4 + 1 = 192005.
                        const size_t p = (c.PrimeraPalabra() + i) * 64 + static_cast<size_t>(b) + 1;
                        ASSERT_TRUE(p <= t.size() && t[p - 1] == '1') << p;
                        ++enPalabras;
                    }
            // The loop has shown that no kept bit is wrong; the equal totals show that none is
            // lacking.
            ASSERT_EQ(enPalabras, c.Cuenta());
        }
    }
    // A grid's column keeps only the words of its block.
    const ConjuntoCasos columna = ConjuntoCasos::Tramo(64 * 6000, 64 * 3000 + 5, 64 * 3000 + 9);
    // Positions 192005 to 192009 are bits 4 to 8 of word 3000, so one word is enough where the
    // whole length would take 6000.
    EXPECT_EQ(columna.Palabras().size(), 1u);
    EXPECT_EQ(columna.PrimeraPalabra(), 3000u);
}

TEST(Mascaras, ComoListaDeTextos) {
    Mascaras m;
    // A new list already holds an empty text in slot 0, so the first real mask has index 1.
    EXPECT_EQ(m, (std::vector<std::string>{""}));
    m = std::vector<std::string>{"", "101"};
    EXPECT_EQ(m[1], "101");
    m = {"", "11", "01"};
    EXPECT_EQ(m, (std::vector<std::string>{"", "11", "01"}));
}

} // namespace
} // namespace orva
