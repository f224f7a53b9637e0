#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/numeros.h"
#include "platform/texto.h"

using namespace orva;

TEST(Numeros, TextoRealEsElMasCorto) {
    struct Caso { float v; const char* t; } casos[] = {
        {5, "5"}, {0.5f, "0.5"}, {135, "135"}, {-10000001, "-10000001"}, {0.1f, "0.1"},
        {10000000, "10000000"}, {-5, "-5"}, {1.5f, "1.5"}, {0, "0"}, {-0.0f, "0"}, {3.14159f, "3.14159"}};
    for (auto& c : casos) EXPECT_EQ(TextoReal(c.v), c.t) << c.t;
}

TEST(Numeros, ValLeeElPrefijoNumerico) {
    struct Caso { const char* t; double v; } casos[] = {
        {"12abc", 12}, {"  -3.5", -3.5}, {"", 0}, {"abc", 0}, {"3)", 3}, {"+4", 4}, {".5", 0.5}, {"1e3x", 1000}, {"7.", 7}};
    for (auto& c : casos) EXPECT_DOUBLE_EQ(Val(c.t), c.v) << c.t;
}

TEST(Numeros, LeeNumeroExigeElTextoEntero) {
    EXPECT_EQ(LeeNumero(" 12 "), 12.0);
    EXPECT_EQ(LeeNumero("1.5"), 1.5);
    EXPECT_FALSE(LeeNumero("1,5"));
    EXPECT_FALSE(LeeNumero("1 5"));
    EXPECT_FALSE(LeeNumero(""));
    EXPECT_FALSE(LeeNumero("-"));
    EXPECT_TRUE(EsNumerico("-0"));
    // Beyond the largest double there is no number to keep (not 0); below the
    // smallest the nearest is 0.
    for (const char* t : {"1e999", "-1e999", "1000e306", "0.001e312"}) EXPECT_FALSE(LeeNumero(t)) << t;
    for (const char* t : {"1e-999", "-0.0001e-320", "0e999", "000.000e99999"}) EXPECT_EQ(LeeNumero(t), 0.0) << t;
    EXPECT_EQ(LeeNumero("1e308"), 1e308);
    EXPECT_EQ(LeeNumero("123.4e-2"), 1.234);
    // Short numbers are read with no conversion call (up to 15 digits, no
    // exponent): the same double as the general reading, the sign of -0 too.
    for (const char* t : {"-0", "5.", ".5", "-.5", "+7.25", "00012", "0.1", "-12.34", "123456789012345",
                          "3.14159265358979", "0.00000000000001", "0.000000000000001", "9999999999999999",
                          "1234567.891", "1.2.3", "+-5", "."}) {
        char* fin = nullptr;
        const double general = std::strtod(t, &fin);
        const std::optional<double> leido = LeeNumero(t);
        ASSERT_EQ(leido.has_value(), *fin == '\0') << t;
        if (leido) {
            EXPECT_EQ(*leido, general) << t;
            EXPECT_EQ(std::signbit(*leido), std::signbit(general)) << t;
        }
    }
}

TEST(Numeros, RedondeosYFormatos) {
    EXPECT_EQ(RedondeaPar(2.5), 2);
    EXPECT_EQ(RedondeaPar(3.5), 4);
    EXPECT_EQ(RedondeaLejos(2.5), 3);
    struct Caso { double v; const char* p; const char* t; } casos[] = {
        {0.5, "#.###", ".5"},   {5, "#.###", "5."},     {1.23456, "#.###", "1.235"}, {0, "#.###", "."},
        {12.25, "0.0", "12.3"}, {-1.25, "0.0", "-1.3"}, {0.04, "0.0", "0.0"},        {7, "000", "007"},
        {0.125, "0.00", "0.13"}, {0.5, "0%", "50%"},    {-0.04, "0.0", "0.0"},       {1234.5, "0", "1235"}};
    for (auto& c : casos) EXPECT_EQ(FormatoNumero(c.v, c.p), c.t) << c.v << " " << c.p;
    // Any number of places and any magnitude: the text is exact, with no buffer behind it.
    EXPECT_EQ(FormatoNumero(0.5, "0." + std::string(600, '0')), "0.5" + std::string(599, '0'));
    EXPECT_EQ(FormatoNumero(-0.125, "0." + std::string(600, '#')), "-0.125");
    EXPECT_EQ(FormatoNumero(1e22, "0.0"), "10000000000000000000000.0");
    EXPECT_EQ(FormatoNumero(99.96, "0.0"), "100.0");
    EXPECT_EQ(FormatoNumero(static_cast<double>(INFINITY), "0.00"), "Inf");
}

TEST(Numeros, FormatoNumeroRedondeaUnaVezDesdeElValor) {
    // Worked by hand from the decimal expansion of each double: only the digit
    // after the last place kept and what follows it decide, never a rounded text.
    struct Caso { double v; const char* p; const char* t; } casos[] = {
        {24.64996, "0.0", "24.6"},      // .64996 is below .65
        {30.49994, "0.", "30."},        // below the half
        {-24.64996, "0.0", "-24.6"},
        {0.04996, "0.0", "0.0"},
        {12.3449996, "0.00", "12.34"},
        {1.2344999, "#.###", "1.234"},
        {0.0024649996, "0.0%", "0.2%"}, // 0.24649996 %
        {2.675, "0.00", "2.67"},        // stored as 2.67499999999999982236...
        {1.005, "0.00", "1.00"},        // stored as 1.00499999999999989341...
        {0.125, "0.00", "0.13"},        // exact half: away from zero
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.45, "0.0", "0.5"},           // stored as 0.45000000000000001110...
        {99.95, "0.0", "100.0"},        // stored as 99.95000000000000284217...
        {1.9599996, "#.###", "1.96"},
    };
    for (auto& c : casos) EXPECT_EQ(FormatoNumero(c.v, c.p), c.t) << c.v << " " << c.p;
}

TEST(Texto, MayusculasYComparacionCp1252) {
    EXPECT_EQ(Mayusculas("edición ñandú"), "EDICIÓN ÑANDÚ");
    EXPECT_TRUE(IgualesSinMayusculas("Peso", "PESO"));
    EXPECT_FALSE(IgualesSinMayusculas("Peso", "PES"));
    EXPECT_EQ(Recorta("  a b  "), "a b");
    EXPECT_EQ(EnTexto("abcabc", "c", 4), 6u);
    EXPECT_EQ(EnTexto("abc", "x"), 0u);
    EXPECT_EQ(Divide("\x01" "a\x01" "b", "\x01").size(), 3u);
    EXPECT_EQ(Medio("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Medio("abc", 5, 3), "");
}

TEST(Numeros, TextoConSignoDejaUnBlancoAnteLosNoNegativos) {
    EXPECT_EQ(TextoConSigno(5), " 5");
    EXPECT_EQ(TextoConSigno(0), " 0");
    EXPECT_EQ(TextoConSigno(-2.5), "-2.5");
}

TEST(Numeros, TextoGeneralConSieteCifras) {
    struct Caso { float v; const char* t; } casos[] = {
        {5, "5"},           {0.5f, ".5"},          {-0.25f, "-.25"},      {2.5f, "2.5"},       {0, "0"},
        {-3, "-3"},         {1234567, "1234567"},  {10000000, "1E+07"},   {12345678, "1.234568E+07"},
        {-10000001, "-1E+07"}, {0.0001f, ".0001"}, {0.00001f, "1E-05"},   {3.14159265f, "3.141593"},
        {0.1f, ".1"},       {99, "99"}};
    for (auto& c : casos) EXPECT_EQ(TextoGeneral(c.v), c.t) << c.t;
}

// The edges of each type: the last value it holds and the first it does not,
// exactly (2^31 and 2^63 are doubles; the largest 64-bit value is not).
TEST(Numeros, EnteroSiCabeSoloDentroDelTipo) {
    const double nan = std::nan(""), inf = INFINITY;
    struct Caso { double v; std::optional<long long> i32, i64, u16; } casos[] = {
        {12.9, 12, 12, 12},          {-12.9, -12, -12, std::nullopt},   {-0.5, 0, 0, 0},
        {2147483647.9, 2147483647, 2147483647, std::nullopt},
        {2147483648.0, std::nullopt, 2147483648LL, std::nullopt},
        {-2147483648.9, -2147483647 - 1, -2147483648LL, std::nullopt},
        {-2147483649.0, std::nullopt, -2147483649LL, std::nullopt},
        {99999999999.0, std::nullopt, 99999999999LL, std::nullopt},
        {65535.5, 65535, 65535, 65535},  {65536, 65536, 65536, std::nullopt},
        {9223372036854774784.0, std::nullopt, 9223372036854774784LL, std::nullopt},
        {9223372036854775808.0, std::nullopt, std::nullopt, std::nullopt},
        {-9223372036854775808.0, std::nullopt, std::numeric_limits<long long>::min(), std::nullopt},
        {1e300, std::nullopt, std::nullopt, std::nullopt}, {-1e300, std::nullopt, std::nullopt, std::nullopt},
        {inf, std::nullopt, std::nullopt, std::nullopt},   {-inf, std::nullopt, std::nullopt, std::nullopt},
        {nan, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto i32 = EnteroSiCabe<int32_t>(c.v);
        const auto i64 = EnteroSiCabe<int64_t>(c.v);
        const auto u16 = EnteroSiCabe<uint16_t>(c.v);
        EXPECT_EQ(i32 ? std::optional<long long>(*i32) : std::nullopt, c.i32) << c.v;
        EXPECT_EQ(i64 ? std::optional<long long>(*i64) : std::nullopt, c.i64) << c.v;
        EXPECT_EQ(u16 ? std::optional<long long>(*u16) : std::nullopt, c.u16) << c.v;
    }
}

// The line feeds of a text, counted eight bytes at a time: every length up to
// three words, a feed at each place, and the bytes that share bits with it.
TEST(Texto, CuentaSaltosComoUnaALaVez) {
    const char vecinos[] = {'\n', '\x0B', '\x8A', '\x09', '\0', '\xFF', '\x0A', 'a'};
    for (size_t largo = 0; largo <= 24; ++largo)
        for (size_t semilla = 0; semilla < 64; ++semilla) {
            std::string t(largo, 'x');
            for (size_t i = 0; i < largo; ++i) t[i] = vecinos[(i * 7 + semilla * 3 + (semilla >> 3) * i * i) % 8];
            EXPECT_EQ(CuentaSaltos(t), static_cast<size_t>(std::count(t.begin(), t.end(), '\n'))) << largo << " " << semilla;
        }
    EXPECT_EQ(CuentaSaltos(std::string(1000, '\n')), 1000u);
}
