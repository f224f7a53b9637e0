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

// Runs of ASCII are copied whole and the letters of Latin-1 taken without a
// search: neither changes a byte of what the character-by-character reading
// gives, wherever in the text the first byte past ASCII falls.
TEST(LetrasCercanas, LosAtajosDanLoMismoQueLetraALetra) {
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"\xC2\xA0\xC2\xBF\xC3\x80\xC3\xBF", "\xA0\xBF\xC0\xFF"},        // U+00A0, ¿, À, ÿ
        {"\xC2\x81\xC2\x9D", "\x81\x9D"},                                  // bytes Windows-1252 leaves undefined
        {"\xC2\x80\xC2\x9F", "??"},                                        // C1 controls it lacks
        {"\xE2\x82\xAC\xC5\x92", "\x80\x8C"},                              // € and Œ, of its bytes 128-159
        {"a\xC3", "a?"},                                                   // cut short
        {"\xC3(\xC3\xC3\xA9", "?(?\xE9"},                                  // no continuation byte
        {"\xC0\x80", "??"},                                                // an overlong NUL
        {std::string("a\x01" "b\0c\x7F", 6), std::string("a\x01" "b\0c\x7F", 6)},  // controls in a run
    };
    for (const auto& [utf8, cp1252] : casos) {
        LetrasCambiadas letras;
        EXPECT_EQ(Utf8ACp1252Cercano(utf8, letras), cp1252) << utf8;
    }
    for (size_t k = 0; k <= 17; ++k) {
        LetrasCambiadas letras;
        const std::string utf8 = std::string(k, 'a') + "\xC3\xA9\xC5\x81" + std::string(17 - k, 'b');
        EXPECT_EQ(Utf8ACp1252Cercano(utf8, letras), std::string(k, 'a') + "\xE9L" + std::string(17 - k, 'b')) << k;
        EXPECT_EQ(letras.size(), 1u);
        EXPECT_EQ(FinAscii(utf8), k);
        EXPECT_EQ(FinAscii(utf8, k + 4), utf8.size());
    }
}
