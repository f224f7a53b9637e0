// The count of the statements before the end mark, and the runs of statements
// that the passes after the lists carry set aside.
#include "syntax/preprocesador_cuenta.h"

#include <algorithm>
#include <charconv>

#include "libro/hoja_celdas.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_pasos.h"

namespace orva::preproceso {

namespace {

// A named-block statement ("CB", "FB", "PB": its upper-cased first letter) or 0.
char ClaseDeBloque(std::string_view t) { return EsDeBloque(t) ? MayusculaCp1252(t[0]) : '\0'; }

// What a list or a block writes comes from the text itself (a series writes
// digits, a point and a minus): a statement that they make can be a named-block
// statement only when that text holds a "B", and continue only when it holds a "_".
bool PuedeSerDeBloque(std::string_view t) { return t.find_first_of("Bb") != std::string_view::npos; }
bool PuedeContinuar(std::string_view t) { return t.find('_') != std::string_view::npos; }

// Whether a statement with lists may be left empty: nothing but blanks stands
// outside its lists (an element may be empty).
bool PuedeVaciarse(std::string_view t) {
    bool dentro = false;
    for (char c : t) {
        if (c == '\'') dentro = !dentro;
        else if (!dentro && c != ' ') return false;
    }
    return true;
}

} // namespace

bool TieneMarca(std::string_view t, size_t desde) {
    // Searched one character at a time, which is many times faster than a search for either.
    return t.find(kMarcaInicio, desde) != std::string_view::npos || t.find(kMarcaFin, desde) != std::string_view::npos;
}

bool DemasiadasInstrucciones(Sesion& s) {
    s.MensajeError = kDemasiadasInstrucciones;
    return false;
}

CuentaDeInstrucciones::Efecto CuentaDeInstrucciones::EfectoDeListas(std::string_view sentencia) const {
    const std::string_view t = RecortaVista(sentencia);
    if (t.empty() || TieneMarca(t, 0)) return Efecto::Copias;
    // Inside a continuation the copies join the statement at hand, up to an empty one.
    if (continua_) return PuedeVaciarse(t) ? Efecto::Copias : Efecto::Una;
    if (t.back() == '\'' && PuedeContinuar(t)) return Efecto::Copias;
    if (t.substr(0, 2).find('\'') != std::string_view::npos && PuedeSerDeBloque(t)) return Efecto::Copias;
    // Each copy opens or closes a definition.
    const char clase = ClaseDeBloque(t);
    if (clase == 'C' || clase == 'F') return Efecto::Copias;
    return PuedeVaciarse(t) ? Efecto::Ninguna : Efecto::Una;
}

CuentaDeInstrucciones::Forma::Forma(std::string_view comando, bool unidas) {
    std::string_view t = RecortaVista(comando);
    if (!unidas && !t.empty() && t.back() == '_') {
        t = RecortaVista(t.substr(0, t.size() - 1));
        continua = true;
    }
    vacia = t.empty();
    if (vacia) return;
    cabeza[0] = t[0];
    cabeza[1] = t.size() >= 2 ? t[1] : ' ';
    sola = t.size() == 1;
    conMarca = TieneMarca(t, 0);
}

void CuentaDeInstrucciones::Agrega(const Forma& f, bool escrita) {
    if (Decidida()) return;
    // As the continuation pass joins them: a statement that ends with "_" goes on
    // into the next ones, up to an empty one; the first with a character heads them.
    if (!unidas_) {
        if (f.continua) continua_ = true;
        else if (f.vacia) continua_ = false;
    }
    escrita_ = escrita_ || escrita;
    if (actual_.vacia) {
        actual_ = f;
    } else if (!f.vacia) {
        actual_.sola = false;
        actual_.conMarca = actual_.conMarca || f.conMarca;
    }
    if (!continua_ || unidas_) Cierra();
}

void CuentaDeInstrucciones::AgregaIguales(const Forma& f, bool escrita, size_t veces) {
    if (veces == 0) return;
    Agrega(f, escrita);
    // The first told how the others count: each as it, or none.
    if (--veces == 0 || Decidida() || pasada_ || definiciones_ > 0) return;
    if (!escrita) {
        ciertas_ += veces;
        return;
    }
    const size_t caben = kInstruccionesAntesDeLaMarca - std::min(ciertas_, kInstruccionesAntesDeLaMarca);
    ciertas_ += std::min(veces, caben);
    pasada_ = veces > caben;
}

void CuentaDeInstrucciones::Cierra() {
    const bool escrita = escrita_;
    const Forma f = actual_;
    escrita_ = false;
    actual_ = Forma();
    if (f.vacia) return;   // empty, dropped at the end
    if (f.conMarca) {
        // A mark stands on its own, once, outside definitions: else the later
        // passes judge the selection.
        const bool esInicio = f.sola && f.cabeza[0] == kMarcaInicio, esFin = f.sola && f.cabeza[0] == kMarcaFin;
        if ((!esInicio && !esFin) || definiciones_ > 0 || (esInicio && inicio_) || (esFin && !inicio_)) {
            insegura_ = true;
            return;
        }
        if (esFin) {
            fin_ = true;
            return;
        }
        inicio_ = true;
    }
    // A definition goes with its body; a call may put nothing in its place.
    const char clase = ClaseDeBloque(std::string_view(f.cabeza, 2));
    if (clase == 'C') ++definiciones_;
    if (clase == 'F' && definiciones_-- == 0) {
        insegura_ = true;   // a refusal of the named-block pass
        return;
    }
    if (clase != 0 || definiciones_ > 0 || f.cabeza[0] == '&' || pasada_) return;
    if (escrita && ciertas_ >= kInstruccionesAntesDeLaMarca) {
        pasada_ = true;
        return;
    }
    ++ciertas_;
}

void FinSinComienzo::Agrega(std::string_view comando) {
    if (seguro_) return;
    // Joined as CuentaDeInstrucciones joins them: a statement that ends with "_"
    // goes on into the next ones, up to an empty one; the first with a character
    // heads them.
    const CuentaDeInstrucciones::Forma f(comando, false);
    if (f.continua) continua_ = true;
    else if (f.vacia) continua_ = false;
    if (actual_.vacia) actual_ = f;
    if (continua_) return;
    const char clase = actual_.vacia ? '\0' : ClaseDeBloque(std::string_view(actual_.cabeza, 2));
    actual_ = CuentaDeInstrucciones::Forma();
    if (clase == 'C') comienzo_ = true;
    else if (clase == 'F' && !comienzo_) seguro_ = true;
}

namespace {

// The statement of `texto` from `desde` to the next ";" (or the text's end:
// `fin`) without its blanks at either end, when Apartadas::Cabe takes it; empty
// when not. Every statement a brace block wrote is read here: one look at each
// character.
std::string_view Apartable(std::string_view texto, size_t desde, size_t& fin) {
    size_t a = std::string_view::npos, b = 0, i = desde;
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == ';') break;
        if (c == ' ') continue;
        if (c == '\'' || c == '&' || c == kMarcaInicio || c == kMarcaFin) return {};
        if (a == std::string_view::npos) a = i;
        b = i + 1;
    }
    fin = i;
    if (a == std::string_view::npos || texto[b - 1] == '_') return {};
    const std::string_view t = texto.substr(a, b - a);
    return EsDeBloque(t) ? std::string_view() : t;
}

} // namespace

bool Apartadas::Cabe(std::string_view comando) {
    size_t fin = 0;
    return !Apartable(comando, 0, fin).empty();
}

size_t Apartadas::ApartaSeguidas(std::string_view texto, size_t desde, std::vector<std::string>& lista, bool guarda,
                                 size_t& total) {
    Tramo* tramo = nullptr;
    for (size_t fin = 0; desde <= texto.size(); desde = fin + 1) {
        const std::string_view recortada = Apartable(texto, desde, fin);
        if (recortada.empty()) break;
        const std::string_view comando = texto.substr(desde, fin - desde);
        total += comando.size() + sizeof(std::string);
        if (!guarda) continue;
        if (!tramo) {
            if (!Sigue(lista.back(), comando)) lista.push_back(Abre(comando));
            tramo = &tramos_.back();
            continue;
        }
        // The statements are one after another: each goes on the run of the one before.
        tramo->hasta = comando.data() + comando.size();
        ++tramo->cuantas;
        tramo->memoria += recortada.size() + sizeof(std::string);
    }
    return desde;
}

size_t Apartadas::Indice(std::string_view elemento) {
    size_t i = 0;
    std::from_chars(elemento.data() + 1, elemento.data() + elemento.size(), i);
    return i;
}

bool Apartadas::Sigue(const std::string& ultimo, std::string_view comando) {
    if (!Es(ultimo)) return false;
    // A run's element is written last when the run opens, and stays last while
    // the run grows: the last element of the list is the newest run.
    Tramo& t = tramos_.back();
    if (comando.data() != t.hasta + 1) return false;
    t.hasta = comando.data() + comando.size();
    ++t.cuantas;
    t.memoria += RecortaVista(comando).size() + sizeof(std::string);
    return true;
}

std::string Apartadas::Abre(std::string_view comando) {
    tramos_.push_back({comando.data(), comando.data() + comando.size(), 1,
                       RecortaVista(comando).size() + sizeof(std::string)});
    return kElemento + TextoEntero(static_cast<long long>(tramos_.size() - 1));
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
