/*
 * Builds, reads and compares texts that may see the start of a common buffer. Sigue and Agrega can
 * lengthen a buffer, while Inicio and Antepone only make new texts over an existing one; shared
 * ownership keeps it alive until its last text lets go. Reading through Trozos leaves the sharing
 * as it is, whereas Texto ends it for that one object. Since a buffer can grow through one text
 * while others see it, each reads no further than its own largo.
 */
#include "sesion/texto_compartido.h"

#include <algorithm>
#include <functional>

namespace orva {

// Even this const read can change how the text is kept, so views taken earlier over its pieces may
// dangle. comun_ is released last because size() and the appends read it.
const std::string& TextoCompartido::Texto() const {
    if (comun_) {
        propio_.reserve(size());
        propio_.append(*comun_->buffer, 0, comun_->largo).append(comun_->cola);
        comun_.reset();
    }
    return propio_;
}

std::string& TextoCompartido::Texto() {
    return const_cast<std::string&>(static_cast<const TextoCompartido&>(*this).Texto());
}

std::string_view TextoCompartido::Vista(std::string& apoyo) const {
    if (!comun_) return propio_;
    apoyo = Copia();
    return apoyo;
}

std::string TextoCompartido::Copia(size_t n) const {
    std::string r;
    r.reserve(std::min(n, size()));
    // Once n bytes are in, the length left is 0 and later pieces add nothing.
    Trozos([&](std::string_view p) { r.append(p.substr(0, n - r.size())); });
    return r;
}

bool TextoCompartido::Contiene(char c) const {
    bool hay = false;
    Trozos([&](std::string_view p) { hay = hay || p.find(c) != std::string_view::npos; });
    return hay;
}

bool TextoCompartido::EnBlanco() const {
    bool blanco = true;
    Trozos([&](std::string_view p) { blanco = blanco && p.find_first_not_of(' ') == std::string_view::npos; });
    return blanco;
}

bool operator==(const TextoCompartido& a, std::string_view b) {
    // Equal lengths, checked first, keep desde within b, so substr cannot throw.
    if (a.size() != b.size()) return false;
    bool igual = true;
    size_t desde = 0;
    a.Trozos([&](std::string_view p) {
        igual = igual && b.substr(desde, p.size()) == p;
        desde += p.size();
    });
    return igual;
}

bool operator==(const TextoCompartido& a, const TextoCompartido& b) {
    if (!b.comun_) return a == std::string_view(b.propio_);
    if (!a.comun_) return b == std::string_view(a.propio_);
    if (a.size() != b.size()) return false;
    // Different forms can still spell the same text, split at another place, so only then are both
    // copied out.
    if (a.ComoSeGuarda() == b.ComoSeGuarda()) return true;
    return a.Copia() == b.Copia();
}

size_t TextoCompartido::Forma::Hash() const {
    const std::hash<std::string_view> h;
    size_t r = h(propio);
    r = r * 31 + std::hash<const void*>()(buffer);
    r = r * 31 + largo;
    return r * 31 + h(cola);
}

// With propio_ "a\n", buffer "b\nc\n" and n 3, the own piece leaves n at 2 and desde at 2; the
// buffer's second line feed stands at 3, so the result is 5.
size_t TextoCompartido::Salto(size_t n, size_t tope, Saltos& memo) const {
    if (n == 0) return std::string::npos;
    size_t desde = 0;
    // Counts `n` down over a piece of its own, from `desde` in the text.
    auto enPieza = [&](std::string_view t) {
        const size_t hasta = tope > desde ? std::min(t.size(), tope - desde) : 0;
        for (size_t p = t.find('\n'); p != std::string_view::npos && p < hasta; p = t.find('\n', p + 1))
            if (--n == 0) return desde + p;
        desde += t.size();
        return std::string::npos;
    };
    if (const size_t p = enPieza(propio_); p != std::string::npos || !comun_) return p;
    const std::string& b = *comun_->buffer;
    if (memo.buffer != &b) memo = {&b, {}, 0};
    const size_t hasta = tope > desde ? std::min(comun_->largo, tope - desde) : 0;
    // The buffer's line feeds are read past those found before only as far as needed.
    while (memo.en.size() < n && memo.leido < hasta) {
        const size_t p = b.find('\n', memo.leido);
        if (p == std::string::npos || p >= hasta) {
            memo.leido = hasta;
            break;
        }
        memo.en.push_back(p);
        memo.leido = p + 1;
    }
    // A longer text may have filled memo past this one's bound, so only line feeds before hasta
    // count.
    const auto dentro = static_cast<size_t>(std::lower_bound(memo.en.begin(), memo.en.end(), hasta) - memo.en.begin());
    if (dentro >= n) return desde + memo.en[n - 1];
    n -= dentro;
    desde += comun_->largo;
    return enPieza(comun_->cola);
}

TextoCompartido TextoCompartido::Inicio(size_t n, std::string_view cola) const {
    TextoCompartido t;
    if (!comun_ || n <= propio_.size()) {
        t.propio_ = Copia(n);
        t.propio_.append(cola);
        return t;
    }
    t.propio_ = propio_;
    const size_t resto = n - propio_.size();
    // A smaller largo is enough to shorten the shared part; the buffer stays untouched for its
    // other texts.
    Comun c{comun_->buffer, std::min(resto, comun_->largo), {}};
    if (resto > comun_->largo) c.cola.assign(comun_->cola, 0, resto - comun_->largo);
    c.cola.append(cola);
    t.comun_.reset(new Comun(std::move(c)));
    return t;
}

TextoCompartido TextoCompartido::Sigue(const TextoCompartido& previo, std::string_view texto) {
    TextoCompartido t;
    const size_t lf = texto.rfind('\n');
    if (lf == std::string::npos) {
        t.propio_ = texto;
        return t;
    }
    const size_t corte = lf + 1;
    const std::string_view lineas = texto.substr(0, corte);
    std::shared_ptr<std::string> buffer = previo.comun_ ? previo.comun_->buffer : nullptr;
    if (buffer) {
        std::string& b = *buffer;
        const size_t comun = std::min(b.size(), corte);
        // Only the stretch both have is compared. With buffer "a\nb\n", lines "a\nb\nc\n" add just
        // "c\n", and lines "a\n" add nothing and see 2 bytes.
        if (std::string_view(b).substr(0, comun) != lineas.substr(0, comun)) {
            buffer = nullptr;
        } else if (corte > b.size()) {
            b.append(lineas.substr(b.size()));
        }
    }
    if (!buffer) buffer = std::make_shared<std::string>(lineas);
    t.comun_.reset(new Comun{std::move(buffer), corte, std::string(texto.substr(corte))});
    return t;
}

void TextoCompartido::Agrega(std::string_view t) {
    // Appending in place needs this text to end exactly where the buffer does; otherwise the new
    // bytes would not follow its own last byte.
    if (comun_ && comun_->cola.empty() && comun_->largo == comun_->buffer->size()) {
        comun_->buffer->append(t);
        comun_->largo += t.size();
        return;
    }
    // Another text added to the buffer past this one's end: this one moves to a buffer of its own.
    std::string todo;
    todo.reserve(size() + t.size());
    Trozos([&](std::string_view p) { todo.append(p); });
    todo.append(t);
    const size_t largo = todo.size();
    propio_.clear();
    comun_.reset(new Comun{std::make_shared<std::string>(std::move(todo)), largo, {}});
}

TextoCompartido TextoCompartido::Antepone(std::string inicio, const TextoCompartido& resto) {
    TextoCompartido t;
    t.propio_ = std::move(inicio);
    t.propio_.append(resto.propio_);
    // Copies the handle and cola, not the buffer's bytes.
    if (resto.comun_) t.comun_.reset(new Comun(*resto.comun_));
    return t;
}

} // namespace orva
