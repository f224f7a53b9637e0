// A text that keeps the lines it starts with in a buffer shared with the texts
// before it: each reads, compares and copies as the whole text, whatever the
// others sharing the buffer become.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sesion/texto_compartido.h"

namespace orva {
namespace {

std::string Entero(const TextoCompartido& t) {
    std::string r;
    t.Trozos([&](std::string_view p) { r.append(p); });
    return r;
}

// A run of texts as a grid's bases come: each shares what it can with the one
// before, and every one still reads as written, after all the others joined.
TEST(TextoCompartido, UnaSerieLeeComoSeEscribio) {
    const struct {
        const char* caso;
        std::vector<std::string> textos;
    } casos[] = {
        {"each one line more", {"A\n", "A\nB\n", "A\nB\nC"}},
        {"an own last line", {"T1\nBase", "T1\nT2\nBase", "T1\nT2\nT3\nBase"}},
        {"the same text", {"S\nX", "S\nX", "S\nX"}},
        {"shorter", {"A\nB\nC\n", "A\nB\n", "A\n"}},
        {"a line differs", {"A\nB\n", "A\nX\n", "A\nX\nY", "A\nB\nZ"}},
        {"no line feed", {"uno", "uno dos", ""}},
        {"bytes past the line feed", {"Sexo\n1", "Sexo\n12\n", "Sexo\n1\n2"}},
    };
    for (const auto& k : casos) {
        std::vector<TextoCompartido> serie;
        for (const std::string& t : k.textos)
            serie.push_back(TextoCompartido::Sigue(serie.empty() ? TextoCompartido() : serie.back(), t));
        // Each also under a start of its own, as a grid's head is its title
        // and then its base.
        std::vector<TextoCompartido> cabezas;
        for (const TextoCompartido& t : serie) cabezas.push_back(TextoCompartido::Antepone("Título\n", t));
        for (size_t i = 0; i < k.textos.size(); ++i) {
            EXPECT_EQ(Entero(cabezas[i]), "Título\n" + k.textos[i]) << k.caso << i;
            EXPECT_EQ(cabezas[i], "Título\n" + k.textos[i]) << k.caso << i;
            const TextoCompartido& t = serie[i];
            EXPECT_EQ(Entero(t), k.textos[i]) << k.caso << i;
            EXPECT_EQ(t, k.textos[i]) << k.caso << i;
            EXPECT_EQ(t.size(), k.textos[i].size()) << k.caso << i;
            EXPECT_EQ(t.Copia(3), k.textos[i].substr(0, 3)) << k.caso << i;
            EXPECT_EQ(t.Contiene('\n'), k.textos[i].find('\n') != std::string::npos) << k.caso << i;
        }
    }
}

// A text written over, or copied into its own string, leaves the texts it
// shared its buffer with as they were; so does a copy of it.
TEST(TextoCompartido, CambiarUnoNoCambiaLosDemas) {
    TextoCompartido a = TextoCompartido::Sigue({}, "F1\nF2\nBase");
    TextoCompartido b = TextoCompartido::Sigue(a, "F1\nF2\nF3\nBase");
    TextoCompartido c = TextoCompartido::Sigue(b, "F1\nF2\nF3\nF4\nBase");
    const TextoCompartido copia = b;
    b += " más";
    EXPECT_FALSE(b.Compartido());
    EXPECT_EQ(b, "F1\nF2\nF3\nBase más");
    EXPECT_EQ(copia, "F1\nF2\nF3\nBase");
    static_cast<std::string&>(c)[0] = 'G';
    EXPECT_EQ(c, "G1\nF2\nF3\nF4\nBase");
    const TextoCompartido d = TextoCompartido::Sigue(copia, "F1\nF2\nF3\nF4\nF5\nBase");
    EXPECT_EQ(a, "F1\nF2\nBase");
    EXPECT_EQ(copia, "F1\nF2\nF3\nBase");
    EXPECT_EQ(d, "F1\nF2\nF3\nF4\nF5\nBase");
    // Compared whole, whichever way each is held.
    EXPECT_EQ(d, TextoCompartido("F1\nF2\nF3\nF4\nF5\nBase"));
    EXPECT_FALSE(d == TextoCompartido::Sigue(d, "F1\nF2\nF3\nF4\nF5\nBasf"));
    EXPECT_TRUE(TextoCompartido("   ").EnBlanco());
    EXPECT_FALSE(TextoCompartido::Sigue({}, "  \n ").EnBlanco());
}

} // namespace
} // namespace orva
