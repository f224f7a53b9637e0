/*
 * Packs a universe of 1-based positions into 64-bit words and does the set operations a word at a
 * time where it can. A set holds either every word of its length or just the run of words starting
 * at base_; reads take the words outside that run as zero, and Completa widens the run before a
 * change that needs the rest. Counting, comparing and growing all rely on the bits past the length
 * being zero, which LimpiaCola restores after whole words are filled, inverted or cut.
 */
#include "sesion/conjunto_casos.h"

#include <algorithm>
#include <ostream>

namespace orva {

namespace {

size_t NumPalabras(size_t largo) { return (largo + 63) / 64; }

} // namespace

ConjuntoCasos::ConjuntoCasos(size_t largo, bool lleno)
    : palabras_(NumPalabras(largo), lleno ? ~uint64_t{0} : 0), largo_(largo) {
    // With 70 positions all in, the two words start with 128 bits set; this leaves 70, so Cuenta
    // and Lleno agree with the length.
    LimpiaCola();
}

ConjuntoCasos ConjuntoCasos::Tramo(size_t largo, size_t desde, size_t hasta) {
    ConjuntoCasos c;
    c.largo_ = largo;
    // A refused range still has its length but keeps no word, so it reads as all out.
    if (desde < 1 || desde > hasta || hasta > largo) return c;
    // For 130..200, base_ is 129 >> 6 = 2 and the last word is 199 >> 6 = 3, so two words are kept
    // and AgregaTramo stays within them.
    c.base_ = (desde - 1) >> 6;
    c.palabras_.assign(((hasta - 1) >> 6) - c.base_ + 1, 0);
    c.AgregaTramo(desde, hasta);
    return c;
}

ConjuntoCasos::ConjuntoCasos(std::string_view mascara) : palabras_(NumPalabras(mascara.size()), 0), largo_(mascara.size()) {
    for (size_t i = 0; i < mascara.size(); ++i)
        if (mascara[i] == '1') Agrega(i + 1);
}

bool ConjuntoCasos::Entera() const { return base_ == 0 && palabras_.size() == NumPalabras(largo_); }

void ConjuntoCasos::Completa() {
    if (Entera()) return;
    Palabras_t todas(NumPalabras(largo_), 0);
    std::copy(palabras_.begin(), palabras_.end(), todas.begin() + static_cast<ptrdiff_t>(base_));
    palabras_ = std::move(todas);
    base_ = 0;
}

void ConjuntoCasos::LimpiaCola() {
    const size_t resto = largo_ & 63;
    // A length that is a multiple of 64 uses its last word whole, and the mask would clear it. A
    // partial set may end before the universe's last word, which then needs no trimming.
    if (resto != 0 && !palabras_.empty() && base_ + palabras_.size() == NumPalabras(largo_))
        palabras_.back() &= (uint64_t{1} << resto) - 1;
}

void ConjuntoCasos::AgregaTramo(size_t desde, size_t hasta) {
    size_t p = desde;
    for (; p <= hasta && ((p - 1) & 63) != 0; ++p) Agrega(p);
    // For 60..200, single bits cover 60..64, whole words 65..192, and single bits again 193..200.
    for (; p + 63 <= hasta; p += 64) Propia((p - 1) >> 6) = ~uint64_t{0};
    for (; p <= hasta; ++p) Agrega(p);
}

size_t ConjuntoCasos::Cuenta() const {
    size_t n = 0;
    for (uint64_t w : palabras_) n += Unos(w);
    return n;
}

bool ConjuntoCasos::Lleno() const { return Cuenta() == largo_; }

bool ConjuntoCasos::Ninguno() const {
    return std::all_of(palabras_.begin(), palabras_.end(), [](uint64_t w) { return w == 0; });
}

ConjuntoCasos& ConjuntoCasos::Une(const ConjuntoCasos& otro) {
    if (otro.largo_ > largo_) CambiaLargo(otro.largo_);
    if (otro.Ninguno()) return *this;
    Completa();
    for (size_t w = 0; w < otro.palabras_.size(); ++w) palabras_[otro.base_ + w] |= otro.palabras_[w];
    return *this;
}

ConjuntoCasos& ConjuntoCasos::Intersecta(const ConjuntoCasos& otro) {
    if (otro.largo_ > largo_) CambiaLargo(otro.largo_);
    // The words this set does not keep hold nothing, before and after.
    for (size_t w = 0; w < palabras_.size(); ++w) palabras_[w] &= otro.Palabra(base_ + w);
    return *this;
}

ConjuntoCasos& ConjuntoCasos::Complementa() {
    Completa();
    for (uint64_t& w : palabras_) w = ~w;
    LimpiaCola();
    return *this;
}

ConjuntoCasos& ConjuntoCasos::Concatena(const ConjuntoCasos& otro) {
    const size_t desde = largo_;
    CambiaLargo(largo_ + otro.largo_);
    if ((desde & 63) == 0) {
        if (otro.Ninguno()) return *this;
        Completa();
        // Only on a word boundary do the other set's words keep their bit offsets, so they can be
        // copied unshifted.
        std::copy(otro.palabras_.begin(), otro.palabras_.end(),
                  palabras_.begin() + static_cast<ptrdiff_t>(desde / 64 + otro.base_));
    } else {
        otro.Recorre([&](size_t p) { Agrega(desde + p); });
    }
    return *this;
}

ConjuntoCasos& ConjuntoCasos::Extiende(size_t n, bool lleno) {
    CambiaLargo(largo_ + n, lleno);
    return *this;
}

void ConjuntoCasos::CambiaLargo(size_t largo, bool lleno) {
    // Longer with the new positions out: the words kept stay as they are.
    if (!Entera() && largo >= largo_ && !lleno) {
        largo_ = largo;
        return;
    }
    // The resize below counts words from 0, so base_ must be 0 first.
    Completa();
    const size_t antes = largo_;
    largo_ = largo;
    palabras_.resize(NumPalabras(largo), 0);
    if (largo > antes && lleno) AgregaTramo(antes + 1, largo);
    // Positions dropped by a shorter length must be cleared here, or a later growth would bring
    // them back.
    LimpiaCola();
}

bool operator==(const ConjuntoCasos& a, const ConjuntoCasos& b) {
    if (a.largo_ != b.largo_) return false;
    if (a.Entera() && b.Entera()) return a.palabras_ == b.palabras_;
    // The same positions may be held in different runs of words, so the comparison goes by word
    // number.
    for (size_t w = 0; w < NumPalabras(a.largo_); ++w)
        if (a.Palabra(w) != b.Palabra(w)) return false;
    return true;
}

std::string ConjuntoCasos::Texto() const {
    std::string t(largo_, '0');
    Recorre([&t](size_t p) { t[p - 1] = '1'; });
    return t;
}

ConjuntoCasos Union(ConjuntoCasos a, const ConjuntoCasos& b) { return std::move(a.Une(b)); }
ConjuntoCasos Interseccion(ConjuntoCasos a, const ConjuntoCasos& b) { return std::move(a.Intersecta(b)); }
ConjuntoCasos Complemento(ConjuntoCasos a) { return std::move(a.Complementa()); }

std::ostream& operator<<(std::ostream& o, const ConjuntoCasos& c) { return o << c.Texto(); }

bool operator==(const Mascaras& a, const std::vector<std::string>& textos) {
    if (a.size() != textos.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == ConjuntoCasos(textos[i]))) return false;
    return true;
}

} // namespace orva
