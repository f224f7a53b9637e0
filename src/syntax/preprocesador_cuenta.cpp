// The count of the statements before the end mark, and the scans that tell
// how far the passes may go over statements without reading each.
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

// A statement that the lists make can continue only when their text holds a "_".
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

// What the copies of a statement with lists are to the count (preprocesador_pasos.h).
CuentaDeInstrucciones::Efecto EfectoDeListasEn(std::string_view t, bool continua) {
    using Efecto = CuentaDeInstrucciones::Efecto;
    if (t.empty() || TieneMarca(t, 0)) return Efecto::Copias;
    // Inside a continuation the copies join the statement at hand, up to an empty one.
    if (continua) return PuedeVaciarse(t) ? Efecto::Copias : Efecto::Una;
    if (t.back() == '\'' && PuedeContinuar(t)) return Efecto::Copias;
    if (t.substr(0, 2).find('\'') != std::string_view::npos && PuedeSerDeBloque(t)) return Efecto::Copias;
    // Each copy opens or closes a definition.
    const char clase = ClaseDeBloque(t);
    if (clase == 'C' || clase == 'F') return Efecto::Copias;
    return PuedeVaciarse(t) ? Efecto::Ninguna : Efecto::Una;
}

bool TieneMarca(std::string_view t, size_t desde) {
    // Searched one character at a time, which is many times faster than a search for either.
    return t.find(kMarcaInicio, desde) != std::string_view::npos || t.find(kMarcaFin, desde) != std::string_view::npos;
}

bool DemasiadasInstrucciones(Sesion& s) {
    s.MensajeError = kDemasiadasInstrucciones;
    return false;
}

CuentaDeInstrucciones::Efecto CuentaDeInstrucciones::EfectoDeListas(std::string_view sentencia) const {
    return EfectoDeListasEn(RecortaVista(sentencia), continua_);
}


CuentaDeInstrucciones::Forma::Forma(std::string_view comando, bool unidas, bool marcas) {
    // Trimmed here: it is asked of each of millions of short statements.
    size_t a = 0, b = comando.size();
    while (a < b && comando[a] == ' ') ++a;
    while (b > a && comando[b - 1] == ' ') --b;
    std::string_view t(comando.data() + a, b - a);
    if (!unidas && !t.empty() && t.back() == '_') {
        t = RecortaVista(t.substr(0, t.size() - 1));
        continua = true;
    }
    vacia = t.empty();
    if (vacia) return;
    cabeza[0] = t[0];
    cabeza[1] = t.size() >= 2 ? t[1] : ' ';
    sola = t.size() == 1;
    sinNombre = t.size() == 2 && ClaseDeBloque(t) == 'C';
    if (!marcas) return;
    // Read here a character at a time: a search for each mark costs more on the
    // short statements that are counted by the million.
    for (const char c : t)
        if (c == kMarcaInicio || c == kMarcaFin) {
            conMarca = true;
            break;
        }
}

void CuentaDeInstrucciones::Agrega(std::string_view comando, bool escrita) {
    if (Decidida()) return;
    Forma f(comando, unidas_);
    if (inertes_ && !f.vacia && !f.continua && ClaseDeBloque(std::string_view(f.cabeza, 2)) != '\0')
        f.inerte = inertes_->Inerte(RecortaVista(comando));
    Agrega(f, escrita);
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
        actual_.inerte = false;
        actual_.sinNombre = false;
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
    // A definition goes with its body; a call may put nothing in its place
    // (where no block is defined, it is a statement as any other).
    char clase = f.inerte ? '\0' : ClaseDeBloque(std::string_view(f.cabeza, 2));
    if (clase == 'P' && llamadasLlanas_) clase = '\0';
    if (clase == 'C' && f.sinNombre && vaciosLlanos_ && definiciones_ == 0) clase = '\0';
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

size_t FinDeLlanas(std::string_view texto, size_t desde) {
    // 1: a character that may change the count; 2: the end of a statement.
    static constexpr std::array<unsigned char, 256> kClases = [] {
        std::array<unsigned char, 256> r{};
        for (char c : {'B', 'b', '_', '\'', kMarcaInicio, kMarcaFin}) r[static_cast<unsigned char>(c)] = 1;
        r[static_cast<unsigned char>(';')] = 2;
        return r;
    }();
    size_t inicio = desde;
    for (size_t i = desde; i < texto.size(); ++i) {
        const unsigned char clase = kClases[static_cast<unsigned char>(texto[i])];
        if (clase == 1) return inicio;
        if (clase == 2) inicio = i + 1;
    }
    return texto.size() + 1;
}

size_t FinDeUnidas(std::string_view texto, size_t desde, size_t& cuantas) {
    cuantas = 0;
    bool caracteres = false;
    size_t inicio = desde;
    // The characters read as Apartable reads them: a blank, a separator, a list or a mark.
    for (size_t i = desde; i < texto.size(); ++i) {
        const unsigned char clase = kCaracteresApartables[static_cast<unsigned char>(texto[i])];
        if (clase == 0) {
            caracteres = true;
        } else if (clase == 2) {
            if (!caracteres) return inicio;
            ++cuantas;
            caracteres = false;
            inicio = i + 1;
        } else if (clase == 3 && texto[i] != '&') {
            return inicio;
        } else if (clase == 3) {
            caracteres = true;
        }
    }
    if (!caracteres) return inicio;
    ++cuantas;
    return texto.size() + 1;
}

void FinSinComienzo::Agrega(std::string_view comando) {
    // Once a start is met, no end can come before one.
    if (seguro_ || comienzo_) return;
    // Joined as CuentaDeInstrucciones joins them: a statement that ends with "_"
    // goes on into the next ones, up to an empty one; the first with a character
    // heads them.
    const CuentaDeInstrucciones::Forma f(comando, false, false);
    if (f.continua) continua_ = true;
    else if (f.vacia) continua_ = false;
    if (actual_.vacia) actual_ = f;
    if (continua_) return;
    const char clase = actual_.vacia ? '\0' : ClaseDeBloque(std::string_view(actual_.cabeza, 2));
    actual_ = CuentaDeInstrucciones::Forma();
    if (clase == 'C') comienzo_ = true;
    else if (clase == 'F' && !comienzo_) seguro_ = true;
}

} // namespace orva::preproceso
