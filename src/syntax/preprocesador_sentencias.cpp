// The lists pass: the statements of the text, the copies of each statement
// with lists written out, joined as the continuation pass joins them, counted
// up to the end mark and set aside in runs where they are more than the list
// can index.
#include <algorithm>
#include <type_traits>

#include "platform/texto.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_pasos.h"

namespace orva::preproceso {

namespace {

// The statements of a text, one at a time (a text written by brace blocks holds
// millions of them, of which only those that fit in the list are ever made).
class SentenciasDeTexto {
public:
    explicit SentenciasDeTexto(std::string_view texto) : texto_(texto) {}
    // Where the next statement begins; the statements before `desde` passed over.
    size_t Desde() const { return desde_; }
    void Salta(size_t desde) { desde_ = desde; }
    bool Siguiente(std::string_view& sentencia) {
        if (desde_ > texto_.size()) return false;
        const size_t p = std::min(texto_.find(';', desde_), texto_.size());
        sentencia = std::string_view(texto_.data() + desde_, p - desde_);
        desde_ = p + 1;
        return true;
    }

private:
    std::string_view texto_;
    size_t desde_ = 0;
};

// The continuation pass, as the lists pass writes the statements: a statement
// whose trimmed text ends with "_" loses that "_" (a blank in its place) and
// goes on, with a blank between, into every statement after it up to an empty
// one. Each piece, trimmed, is an element of the list; after the last comes
// one more, empty unless a continuation was left open. A continuation of a
// million statements is so one string, never a million.
class Continuaciones {
public:
    explicit Continuaciones(ListaSentencias& lista) : lista_(lista) {}
    bool Abierta() const { return abierta_; }
    template <class T>
    void Agrega(T&& c) {
        const size_t ultimo = c.find_last_not_of(' ');
        const bool sigue = ultimo != std::string_view::npos && c[ultimo] == '_';
        if (!abierta_ && !sigue) {
            // A statement of its own, the piece at hand empty: pushed as it is, trimmed.
            if constexpr (std::is_same_v<std::decay_t<T>, std::string>) {
                RecortaEnSitio(c);
                lista_.push_back(std::move(c));
            } else {
                lista_.push_back(RecortaVista(c));
            }
            return;
        }
        const std::string_view parte = std::string_view(c).substr(0, sigue ? ultimo : std::string_view::npos);
        if (abierta_) {
            pieza_ += ' ';
            pieza_ += parte;
        } else if constexpr (std::is_same_v<std::decay_t<T>, std::string>) {
            c.resize(parte.size());
            pieza_ = std::move(c);
        } else {
            pieza_.assign(parte);
        }
        if (sigue) pieza_ += ' ';
        if (sigue) abierta_ = true;
        else if (ultimo == std::string_view::npos) abierta_ = false;
        if (!abierta_) Termina();
    }
    // The statements of `tramo` (";"-separated, each with characters, as
    // FinDeUnidas gives them) joined to the open piece.
    void AgregaUnidas(std::string_view tramo) {
        // Written in place: a separator becomes the blank between two
        // statements, and a statement that ends with "_" ends with a blank
        // instead, its blanks after it gone.
        const size_t antes = pieza_.size();
        pieza_.resize(antes + 1 + tramo.size());
        char* const inicio = pieza_.data();
        char* o = inicio + antes;
        *o++ = ' ';
        char* ultimo = o;   // the statement's last character that is not a blank
        for (size_t i = 0; i <= tramo.size(); ++i) {
            const char c = i < tramo.size() ? tramo[i] : ';';
            if (c != ';') {
                if (c != ' ') ultimo = o;
                *o++ = c;
                continue;
            }
            if (*ultimo == '_') {
                o = ultimo + 1;
                *ultimo = ' ';
            }
            if (i < tramo.size()) *o++ = ' ';
        }
        pieza_.resize(static_cast<size_t>(o - inicio));
    }
    // The piece at hand, whole.
    void Termina() {
        RecortaEnSitio(pieza_);
        lista_.push_back(std::move(pieza_));
        pieza_.clear();
    }

private:
    ListaSentencias& lista_;
    std::string pieza_;
    bool abierta_ = false;
};

// One run of the lists pass, the statements joined as the continuation pass
// joins them. `cuenta`: the count of the statements before the end mark (none:
// the list is built whole); once an expansion passes its limit, the statements
// are only counted, up to where the count is decided, and those whose copies
// cannot change it are counted as they stand. `apartadas` (when given): where
// the statements without lists that the later passes only trim are set aside.
// Once the named-block pass is sure to refuse the list (`rechazo`, told before
// or found on the way), the rest is still expanded, counted and bounded as it
// would be, for a failure that comes before that refusal, but not kept.
// `conBloques`: a statement may open or close a named block, where
// PrevisionDeBloques cannot tell the refusal before.
bool Expande(Sesion& s, Obra& obra, std::string_view texto, bool escritas, CuentaDeInstrucciones* cuenta,
             Apartadas* apartadas, bool conBloques, ListaSentencias& comandos, std::string& rechazo) {
    comandos.clear();
    Continuaciones piezas(comandos);
    size_t total = 0;
    // Read only where a list may write a named-block statement (conBloques).
    FinSinComienzo bloques;
    auto pasada = [&] { return cuenta && cuenta->Pasada(); };
    auto guarda = [&] { return rechazo.empty() && !bloques.Seguro(); };
    // Only what the lists write is bounded: a statement without lists is as it was written.
    auto agrega = [&](auto&& c, bool copia) {
        if (cuenta) cuenta->Agrega(c, copia || escritas);
        if (pasada()) return true;
        total += c.size() + sizeof(std::string);
        if (guarda()) {
            if (conBloques) bloques.Agrega(c);
            if (apartadas) apartadas->Sueltas(comandos);
            piezas.Agrega(std::forward<decltype(c)>(c));
        }
        return !copia || DentroDelLimite(s, total);
    };
    // A statement set aside is whole (or empty, with no continuation open) and
    // opens or closes no block: FinSinComienzo need not see it.
    auto aparta = [&](std::string_view c) {
        if (!apartadas || piezas.Abierta() || !apartadas->Cabe(c)) return false;
        if (cuenta) cuenta->Agrega(c, escritas);
        if (pasada()) return true;
        total += c.size() + sizeof(std::string);
        if (guarda()) apartadas->Aparta(c, comandos);
        return true;
    };
    auto prepara = [&](size_t n, size_t) {
        if (!pasada() && guarda() && comandos.capacity() < comandos.size() + n)
            comandos.reserve(std::max(2 * comandos.capacity(), comandos.size() + n));
    };
    bool importa = true, parada = false;
    // Past the limit, the copies of a statement go on only while they can decide the count.
    auto copia = [&](std::string& c) {
        if (!agrega(std::move(c), true)) return false;
        parada = pasada() && (cuenta->Decidida() || !importa);
        return !parada;
    };
    SentenciasDeTexto sentencias(texto);
    for (std::string_view c;;) {
        // Where the count reads no more, the statements that are set aside one
        // after another are so in one go; and those that an open continuation
        // only joins, where the count joins them too. The statement where they
        // end is none that is set aside.
        bool noCabe = false;
        if (apartadas && !piezas.Abierta() && !pasada() && (!cuenta || cuenta->Decidida())) {
            sentencias.Salta(apartadas->ApartaSeguidas(texto, sentencias.Desde(), comandos, guarda(), total));
            noCabe = true;
        }
        if (piezas.Abierta() && !conBloques && guarda() && !pasada() && (!cuenta || cuenta->Une() || cuenta->Decidida())) {
            size_t cuantas = 0;
            const size_t desde = sentencias.Desde(), fin = FinDeUnidas(texto, desde, cuantas);
            if (cuantas > 0) {
                if (cuenta) cuenta->AgregaUnidas(cuantas, escritas);
                const std::string_view tramo = texto.substr(desde, std::min(fin, texto.size() + 1) - 1 - desde);
                total += tramo.size() - (cuantas - 1) + cuantas * sizeof(std::string);
                piezas.AgregaUnidas(tramo);
                sentencias.Salta(fin);
            }
        }
        if (!sentencias.Siguiente(c)) break;
        if (pasada() && cuenta->Decidida()) break;
        if (c.find('\'') == std::string_view::npos) {
            if (pasada()) cuenta->Agrega(c, escritas);
            else if (noCabe || !aparta(c)) agrega(c, false);
            continue;
        }
        const auto efecto = cuenta ? cuenta->EfectoDeListas(c) : CuentaDeInstrucciones::Efecto::Copias;
        importa = efecto == CuentaDeInstrucciones::Efecto::Copias;
        if (pasada() && !importa) {
            if (efecto == CuentaDeInstrucciones::Efecto::Una) cuenta->Agrega(c, true);
            continue;
        }
        const std::string sentencia(c);
        parada = false;
        const bool antes = pasada();
        if (CopiasConListas(s, obra, 1, sentencia, Lugar{sentencia}, true, prepara, copia) || parada) continue;
        if (!antes) return false;
        s.MensajeError.clear();
        cuenta->Agrega(c, true);
    }
    if (apartadas) apartadas->Sueltas(comandos);
    if (guarda()) piezas.Termina();
    comandos.SueltaUltima();
    if (rechazo.empty() && bloques.Seguro()) rechazo = kFinSinComienzo;
    return true;
}

// The statements of the text as they stand, each list's copies counted as the
// fewest they can be, without writing them: what brace blocks wrote may pass
// the limit before a list is written out. True when the count then holds past
// the limit; false when it does not, or a list's copies must be made to know.
bool PasaSinListas(std::string_view texto, bool escritas, CuentaDeInstrucciones& cuenta) {
    using Efecto = CuentaDeInstrucciones::Efecto;
    SentenciasDeTexto sentencias(texto);
    for (std::string_view c; !cuenta.Decidida();) {
        if (cuenta.Une()) {
            size_t cuantas = 0;
            sentencias.Salta(FinDeUnidas(texto, sentencias.Desde(), cuantas));
            cuenta.AgregaUnidas(cuantas, escritas);
        }
        if (cuenta.EnDefinicion()) sentencias.Salta(FinDeLlanas(texto, sentencias.Desde()));
        if (!sentencias.Siguiente(c)) break;
        if (c.find('\'') == std::string_view::npos) {
            cuenta.Agrega(c, escritas);
            continue;
        }
        const Efecto efecto = cuenta.EfectoDeListas(c);
        if (efecto == Efecto::Copias) return false;
        if (efecto == Efecto::Una) cuenta.Agrega(c, true);
    }
    return cuenta.Rechaza();
}

} // namespace

bool ExpandeListasEnComandos(Sesion& s, Obra& obra, const std::string& texto, bool escritas,
                             Apartadas& apartadas, ListaSentencias& comandos, std::string& rechazo) {
    const PrevisionDeBloques prevision(texto);
    rechazo = prevision.Rechazo();
    apartadas.BloquesInertes(prevision.Definidos(), prevision.ComienzosVaciosInertes());
    // Where no statement opens a block a call stays a statement, once the
    // named-block pass has gone through; an end with no start is refused
    // there, before the end mark's place is judged, so the calls must not
    // pass the limit before it.
    const bool llanas = prevision.SinDefiniciones() && prevision.Rechazo().empty();
    CuentaDeInstrucciones previa(false, llanas), cuenta(false, llanas);
    previa.Inertes(&apartadas);
    cuenta.Inertes(&apartadas);
    if (prevision.Rechazo().empty() && texto.find('&') == std::string::npos) {
        previa.ComienzosVaciosLlanos();
        cuenta.ComienzosVaciosLlanos();
    }
    // Only statements that an expansion wrote pass the limit: where neither the
    // brace blocks nor a list wrote any, there is nothing to count. Where no
    // list is left, the count of the statements as they stand is the count.
    const bool listas = texto.find('\'') != std::string::npos;
    const bool contadas = escritas || listas;
    if (contadas && PasaSinListas(texto, escritas, previa)) {
        s.Sintaxis.InstruccionesPreproceso = previa.Ciertas();
        comandos.clear();
        return DemasiadasInstrucciones(s);
    }
    // What the pass counted is left for the tests and the benchmark.
    struct Deja {
        Sesion& s;
        const CuentaDeInstrucciones& cuenta;
        ~Deja() { s.Sintaxis.InstruccionesPreproceso = cuenta.Ciertas(); }
    };
    // Where the count of the statements as they stand does not hold, the copies
    // of the lists cannot make it hold: the list is built whole, once.
    const bool incierta = previa.Insegura();
    Deja deja{s, listas && !incierta ? cuenta : previa};
    // Statements worth setting aside are more than the list can index: those
    // that brace blocks write, or the lines of a text that another list wrote
    // (the edition blocks of the tables syntax).
    bool muchas = false;
    for (size_t p = texto.find(';'), n = 1; p != std::string::npos && !muchas; p = texto.find(';', p + 1), ++n)
        muchas = n > kIndiceMaximo;
    Apartadas* aparte = muchas ? &apartadas : nullptr;
    const size_t hecho = obra.Hecho();
    const bool conBloques = !prevision.SinDefiniciones();
    if (!Expande(s, obra, texto, escritas, listas && !incierta ? &cuenta : nullptr, aparte, conBloques, comandos,
                 rechazo))
        return false;
    if (!cuenta.Pasada()) return true;
    if (cuenta.Rechaza()) {
        comandos.clear();
        return DemasiadasInstrucciones(s);
    }
    // Where the end mark will stand is for the later passes to tell: the list is
    // built whole, and judged as ever.
    obra.Vuelve(hecho);
    apartadas.Vacia();
    return Expande(s, obra, texto, escritas, nullptr, aparte, conBloques, comandos, rechazo);
}

} // namespace orva::preproceso
