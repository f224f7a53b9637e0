// The characters of a sheet's cell that the reading of a project sheet looks
// for, 16 at a time where the machine can (SSE2): a sheet of open answers
// asks it of every letter.
#pragma once

#include <algorithm>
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

// The longest run of characters between those that part values.
inline size_t CorridaMayor(std::string_view t) {
    const auto n = static_cast<ptrdiff_t>(t.size());
    ptrdiff_t i = 0, ultimo = -1, mayor = 0;   // ultimo: the last character that parts values
    const auto parte = [&](ptrdiff_t p) {
        mayor = std::max(mayor, p - ultimo - 1);
        ultimo = p;
    };
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        const Marcas16 k = Marca16(t.data() + i);
        for (uint32_t r = k.blancos | k.separadores; r != 0; r &= r - 1) parte(i + std::countr_zero(r));
    }
#endif
    for (; i < n; ++i)
        if (ParteValores(t[static_cast<size_t>(i)])) parte(i);
    return static_cast<size_t>(std::max(mayor, n - ultimo - 1));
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
