/*
 * Text helpers for Windows-1252 strings, and conversion between that code page and UTF-8. Case,
 * trimming, splitting and searching work byte by byte, which is sound because each character is
 * one byte. Both directions of conversion share one table for bytes 128 to 159, and UTF-8 is
 * decoded by a single checked routine that reports bad bytes instead of failing. The approximate
 * conversion first tries an exact byte, then a nearby base letter, and notes each replaced code
 * point in a set that keeps the order of first appearance.
 */
#include "platform/texto.h"
#include "platform/texto_cercano.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orva {

static char MinusculaCp1252(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    // Capitals from 0xC0 to 0xDE lie 32 below their small letters (0xD1 Ñ to 0xF1 ñ); 0xD7 is the
    // multiplication sign and has no pair.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    // The remaining capitals are not 32 apart from their small letters, so they are paired one by
    // one.
    switch (u) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
    }
}

std::string Mayusculas(std::string_view texto) {
    std::string s(texto);
    for (char& c : s) c = MayusculaCp1252(c);
    return s;
}

std::string Minusculas(std::string_view texto) {
    std::string s(texto);
    for (char& c : s) c = MinusculaCp1252(c);
    return s;
}

std::string RecortaIzquierda(std::string_view t) {
    size_t a = t.find_first_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(t.substr(a));
}

std::string RecortaDerecha(std::string_view t) {
    size_t b = t.find_last_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(t.substr(0, b + 1));
}

// The result points into the caller's text and lives no longer than it. Just blanks are trimmed;
// tabs and line ends stay.
std::string_view RecortaVista(std::string_view t) {
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

std::string Recorta(std::string_view t) { return std::string(RecortaVista(t)); }

// A blank is dropped when the last character written is a blank too. Runs at the ends shrink to
// one but do not vanish: "  a   b" gives " a b".
std::string UnBlanco(std::string_view t) {
    std::string r;
    r.reserve(t.size());
    for (char c : t)
        if (c != ' ' || r.empty() || r.back() != ' ') r += c;
    return r;
}

// A text already as wide as `ancho` or wider comes back whole; it is never cut.
std::string AlineaDerecha(std::string_view t, size_t ancho, char relleno) {
    if (t.size() >= ancho) return std::string(t);
    return std::string(ancho - t.size(), relleno) + std::string(t);
}

// The code point is not checked, so the caller must pass a valid one. U+20AC takes the three-byte
// branch and gives E2 82 AC.
void AgregaUtf8(std::string& r, uint32_t cp) {
    if (cp < 0x80) {
        r += static_cast<char>(cp);
    } else if (cp < 0x800) {
        r += static_cast<char>(0xC0 | cp >> 6);
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        r += static_cast<char>(0xE0 | cp >> 12);
        r += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xF0 | cp >> 18);
        r += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        r += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IgualesSinMayusculas(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (MayusculaCp1252(a[i]) != MayusculaCp1252(b[i])) return false;
    return true;
}

// Positions count from 1 and 0 means not found: searching "bc" in "abcabc" from 3 gives 5. A start
// one past the end is accepted, and there just an empty `buscado` is found.
size_t EnTexto(std::string_view texto, std::string_view buscado, size_t desde) {
    if (desde < 1) desde = 1;
    if (desde > texto.size() + 1) return 0;
    size_t p = texto.find(buscado, desde - 1);
    return p == std::string_view::npos ? 0 : p + 1;
}

// Positions here count from 0, with -1 for not found, hence the one added and taken away around
// EnTexto. Upper-casing keeps the length, so a position in the copies holds in the original.
long BuscaSinMayusculasDesde(std::string_view texto, std::string_view buscado, long desde) {
    if (desde < 0) desde = 0;
    const size_t q = EnTexto(Mayusculas(texto), Mayusculas(buscado), static_cast<size_t>(desde) + 1);
    return q == 0 ? -1 : static_cast<long>(q) - 1;
}

// The parts are one more than the separators: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty part.
std::vector<std::string> Divide(std::string_view texto, std::string_view separador) {
    std::vector<std::string> partes;
    if (separador.empty()) {
        partes.emplace_back(texto);
        return partes;
    }
    // Counted first so that the parts are held without spare room (large texts are split by rows).
    size_t n = 1;
    // Steps over the text exactly as the loop below does, so the count equals the parts added and
    // the reserve suffices.
    for (size_t p = texto.find(separador); p != std::string_view::npos; p = texto.find(separador, p + separador.size())) ++n;
    partes.reserve(n);
    size_t inicio = 0;
    while (true) {
        size_t p = texto.find(separador, inicio);
        if (p == std::string_view::npos) {
            partes.emplace_back(texto.substr(inicio));
            return partes;
        }
        partes.emplace_back(texto.substr(inicio, p - inicio));
        inicio = p + separador.size();
    }
}

// The dots come on top of `largo`, so a shortened text has largo + 3 characters.
std::string InicioDeTexto(std::string_view texto, size_t largo) {
    if (texto.size() <= largo) return std::string(texto);
    // Made in its room: a text's start may be a grid cell's thousands of lines.
    std::string r;
    r.reserve(largo + 3);
    r.append(texto.substr(0, largo)).append("...");
    return r;
}

size_t CuentaSaltos(std::string_view texto) {
    // Multiplying by kUnos repeats a small value in all eight bytes. Adding kSiete to a byte's low
    // seven bits sets its high bit unless they are zero, and since the sum is at most 0xFE nothing
    // carries into the next byte.
    constexpr uint64_t kUnos = 0x0101010101010101ull, kSiete = 0x7F7F7F7F7F7F7F7Full;
    size_t n = 0, i = 0;
    for (; i + 8 <= texto.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, texto.data() + i, 8);
        const uint64_t x = w ^ (kUnos * '\n');   // a line feed is a zero byte here
        // The high bit of each byte that is zero, and of no other; those bits
        // summed in the top byte (the processor may lack a count of bits).
        const uint64_t ceros = ~(((x & kSiete) + kSiete) | x | kSiete);
        // Each line feed is now a 1 in its own byte, and the product adds them up in the top byte.
        // The sum is at most 8, so it can't overflow.
        n += static_cast<size_t>(((ceros >> 7) * kUnos) >> 56);
    }
    for (; i < texto.size(); ++i) n += texto[i] == '\n';
    return n;
}

// Goes on after each match in the original text, so inserted text is not searched again: "aaa"
// with "aa" replaced by "a" gives "aa". An empty `buscado` changes nothing, as it would match
// without ever advancing.
std::string Reemplaza(std::string_view texto, std::string_view buscado, std::string_view nuevo) {
    if (buscado.empty()) return std::string(texto);
    std::string s;
    s.reserve(texto.size());
    size_t inicio = 0;
    while (true) {
        size_t p = texto.find(buscado, inicio);
        if (p == std::string_view::npos) break;
        s.append(texto.substr(inicio, p - inicio));
        s.append(nuevo);
        inicio = p + buscado.size();
    }
    s.append(texto.substr(inicio));
    return s;
}

// `inicio` counts from 1: Medio("hola", 2, 2) gives "ol". A start past the end gives an empty
// text, and a length that is too large is cut at the end.
std::string Medio(std::string_view texto, size_t inicio, size_t largo) {
    if (inicio < 1) inicio = 1;
    if (inicio > texto.size()) return std::string();
    return std::string(texto.substr(inicio - 1, largo));
}

// Each control character becomes one blank, tabs and line ends included, so the length and the
// positions stay the same.
std::string SinControles(std::string texto) {
    for (char& c : texto)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return texto;
}

// These are the bytes that kAltos maps to the code point of the same number.
bool SinCaracterCp1252(unsigned char byte) {
    return byte == 129 || byte == 141 || byte == 143 || byte == 144 || byte == 157;
}

// Adds to the counter without setting it to zero, so one counter can serve several texts; with a
// null pointer nothing is counted. TAB, CR and LF are replaced as well.
std::string SoloCaracteresCp1252(std::string texto, size_t* cambiados) {
    for (char& c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b != 127 && !SinCaracterCp1252(b)) continue;
        c = ' ';
        if (cambiados) ++*cambiados;
    }
    return texto;
}

} // namespace orva

namespace orva {

namespace {

// Code points of the bytes 128..159.
constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t CodigoUnicodeCp1252(unsigned char byte) {
    if (byte >= 128 && byte < 160) return kAltos[byte - 128];
    return static_cast<char16_t>(byte);
}

char Cp1252DeCodigoUnicode(char32_t codigo, char sustituto) {
    // Codes 128 to 159 do not pass here: U+0081 is found in the table as byte 0x81, while U+0080
    // is absent from it and gives the substitute.
    if (codigo < 128 || (codigo >= 160 && codigo < 256)) return static_cast<char>(codigo);
    // The 32 characters of bytes 128 to 159 lie below U+2200: the letters of
    // other scripts (Chinese, Arabic ...) need no search.
    if (codigo > 0x2122) return sustituto;
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == codigo) return static_cast<char>(128 + i);
    return sustituto;
}

std::string Cp1252AUtf8(std::string_view cp1252) {
    std::string r;
    // The spare eighth is an estimate for accented letters; a character may take up to three
    // bytes, and the string grows if needed.
    r.reserve(cp1252.size() + cp1252.size() / 8);
    for (char c : cp1252) {
        char16_t u = CodigoUnicodeCp1252(static_cast<unsigned char>(c));
        if (u < 0x80) {
            r.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            r.push_back(static_cast<char>(0xC0 | (u >> 6)));
            r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            r.push_back(static_cast<char>(0xE0 | (u >> 12)));
            r.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return r;
}

namespace {

// The character at byte i: its length in bytes, or 0 for a byte that starts no
// valid sequence (one character of one byte, the substitute).
size_t CaracterUtf8(std::string_view utf8, size_t i, char32_t& cp) {
    const size_t n = utf8.size();
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    int largo = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text is invalid, and this test also keeps the loop
    // below inside it.
    if (largo == 0 || i + static_cast<size_t>(largo) > n) return 0;
    cp = largo == 1 ? b : largo == 2 ? (b & 0x1F) : largo == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < largo; ++k) {
        unsigned char c = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t kMinimo[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0, below the minimum 0x80 for two bytes, so they are refused.
    // After a result of 0, `cp` may hold a partial value; callers must put 0xFFFD in its place.
    if (cp < kMinimo[largo] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return static_cast<size_t>(largo);
}

// Decodes UTF-8, giving each code point to `pon`; an invalid sequence gives
// the code point 0xFFFD.
template <class F>
void RecorreUtf8(std::string_view utf8, F pon) {
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const size_t largo = CaracterUtf8(utf8, i, cp);
        pon(largo == 0 ? char32_t{0xFFFD} : cp);
        // An invalid sequence advances by one byte, so a valid character right behind the bad byte
        // is still read.
        i += largo == 0 ? 1 : largo;
    }
}

// Latin Extended-A (U+0100 to U+017F): the base letter of each; '?' for the
// ligatures IJ, and the letters Windows-1252 has (Œ, Š, Ÿ, Ž) never reach it.
constexpr char kLatinA[] = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOo"
                           "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// 128 letters and the closing NUL: a letter missing from the table would shift those after it, and
// the index codigo - 0x100 needs all 128 places.
static_assert(sizeof kLatinA == 129);

} // namespace

std::string Utf8ACp1252(std::string_view utf8, char sustituto) {
    std::string r;
    r.reserve(utf8.size());
    RecorreUtf8(utf8, [&](char32_t cp) { r.push_back(cp == 0xFFFD ? sustituto : Cp1252DeCodigoUnicode(cp, sustituto)); });
    return r;
}

// U+0107 (ć) has index 7 in the table and gives "c". The result is always one printable character,
// with "?" where no letter is near.
char LetraCercanaCp1252(char32_t codigo) {
    if (codigo >= 0x100 && codigo <= 0x17F) return kLatinA[codigo - 0x100];
    switch (codigo) {
    case 0x218: return 'S';   // comma below, as Romanian writes it
    case 0x219: return 's';
    case 0x21A: return 'T';
    case 0x21B: return 't';
    default: return '?';
    }
}

// Returns true when the code point is new. Codes beyond the Unicode range are all noted as U+FFFD,
// which also keeps them inside the table of bits.
bool LetrasCambiadas::Anota(char32_t codigo) {
    if (codigo > 0x10FFFF) codigo = 0xFFFD;
    if (Contiene(codigo)) return false;
    orden_.push_back(codigo);
    // A few are looked for among themselves; past them, the table of bits is made once.
    if (vistos_.empty() && orden_.size() <= kPocas) return true;
    if (vistos_.empty()) {
        // One bit for each code point up to U+10FFFF: 17408 words of 64 bits. The loop below also
        // sets the bit of the code just added, as it is already in orden_.
        vistos_.assign((0x110000 + 63) / 64, 0);
        for (char32_t c : orden_) vistos_[c >> 6] |= uint64_t{1} << (c & 63);
    }
    vistos_[codigo >> 6] |= uint64_t{1} << (codigo & 63);
    return true;
}

bool LetrasCambiadas::Contiene(char32_t codigo) const {
    // While there is no table, the list itself is the set; once made, the table must agree with
    // the list, so Anota and Quita update both.
    if (vistos_.empty()) return std::find(orden_.begin(), orden_.end(), codigo) != orden_.end();
    return codigo <= 0x10FFFF && (vistos_[codigo >> 6] >> (codigo & 63) & 1) != 0;
}

bool LetrasCambiadas::Quita(char32_t codigo) {
    if (!Contiene(codigo)) return false;
    if (!vistos_.empty()) vistos_[codigo >> 6] &= ~(uint64_t{1} << (codigo & 63));
    // Closes the gap and leaves the others in their order of first appearance.
    std::erase(orden_, codigo);
    return true;
}

// Codes already present keep their place; new ones are added at the end in the order of `otras`.
void LetrasCambiadas::Agrega(const LetrasCambiadas& otras) {
    for (char32_t c : otras.orden_) Anota(c);
}

std::string LetrasCambiadas::Texto(char32_t codigo) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    // Digits are put in front from the lowest up, with zeros to at least four: 0x101 gives "U+0101
    // por a".
    for (char32_t v = codigo; v != 0 || hex.size() < 4; v >>= 4) hex.insert(hex.begin(), kHex[v & 15]);
    return "U+" + hex + " por " + std::string(1, LetraCercanaCp1252(codigo));
}

// Returns the position of the first byte from 0x80 up, or the text's size. The words just skip
// whole ASCII blocks; the byte loop then finds the exact place and handles the tail.
size_t FinAscii(std::string_view texto, size_t desde) {
    const char* d = texto.data();
    const size_t n = texto.size();
    size_t i = desde;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, d + i, 8);
        if (v & 0x8080808080808080u) break;
    }
    while (i < n && static_cast<unsigned char>(d[i]) < 0x80) ++i;
    return i;
}

// Appends to `r` and keeps what it held. `utf8` must not be a view of `r`, since resizing may move
// its bytes.
void AgregaUtf8ACp1252Cercano(std::string_view utf8, LetrasCambiadas& cambiados, std::string& r) {
    // Each character gives one byte at most: written in place, the room cut to what was written.
    const size_t base = r.size();
    r.resize(base + utf8.size());
    char* o = r.data() + base;
    const char* d = utf8.data();
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        // A run of ASCII is copied eight bytes at a time, up to its first byte past it
        // (the bytes copied beyond are written over: there is room for them).
        if (n - i >= 8) {
            uint64_t v;
            std::memcpy(&v, d + i, 8);
            // The output is never ahead of the input, so with eight bytes left to read there are
            // at least eight left to write.
            std::memcpy(o, d + i, 8);
            const uint64_t altos = v & 0x8080808080808080u;
            if (altos == 0) {
                o += 8;
                i += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) {
                // The lowest high bit marks the first byte that is not ASCII: for "año" and more
                // text it is bit 15, so k is 1 and just the "a" counts as copied. In the other
                // byte order this is skipped and ASCII goes byte by byte below.
                const size_t k = static_cast<size_t>(std::countr_zero(altos)) >> 3;
                o += k;
                i += k;
            }
        }
        const auto b = static_cast<unsigned char>(d[i]);
        if (b < 0x80) {
            *o++ = d[i++];
            continue;
        }
        // A lead byte at the end gets 0, which fails both tests below and goes to the full
        // decoder. For C3 B1 the bits join as 0xC0 | 0x31, which is 0xF1, ñ.
        const auto b2 = i + 1 < n ? static_cast<unsigned char>(d[i + 1]) : 0;
        // A letter of Latin-1 past U+00A0 (á, ñ, ü ...) is its own byte: no search.
        if ((b == 0xC3 && (b2 & 0xC0) == 0x80) || (b == 0xC2 && b2 >= 0xA0 && b2 <= 0xBF)) {
            *o++ = static_cast<char>(((b & 0x03) << 6) | (b2 & 0x3F));
            i += 2;
            continue;
        }
        char32_t cp = 0;
        const size_t largo = CaracterUtf8(utf8, i, cp);
        i += largo == 0 ? 1 : largo;
        if (largo == 0) cp = 0xFFFD;   // an invalid sequence
        // NUL can serve as "no exact byte" because a real NUL in the text was already copied as
        // ASCII.
        const char c = Cp1252DeCodigoUnicode(cp, '\0');
        if (c != '\0') {
            *o++ = c;
            continue;
        }
        *o++ = LetraCercanaCp1252(cp);
        // Invalid input is noted too, as U+FFFD, and shows as "?".
        cambiados.Anota(cp);
    }
    r.resize(static_cast<size_t>(o - r.data()));
}

std::string Utf8ACp1252Cercano(std::string_view utf8, LetrasCambiadas& cambiados) {
    std::string r;
    AgregaUtf8ACp1252Cercano(utf8, cambiados, r);
    return r;
}

// An invalid byte counts as one character, as in Utf8ACp1252, so a length in converted characters
// leads to the matching byte position. A count beyond the text gives its size.
size_t BytesDeCaracteresUtf8(std::string_view utf8, size_t caracteres) {
    size_t i = 0;
    for (size_t k = 0; k < caracteres && i < utf8.size(); ++k) {
        char32_t cp = 0;
        const size_t largo = CaracterUtf8(utf8, i, cp);
        i += largo == 0 ? 1 : largo;
    }
    return i;
}

// Unlike SinControles, it leaves a "?" where each control character stood, so that it can be seen;
// the length stays the same.
std::string TextoVisible(std::string texto) {
    for (char& c : texto)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return texto;
}

} // namespace orva
