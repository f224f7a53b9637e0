// Which universe positions an element holds: one bit per position, positions
// counted from 1 as the axis compiler counts them. The element lists keep one
// per element (Meje) and the table filters one per slot; the counting, the
// element operations and the filters work on the bits, never on a "1"/"0" text.
//
// A set may keep only the words its positions are in (Tramo): the columns of
// a grid each hold one block of a universe thousands of blocks long. The
// words it does not keep hold no position; the first change that writes
// outside the kept ones keeps them all.
//
// The set also reads and writes as the mask text of the element lists ("1"
// where a position belongs, "0" elsewhere, character i standing for position
// i + 1), for the routines that hand masks around as text.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memoria_grande.h"

namespace orva {

// The number of bits set in a word, computed in place (without a processor
// instruction the compiler may not assume, std::popcount becomes a library call).
inline unsigned Unos(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

class ConjuntoCasos {
public:
    // Empty: no position at all.
    ConjuntoCasos() = default;
    // `largo` positions, all in (lleno) or all out.
    explicit ConjuntoCasos(size_t largo, bool lleno = false);
    // `largo` positions, desde..hasta in (1 <= desde, hasta <= largo; none
    // where desde > hasta), keeping only the words that hold them.
    static ConjuntoCasos Tramo(size_t largo, size_t desde, size_t hasta);
    // From a mask text: "1" in, anything else out.
    ConjuntoCasos(std::string_view mascara);
    ConjuntoCasos(const std::string& mascara) : ConjuntoCasos(std::string_view(mascara)) {}
    ConjuntoCasos(const char* mascara) : ConjuntoCasos(std::string_view(mascara)) {}

    // Number of positions (the universe length of the element).
    size_t Largo() const { return largo_; }
    bool EsVacio() const { return largo_ == 0; }
    // Whether position p (1-based) belongs; false outside 1..Largo().
    bool Contiene(size_t p) const { return p >= 1 && p <= largo_ && ((Palabra((p - 1) >> 6) >> ((p - 1) & 63)) & 1u); }
    // Puts position p (1..Largo()) in or out.
    void Agrega(size_t p) { Propia((p - 1) >> 6) |= uint64_t{1} << ((p - 1) & 63); }
    void Quita(size_t p) { Propia((p - 1) >> 6) &= ~(uint64_t{1} << ((p - 1) & 63)); }
    void Pon(size_t p, bool dentro) { dentro ? Agrega(p) : Quita(p); }
    // Puts positions desde..hasta (within 1..Largo()) in.
    void AgregaTramo(size_t desde, size_t hasta);

    // How many positions belong.
    size_t Cuenta() const;
    // True when every position belongs (an empty set included).
    bool Lleno() const;
    // True when no position belongs.
    bool Ninguno() const;

    // Element operations. Union and intersection take the longer length;
    // positions past the end of the shorter set count as out.
    ConjuntoCasos& Une(const ConjuntoCasos& otro);
    ConjuntoCasos& Intersecta(const ConjuntoCasos& otro);
    // Every position of 1..Largo() that did not belong, and none that did.
    ConjuntoCasos& Complementa();
    // Appends the positions of another set after the last one (a new block of the universe).
    ConjuntoCasos& Concatena(const ConjuntoCasos& otro);
    // Appends `n` positions, all in or all out.
    ConjuntoCasos& Extiende(size_t n, bool lleno);
    // Sets the length: new positions in or out, positions past it dropped.
    void CambiaLargo(size_t largo, bool lleno = false);
    // Re-makes it as `largo` positions, all in or all out.
    void Asigna(size_t largo, bool lleno) { *this = ConjuntoCasos(largo, lleno); }

    // Calls f(p) with every position that belongs, in ascending order.
    template <typename F>
    void Recorre(F&& f) const {
        for (size_t w = 0; w < palabras_.size(); ++w)
            for (uint64_t b = palabras_[w]; b; b &= b - 1)
                f((base_ + w) * 64 + static_cast<size_t>(std::countr_zero(b)) + 1);
    }
    // The bits of positions desde .. desde + n - 1 (n <= 64; 1-based desde),
    // position desde in bit 0; positions past Largo() read as 0.
    uint64_t Bits(size_t desde, size_t n) const {
        if (n == 0 || desde < 1 || desde > largo_) return 0;
        const size_t i = desde - 1, w = i >> 6, d = i & 63;
        uint64_t v = Palabra(w) >> d;
        if (d != 0) v |= Palabra(w + 1) << (64 - d);
        // The tail past largo_ is kept at 0, so only the width asked for is cut.
        return n >= 64 ? v : v & ((uint64_t{1} << n) - 1);
    }
    // The words kept: bit k of Palabras()[i] is position 64 (PrimeraPalabra() + i) + k + 1;
    // the words not kept hold none.
    using Palabras_t = std::vector<uint64_t, AsignadorGrande<uint64_t>>;
    const Palabras_t& Palabras() const { return palabras_; }
    size_t PrimeraPalabra() const { return base_; }
    // Word w of the set, kept or not.
    uint64_t Palabra(size_t w) const { return w - base_ < palabras_.size() ? palabras_[w - base_] : 0; }

    // The mask text.
    std::string Texto() const;
    operator std::string() const { return Texto(); }

    // Character access of the mask text (index i is position i + 1).
    class Caracter {
    public:
        Caracter(ConjuntoCasos& c, size_t i) : c_(c), i_(i) {}
        Caracter& operator=(char ch) {
            c_.Pon(i_ + 1, ch == '1');
            return *this;
        }
        operator char() const { return c_.Contiene(i_ + 1) ? '1' : '0'; }

    private:
        ConjuntoCasos& c_;
        size_t i_;
    };
    Caracter operator[](size_t i) { return Caracter(*this, i); }
    char operator[](size_t i) const { return Contiene(i + 1) ? '1' : '0'; }
    size_t size() const { return largo_; }
    bool empty() const { return largo_ == 0; }

    friend bool operator==(const ConjuntoCasos& a, const ConjuntoCasos& b);

private:
    void LimpiaCola();   // bits past largo_ stay 0, so words compare and count as they are
    bool Entera() const;   // every word kept
    void Completa();       // keeps every word
    // Word w to be written, every word kept first where w is not.
    uint64_t& Propia(size_t w) {
        if (w - base_ >= palabras_.size()) Completa();
        return palabras_[w - base_];
    }

    Palabras_t palabras_;
    size_t base_ = 0;   // the word palabras_[0] is
    size_t largo_ = 0;
};

ConjuntoCasos Union(ConjuntoCasos a, const ConjuntoCasos& b);
ConjuntoCasos Interseccion(ConjuntoCasos a, const ConjuntoCasos& b);
ConjuntoCasos Complemento(ConjuntoCasos a);

std::ostream& operator<<(std::ostream& o, const ConjuntoCasos& c);

// The sets of an element list or of the filter slots, 0..n (element 0 unused).
class Mascaras : public std::vector<ConjuntoCasos> {
public:
    Mascaras() : std::vector<ConjuntoCasos>(1) {}
    Mascaras(std::initializer_list<ConjuntoCasos> l) : std::vector<ConjuntoCasos>(l) {}
    Mascaras(const std::vector<std::string>& textos) : std::vector<ConjuntoCasos>(textos.begin(), textos.end()) {}
    Mascaras& operator=(const std::vector<std::string>& textos) {
        assign(textos.begin(), textos.end());
        return *this;
    }
    Mascaras& operator=(std::initializer_list<ConjuntoCasos> l) {
        std::vector<ConjuntoCasos>::operator=(l);
        return *this;
    }
    using std::vector<ConjuntoCasos>::insert;
};

bool operator==(const Mascaras& a, const std::vector<std::string>& textos);

} // namespace orva
