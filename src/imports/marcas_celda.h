// The characters of a sheet's cell that the reading of a project sheet looks
// for, 16 at a time where the machine can (SSE2): a sheet of open answers
// asks it of every letter.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orva {

#ifdef __SSE2__
// The blanks, the digits and points, and the other separators of values
// (double quotes, control characters, DEL, / * - + ; ,) of 16 characters, a bit each.
struct Marcas16 {
    uint32_t blancos, numeros, separadores;
};
inline Marcas16 Marca16(const char* p) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto igual = [&](char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    // Control characters: 0 to 31 (a letter past 127 is negative, and no control).
    __m128i otros = _mm_and_si128(_mm_cmplt_epi8(x, _mm_set1_epi8(32)), _mm_cmpgt_epi8(x, _mm_set1_epi8(-1)));
    for (const char c : {'"', '\x7f', '/', '*', '-', '+', ';', ','}) otros = _mm_or_si128(otros, igual(c));
    const __m128i cifras =
        _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(x, _mm_set1_epi8('9' + 1)));
    return {static_cast<uint32_t>(_mm_movemask_epi8(igual(' '))),
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(cifras, igual('.')))),
            static_cast<uint32_t>(_mm_movemask_epi8(otros))};
}
#endif

// Whether a character is a blank to a text cell: a blank, a double quote, a
// control character or DEL.
constexpr bool BlancoDeTexto(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 32 || b == 127 || c == '"';
}

// Whether a character parts the values of a cell: a blank, a double quote, a
// control character, DEL, / * - + ; or ,.
constexpr bool ParteValores(char c) {
    return BlancoDeTexto(c) || c == '/' || c == '*' || c == '-' || c == '+' || c == ';' || c == ',';
}

// The longest run of zero bits between two set bits of a byte, for each byte.
inline constexpr std::array<uint8_t, 256> kHuecoInterior = [] {
    std::array<uint8_t, 256> t{};
    for (unsigned m = 1; m < 256; ++m) {
        int ultimo = -1;
        uint8_t mayor = 0;
        for (int b = 0; b < 8; ++b)
            if (m >> b & 1U) {
                if (ultimo >= 0) mayor = std::max<uint8_t>(mayor, static_cast<uint8_t>(b - ultimo - 1));
                ultimo = b;
            }
        t[m] = mayor;
    }
    return t;
}();

// The runs of characters between marks (the separators of values, blanks),
// taken a character or eight at a time with no branch: the longest one so far.
class Corridas {
public:
    // One character, a mark or not.
    void Uno(bool marca) {
        mayor_ = std::max(mayor_, actual_);
        actual_ = marca ? 0 : actual_ + 1;
    }
    // Eight characters, a bit each (the first the lowest), 1 for a mark.
    void Ocho(uint32_t marcas) {
        const auto m = static_cast<uint8_t>(marcas);
        const auto antes = static_cast<size_t>(std::countr_zero(m));   // 8 when none is a mark
        const auto despues = static_cast<size_t>(std::countl_zero(m));
        mayor_ = std::max({mayor_, actual_ + antes, static_cast<size_t>(kHuecoInterior[m])});
        actual_ = (m == 0 ? actual_ : 0) + despues;
    }
    void Dieciseis(uint32_t marcas) {
        Ocho(marcas);
        Ocho(marcas >> 8);
    }
    size_t Mayor() const { return std::max(mayor_, actual_); }

private:
    size_t actual_ = 0, mayor_ = 0;
};

// The longest run of characters between those that part values.
inline size_t CorridaMayor(std::string_view t) {
    Corridas c;
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= t.size(); i += 16) {
        const Marcas16 k = Marca16(t.data() + i);
        c.Dieciseis(k.blancos | k.separadores);
    }
#endif
    for (; i < t.size(); ++i) c.Uno(ParteValores(t[i]));
    return c.Mayor();
}

// Gives `f` the place of each blank of `t` in turn, while it returns true;
// true when every one was given.
template <class F>
bool ParaCadaBlanco(std::string_view t, F&& f) {
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= t.size(); i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
        for (auto r = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')))); r != 0; r &= r - 1)
            if (!f(i + static_cast<size_t>(std::countr_zero(r)))) return false;
    }
#endif
    for (; i < t.size(); ++i)
        if (t[i] == ' ' && !f(i)) return false;
    return true;
}

} // namespace orva
