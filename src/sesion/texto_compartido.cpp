#include "sesion/texto_compartido.h"

#include <algorithm>

namespace orva {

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
    return a.Copia() == b.Copia();
}

TextoCompartido TextoCompartido::Sigue(const TextoCompartido& previo, std::string texto) {
    TextoCompartido t;
    const size_t lf = texto.rfind('\n');
    if (lf == std::string::npos) {
        t.propio_ = std::move(texto);
        return t;
    }
    const size_t corte = lf + 1;
    const std::string_view lineas = std::string_view(texto).substr(0, corte);
    std::shared_ptr<std::string> buffer = previo.comun_ ? previo.comun_->buffer : nullptr;
    if (buffer) {
        std::string& b = *buffer;
        const size_t comun = std::min(b.size(), corte);
        if (std::string_view(b).substr(0, comun) != lineas.substr(0, comun)) {
            buffer = nullptr;
        } else if (corte > b.size()) {
            b.append(lineas.substr(b.size()));
        }
    }
    if (!buffer) buffer = std::make_shared<std::string>(lineas);
    t.comun_.reset(new Comun{std::move(buffer), corte, texto.substr(corte)});
    return t;
}

TextoCompartido TextoCompartido::Antepone(std::string inicio, const TextoCompartido& resto) {
    TextoCompartido t;
    t.propio_ = std::move(inicio);
    t.propio_.append(resto.propio_);
    if (resto.comun_) t.comun_.reset(new Comun(*resto.comun_));
    return t;
}

} // namespace orva
