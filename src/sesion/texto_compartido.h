// A label or cell text that may share most of its bytes with its
// neighbours'. The columns of a grid inside thousands of nested filters are
// headed by the titles of every filter around them: each column's titles are
// the ones before and one line more, so n columns written out hold n²/2
// lines. Such texts keep those lines in one buffer between them.
//
// A text is its own start, then (when shared) the first bytes of a buffer
// and its own end. It reads and compares as the whole text. A reader that
// needs it in one piece of memory gets it: Vista() and the conversions copy
// a shared text into the value's own string, once and for good. Readers of
// long texts take Trozos() or Vista(apoyo), which never keep a copy.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

class TextoCompartido {
public:
    TextoCompartido() = default;
    TextoCompartido(const char* t) : propio_(t) {}
    TextoCompartido(std::string t) : propio_(std::move(t)) {}
    explicit TextoCompartido(std::string_view t) : propio_(t) {}
    TextoCompartido(const TextoCompartido& o) : propio_(o.propio_), comun_(o.comun_ ? new Comun(*o.comun_) : nullptr) {}
    TextoCompartido(TextoCompartido&&) noexcept = default;
    TextoCompartido& operator=(const TextoCompartido& o) {
        if (this != &o) *this = TextoCompartido(o);
        return *this;
    }
    TextoCompartido& operator=(TextoCompartido&&) noexcept = default;
    TextoCompartido& operator=(std::string t) {
        propio_ = std::move(t);
        comun_.reset();
        return *this;
    }
    TextoCompartido& operator=(const char* t) { return *this = std::string(t); }

    // The pieces of the text in order, never copied.
    template <class F>
    void Trozos(F&& f) const {
        f(std::string_view(propio_));
        if (comun_) {
            f(std::string_view(*comun_->buffer).substr(0, comun_->largo));
            f(std::string_view(comun_->cola));
        }
    }
    // A count over the text (`contar` counts in one piece) that, for a text
    // seeing the same buffer as the one counted before it with `r`, reads
    // that buffer only past where the count before stopped: a run of heads
    // sharing their lines is read once, not once per head.
    struct Recuento {
        const std::string* buffer = nullptr;
        size_t hasta = 0;
        size_t cuenta = 0;
    };
    template <class F>
    size_t Cuenta(F&& contar, Recuento& r) const {
        size_t n = contar(std::string_view(propio_));
        if (!comun_) return n;
        const std::string& b = *comun_->buffer;
        if (r.buffer != &b || r.hasta > comun_->largo) r = {&b, 0, 0};
        r.cuenta += contar(std::string_view(b).substr(r.hasta, comun_->largo - r.hasta));
        r.hasta = comun_->largo;
        return n + r.cuenta + contar(std::string_view(comun_->cola));
    }
    // Where the `n`-th line feed (from 1) stands among the first `tope` bytes,
    // or npos. `memo` keeps the line feeds found in a shared buffer: texts that
    // share one read it once between them.
    struct Saltos {
        const std::string* buffer = nullptr;
        std::vector<size_t> en;
        size_t leido = 0;
    };
    size_t Salto(size_t n, size_t tope, Saltos& memo) const;
    // The first `n` bytes of the text and then `cola`, sharing what it shares.
    TextoCompartido Inicio(size_t n, std::string_view cola) const;
    // How the text is kept: two texts kept alike are equal, whatever their
    // shared bytes hold, and tell so without reading them.
    struct Forma {
        std::string_view propio;
        const std::string* buffer = nullptr;
        size_t largo = 0;
        std::string_view cola;
        bool operator==(const Forma& o) const {
            return buffer == o.buffer && largo == o.largo && propio == o.propio && cola == o.cola;
        }
        size_t Hash() const;
    };
    Forma ComoSeGuarda() const {
        if (!comun_) return {propio_, nullptr, 0, {}};
        return {propio_, comun_->buffer.get(), comun_->largo, comun_->cola};
    }
    // The text in one piece: a shared text is copied into its own string.
    std::string_view Vista() const { return Texto(); }
    // The text in one piece without keeping a copy: a shared text is copied
    // into `apoyo`, which the view then reads.
    std::string_view Vista(std::string& apoyo) const;
    // The whole text, or its first `n` bytes, as a new string.
    std::string Copia(size_t n = std::string::npos) const;
    const std::string& Texto() const;
    std::string& Texto();
    operator std::string_view() const { return Vista(); }
    operator const std::string&() const { return Texto(); }
    operator std::string&() { return Texto(); }

    // `texto`, keeping the lines it starts with (up to its last line feed) in
    // the buffer of `previo` where that buffer holds them or ends where they
    // go on; else in a buffer of its own for the texts that follow.
    static TextoCompartido Sigue(const TextoCompartido& previo, std::string_view texto);
    // Adds `t` at the end, in the buffer the text ends where it ends (the
    // texts that see its start keep seeing it): a text that grows line by
    // line, read whole at each step (the titles of nested filters), is then
    // kept once.
    void Agrega(std::string_view t);
    // `inicio` and then `resto`, sharing what `resto` shares.
    static TextoCompartido Antepone(std::string inicio, const TextoCompartido& resto);
    // Whether some of its bytes are kept in a buffer shared with others.
    bool Compartido() const { return comun_ != nullptr; }

    size_t size() const { return propio_.size() + (comun_ ? comun_->largo + comun_->cola.size() : 0); }
    size_t length() const { return size(); }
    bool empty() const { return size() == 0; }
    bool Contiene(char c) const;
    bool EnBlanco() const;   // empty or only blanks
    char operator[](size_t i) const { return Vista()[i]; }
    const char* c_str() const { return Texto().c_str(); }
    size_t find(std::string_view t, size_t desde = 0) const { return Vista().find(t, desde); }
    size_t find(char c, size_t desde = 0) const { return Vista().find(c, desde); }
    size_t rfind(char c, size_t desde = std::string_view::npos) const { return Vista().rfind(c, desde); }
    size_t find_first_not_of(std::string_view t, size_t desde = 0) const { return Vista().find_first_not_of(t, desde); }
    size_t find_first_of(std::string_view t, size_t desde = 0) const { return Vista().find_first_of(t, desde); }
    std::string substr(size_t desde = 0, size_t n = std::string_view::npos) const { return std::string(Vista().substr(desde, n)); }
    void clear() { *this = std::string(); }
    TextoCompartido& operator+=(std::string_view t) {
        Texto() += t;
        return *this;
    }

    friend bool operator==(const TextoCompartido& a, std::string_view b);
    friend bool operator==(const TextoCompartido& a, const TextoCompartido& b);
    friend bool operator==(const TextoCompartido& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator==(const TextoCompartido& a, const char* b) { return a == std::string_view(b); }
    friend std::string operator+(const TextoCompartido& a, std::string_view b) { return a.Copia().append(b); }
    friend std::string operator+(const TextoCompartido& a, const std::string& b) { return a.Copia().append(b); }
    friend std::string operator+(const TextoCompartido& a, const char* b) { return a.Copia().append(b); }
    friend std::string operator+(const TextoCompartido& a, char b) { return a.Copia() + b; }
    friend std::string operator+(const TextoCompartido& a, const TextoCompartido& b) { return a.Copia() + b.Copia(); }
    friend std::string operator+(std::string a, const TextoCompartido& b) { return a.append(b.Copia()); }
    friend std::string operator+(const char* a, const TextoCompartido& b) { return std::string(a).append(b.Copia()); }
    friend std::ostream& operator<<(std::ostream& o, const TextoCompartido& t) {
        t.Trozos([&](std::string_view p) { o << p; });
        return o;
    }

private:
    // Bytes are only ever added at a buffer's end, so no text that sees its
    // first `largo` bytes changes.
    struct Comun {
        std::shared_ptr<std::string> buffer;
        size_t largo = 0;
        std::string cola;
    };
    mutable std::string propio_;
    mutable std::unique_ptr<Comun> comun_;
};

} // namespace orva
