#include "sesion/conjunto_casos.h"

#include <algorithm>
#include <ostream>

namespace orva {

namespace {

size_t NumPalabras(size_t largo) { return (largo + 63) / 64; }

} // namespace

ConjuntoCasos::ConjuntoCasos(size_t largo, bool lleno)
    : palabras_(NumPalabras(largo), lleno ? ~uint64_t{0} : 0), largo_(largo) {
    LimpiaCola();
}

ConjuntoCasos::ConjuntoCasos(std::string_view mascara) : palabras_(NumPalabras(mascara.size()), 0), largo_(mascara.size()) {
    for (size_t i = 0; i < mascara.size(); ++i)
        if (mascara[i] == '1') Agrega(i + 1);
}

void ConjuntoCasos::LimpiaCola() {
    if (const size_t resto = largo_ & 63; resto != 0) palabras_.back() &= (uint64_t{1} << resto) - 1;
}

void ConjuntoCasos::AgregaTramo(size_t desde, size_t hasta) {
    size_t p = desde;
    for (; p <= hasta && ((p - 1) & 63) != 0; ++p) Agrega(p);
    for (; p + 63 <= hasta; p += 64) palabras_[(p - 1) >> 6] = ~uint64_t{0};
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
    for (size_t w = 0; w < otro.palabras_.size(); ++w) palabras_[w] |= otro.palabras_[w];
    return *this;
}

ConjuntoCasos& ConjuntoCasos::Intersecta(const ConjuntoCasos& otro) {
    if (otro.largo_ > largo_) CambiaLargo(otro.largo_);
    for (size_t w = 0; w < palabras_.size(); ++w) palabras_[w] &= w < otro.palabras_.size() ? otro.palabras_[w] : 0;
    return *this;
}

ConjuntoCasos& ConjuntoCasos::Complementa() {
    for (uint64_t& w : palabras_) w = ~w;
    LimpiaCola();
    return *this;
}

ConjuntoCasos& ConjuntoCasos::Concatena(const ConjuntoCasos& otro) {
    const size_t desde = largo_;
    CambiaLargo(largo_ + otro.largo_);
    if ((desde & 63) == 0) {
        std::copy(otro.palabras_.begin(), otro.palabras_.end(), palabras_.begin() + static_cast<ptrdiff_t>(desde / 64));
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
    const size_t antes = largo_;
    largo_ = largo;
    palabras_.resize(NumPalabras(largo), 0);
    if (largo > antes && lleno) AgregaTramo(antes + 1, largo);
    LimpiaCola();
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
