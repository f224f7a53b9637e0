// The runs of statements that the passes after the lists carry set aside, and
// the statement list that holds each repeated text once.
#include "syntax/preprocesador_cuenta.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "libro/hoja_celdas.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_pasos.h"

namespace orva::preproceso {

namespace {

// What Apartadas::Cabe makes of a statement.
enum class Aparte { No, Vacia, Si };


// Whether a named-block statement (`recortada`, trimmed) is sure to stay as it
// is (Apartadas::BloquesInertes).
bool BloqueInerte(std::string_view recortada, const std::unordered_set<std::string>* definidos, bool vacios,
                  Apartadas::Llamada& llamada) {
    const char clase = MayusculaCp1252(recortada[0]);
    if (clase == 'P') {
        if (!definidos) return false;
        // The copies of a brace block make the same call again and again.
        if (recortada != llamada.texto) {
            llamada.texto.assign(recortada);
            llamada.inerte = !definidos->count(Mayusculas(NombreLlamado(recortada)));
        }
        return llamada.inerte;
    }
    return clase == 'C' && vacios && NombreDefinido(recortada).empty();
}

// Whether Apartadas::Cabe takes the statement of `texto` from `desde` to the
// next ";" (or the text's end: `fin`), and that statement without its blanks
// at either end. Every statement a brace block wrote is read here: one look at
// each character.
Aparte Apartable(std::string_view texto, size_t desde, const std::unordered_set<std::string>* definidos, bool vacios,
                 Apartadas::Llamada& llamada, size_t& fin, std::string_view& recortada) {
    size_t a = std::string_view::npos, b = 0, i = desde;
    for (; i < texto.size(); ++i) {
        const unsigned char clase = kCaracteresApartables[static_cast<unsigned char>(texto[i])];
        if (clase == 1) continue;
        if (clase == 2) break;
        if (clase == 3) return Aparte::No;
        if (a == std::string_view::npos) a = i;
        b = i + 1;
    }
    fin = i;
    if (a == std::string_view::npos) {
        recortada = {};
        return Aparte::Vacia;
    }
    if (texto[b - 1] == '_') return Aparte::No;
    recortada = std::string_view(texto.data() + a, b - a);
    return !EsDeBloque(recortada) || BloqueInerte(recortada, definidos, vacios, llamada) ? Aparte::Si : Aparte::No;
}

} // namespace

bool Apartadas::Inerte(std::string_view recortada) const {
    return EsDeBloque(recortada) && BloqueInerte(recortada, Definidos(), comienzosVacios_, llamada_);
}

bool Apartadas::Cabe(std::string_view comando) const {
    size_t fin = 0;
    std::string_view recortada;
    return Apartable(comando, 0, Definidos(), comienzosVacios_, llamada_, fin, recortada) != Aparte::No;
}

size_t Apartadas::ApartaSeguidas(std::string_view texto, size_t desde, ListaSentencias& lista, bool guarda,
                                 size_t& total) {
    for (size_t fin = 0; desde <= texto.size(); desde = fin + 1) {
        std::string_view recortada;
        if (Apartable(texto, desde, Definidos(), comienzosVacios_, llamada_, fin, recortada) == Aparte::No) break;
        const std::string_view comando(texto.data() + desde, fin - desde);
        total += comando.size() + sizeof(std::string);
        if (guarda) Aparta(comando, lista);
    }
    return desde;
}

void Apartadas::Aparta(std::string_view comando, ListaSentencias& lista) {
    if (esperan_ > 0) {
        const std::string_view antes = espera_[esperan_ - 1];
        if (comando.data() != antes.data() + antes.size() + 1) Sueltas(lista);
    }
    if (esperan_ == 0 && !lista.empty() && Sigue(lista.back(), comando)) return;
    if (esperan_ < espera_.size()) {
        espera_[esperan_++] = comando;
        return;
    }
    lista.SueltaUltima();
    lista.push_back(Abre(espera_[0]));
    for (size_t k = 1; k < esperan_; ++k) Extiende(espera_[k]);
    Extiende(comando);
    esperan_ = 0;
}

void Apartadas::Sueltas(ListaSentencias& lista) {
    // Counted out first: a push does not come back here.
    const size_t n = esperan_;
    esperan_ = 0;
    for (size_t k = 0; k < n; ++k) lista.push_back(RecortaVista(espera_[k]));
}

size_t Apartadas::Indice(std::string_view elemento) {
    size_t i = 0;
    std::from_chars(elemento.data() + 1, elemento.data() + elemento.size(), i);
    return i;
}

std::string Apartadas::Elemento() { return kElemento + TextoEntero(static_cast<long long>(tramos_.size() - 1)); }

bool Apartadas::Sigue(const std::string& ultimo, std::string_view comando) {
    if (!Es(ultimo)) return false;
    // A run's element is written last when the run opens, and stays last while
    // the run grows: the last element of the list is the newest run.
    const Tramo& t = tramos_.back();
    if (comando.data() != t.hasta + 1 || t.blancos) return false;
    Extiende(comando);
    return true;
}

void Apartadas::Extiende(std::string_view comando) {
    Tramo& t = tramos_.back();
    t.hasta = comando.data() + comando.size();
    const std::string_view recortada = RecortaVista(comando);
    t.cuantas += recortada.empty() ? 0u : 1u;
    t.memoria += recortada.size() + sizeof(std::string);
}

bool Apartadas::Suelta(std::string_view elemento, std::vector<std::string>& comandos) {
    const size_t i = Indice(elemento);
    if (i + 1 != tramos_.size() || tramos_[i].blancos) return false;
    const std::string_view cruda(tramos_[i].desde, static_cast<size_t>(tramos_[i].hasta - tramos_[i].desde));
    // Counted before any is made: a run of more stays as it is.
    size_t piezas = 1;
    for (size_t p = cruda.find(';'); p != std::string_view::npos && piezas <= kSueltasMaximas; p = cruda.find(';', p + 1))
        ++piezas;
    if (piezas > kSueltasMaximas) return false;
    comandos.clear();
    for (size_t desde = 0; desde <= cruda.size();) {
        const size_t fin = std::min(cruda.find(';', desde), cruda.size());
        comandos.emplace_back(RecortaVista(cruda.substr(desde, fin - desde)));
        desde = fin + 1;
    }
    tramos_.pop_back();
    return true;
}

uint32_t ListaSentencias::Previsto(std::string_view texto) const {
    if (ultimo_ == kNinguna || Apartadas::Es(texto)) return kNinguna;
    const uint32_t i = despues_[ultimo_];
    if (i == kNinguna) return kNinguna;
    const std::string& t = textos[i];
    return t.size() == texto.size() && std::char_traits<char>::compare(t.data(), texto.data(), t.size()) == 0 ? i : kNinguna;
}

void ListaSentencias::Recuerda(uint32_t indice) {
    if (ultimo_ != kNinguna) despues_[ultimo_] = indice;
    ultimo_ = indice;
}

bool ListaSentencias::AgregaPrevisto(std::string_view texto) {
    // Where the last element is a text held once, it is no run to make loose.
    if (ultimo_ == kNinguna) SueltaUltima();
    const uint32_t i = Previsto(texto);
    if (i == kNinguna) return false;
    orden.push_back(i);
    Recuerda(i);
    return true;
}

void ListaSentencias::push_back(std::string texto) {
    if (!AgregaPrevisto(texto)) Guarda(std::move(texto));
}

void ListaSentencias::push_back(std::string_view texto) {
    if (!AgregaPrevisto(texto)) Guarda(std::string(texto));
}

void ListaSentencias::Guarda(std::string texto) {
    if (Apartadas::Es(texto)) {
        // A run's element is never met again.
        orden.push_back(static_cast<uint32_t>(textos.size()));
        textos.push_back(std::move(texto));
        return Recuerda(kNinguna);
    }
    if (indices_.size() >= kInternadasMaximas) {
        if (const auto i = indices_.find(texto); i != indices_.end()) {
            orden.push_back(i->second);
            return Recuerda(i->second);
        }
        orden.push_back(static_cast<uint32_t>(textos.size()));
        textos.push_back(std::move(texto));
        return Recuerda(kNinguna);
    }
    const auto [i, nueva] = indices_.try_emplace(texto, static_cast<uint32_t>(textos.size()));
    if (nueva) {
        textos.push_back(std::move(texto));
        despues_.resize(textos.size(), kNinguna);
        despues_[i->second] = kNinguna;
    }
    orden.push_back(i->second);
    Recuerda(i->second);
}

void ListaSentencias::SueltaUltima() {
    if (!apartadas_ || orden.empty() || !Apartadas::Es(back()) || !apartadas_->Suelta(back(), sueltas_)) return;
    // The run's element was the newest text: its statements take its place
    // (each push looks at the run before it again, with this same room).
    std::vector<std::string> sueltas = std::move(sueltas_);
    orden.pop_back();
    textos.pop_back();
    for (std::string& c : sueltas) push_back(std::move(c));
    sueltas_ = std::move(sueltas);
}

void ListaSentencias::clear() {
    textos.clear();
    orden.clear();
    indices_.clear();
    despues_.clear();
    ultimo_ = kNinguna;
}

std::string Apartadas::Abre(std::string_view comando) {
    const std::string_view recortada = RecortaVista(comando);
    tramos_.push_back({comando.data(), comando.data() + comando.size(), recortada.size() + sizeof(std::string),
                       recortada.empty() ? 0u : 1u, false});
    return Elemento();
}

std::string Apartadas::Parte(std::string_view cruda, size_t cuantas, bool blancos) {
    // Set apart once the named-block passes are over: what they count is no more.
    tramos_.push_back({cruda.data(), cruda.data() + cruda.size(), 0, static_cast<uint32_t>(cuantas), blancos});
    return Elemento();
}

void Apartadas::Escribe(std::string_view elemento, bool comas, std::vector<std::string>& lista) const {
    std::string auxiliar;
    Recorre(elemento, comas, auxiliar, [](char) { return true; }, [&](std::string_view comando) {
        lista.emplace_back(comando);
        return true;
    });
}

void RecortaEnSitio(std::string& t) {
    t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
    t.resize(t.find_last_not_of(' ') + 1);
}

void QuitaBlancosTrasComasEn(std::string& c) {
    if (c.find(", ") == std::string::npos) return;
    std::string r;
    for (size_t i = 0; i < c.size(); ++i) {
        r += c[i];
        if (c[i] == ',')
            while (i + 1 < c.size() && c[i + 1] == ' ') ++i;
    }
    c = std::move(r);
}

} // namespace orva::preproceso
