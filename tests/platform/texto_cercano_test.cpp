// Text of other programs read into Windows-1252: each character that it lacks
// becomes its closest letter and is recorded once, in the order first met,
// however many times and among however many others it comes.
#include <gtest/gtest.h>

#include <string>

#include "platform/texto_cercano.h"

using namespace orva;

TEST(LetrasCercanas, CadaCaracterUnaVezEnElOrdenEnQueAparece) {
    LetrasCambiadas letras;
    // "Łódź 中文 Łódź" and a byte that starts no character.
    EXPECT_EQ(Utf8ACp1252Cercano("\xC5\x81\xC3\xB3" "d\xC5\xBA \xE4\xB8\xAD\xE6\x96\x87 \xC5\x81\xC3\xB3" "d\xC5\xBA\xFF", letras),
              "L\xF3" "dz ?? L\xF3" "dz?");
    std::vector<std::string> textos;
    for (char32_t c : letras.Codigos()) textos.push_back(LetrasCambiadas::Texto(c));
    EXPECT_EQ(textos, (std::vector<std::string>{"U+0141 por L", "U+017A por z", "U+4E2D por ?", "U+6587 por ?",
                                                "U+FFFD por ?"}));
    // A reading that tells the bytes of no character otherwise takes them out.
    EXPECT_TRUE(letras.Quita(0xFFFD));
    EXPECT_FALSE(letras.Contiene(0xFFFD));
    EXPECT_EQ(letras.size(), 4u);

    // Another reading's letters join after these, each once.
    LetrasCambiadas otras;
    Utf8ACp1252Cercano("\xE6\x96\x87\xC5\x84", otras);   // "文ń"
    letras.Agrega(otras);
    ASSERT_EQ(letras.size(), 5u);
    EXPECT_EQ(LetrasCambiadas::Texto(letras.Codigos()[4]), "U+0144 por n");

    // Every code point: each distinct one recorded, none twice.
    LetrasCambiadas todas;
    for (char32_t c = 0x100; c <= 0x10FFFF; c += 97) todas.Anota(c);
    for (char32_t c = 0x100; c <= 0x10FFFF; c += 97) EXPECT_FALSE(todas.Anota(c)) << static_cast<unsigned>(c);
    EXPECT_EQ(todas.size(), (0x10FFFF - 0x100) / 97 + 1);
}
