// The forecast of the named blocks: what the named-block pass will refuse,
// and which named-block statements stay as they are, read from the text
// before the lists are written out.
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

// Blocks defined: the named-block pass refuses its 101st.
constexpr size_t kBloquesMaximos = 100;
// Names of calls looked at, past which nothing is told: each is held.
constexpr size_t kLlamadosMaximos = 4096;

} // namespace

PrevisionDeBloques::PrevisionDeBloques(std::string_view texto) : texto_(texto) {
    // A named-block statement holds a "B", and what the lists write comes from the text.
    if (!PuedeSerDeBloque(texto)) {
        sinDefiniciones_ = true;
        return;
    }
    // Each statement read once, a character at a time: where it begins, its
    // first and last characters that are not blanks, and whether it holds a list.
    const size_t n = texto.size();
    const char* const caracteres = texto.data();
    size_t desde = 0, primera = n, ultima = 0;
    bool listas = false;
    for (size_t i = 0; i < n; ++i) {
        const char c = caracteres[i];
        if (c == ';') {
            // A statement with no list, that neither goes on nor joins one, and
            // is no named-block statement changes nothing: most of them.
            const bool llana = !listas && !continua_ && !abierta_ &&
                               (primera == n || (caracteres[ultima] != '_' &&
                                                 !EsDeBloque(std::string_view(caracteres + primera, ultima + 1 - primera))));
            if (!llana) Lee(desde, primera, ultima, listas);
            if (incierta_) return;
            desde = i + 1;
            primera = n;
            listas = false;
        } else if (c != ' ') {
            if (primera == n) primera = i;
            ultima = i;
            listas = listas || c == '\'';
        }
    }
    // The last statement, which no separator ends.
    Lee(desde, primera, ultima, listas);
    // A continuation left open at the end is a statement too.
    if (!incierta_) Cierra();
    if (!incierta_) Termina();
}

std::string_view PrevisionDeBloques::Sentencia(size_t desde) const {
    return RecortaVista(texto_.substr(desde, std::min(texto_.find(';', desde), texto_.size()) - desde));
}

void PrevisionDeBloques::Lee(size_t desde, size_t primera, size_t ultima, bool listas) {
    const std::string_view entera =
        primera == texto_.size() ? std::string_view() : std::string_view(texto_.data() + primera, ultima + 1 - primera);
    std::string_view t = entera;
    // The copies of a statement with lists read as it does, unless they may
    // be named-block statements or end a continuation or open one.
    if (listas && (EfectoDeListasEn(t, continua_) == CuentaDeInstrucciones::Efecto::Copias || ClaseDeBloque(t) != '\0')) {
        incierta_ = true;
        return;
    }
    // Joined as the continuation pass joins them; the first with a character heads them.
    const bool sigue = !t.empty() && t.back() == '_';
    if (sigue) t = RecortaVista(t.substr(0, t.size() - 1));
    if (sigue) continua_ = true;
    else if (t.empty()) continua_ = false;
    if (!abierta_ && !t.empty()) {
        abierta_ = true;
        clase_ = t.size() >= 2 ? ClaseDeBloque(t) : '\0';
        desde_ = desde;
        sentencia_ = entera;
    } else if (!t.empty()) {
        piezas_ = true;
    }
    if (!continua_) Cierra();
}

void PrevisionDeBloques::Cierra() {
    const char clase = abierta_ ? clase_ : '\0';
    const bool piezas = piezas_;
    abierta_ = piezas_ = false;
    if (clase == '\0') return;
    // A named-block statement joined from several is not followed.
    if (piezas) {
        incierta_ = true;
        return;
    }
    const std::string_view t = sentencia_;   // Sentencia(desde_), read as the statement was
    if (clase == 'P') {
        // The same call again (a brace block's copies) changes nothing.
        if (t == ultimaLlamada_) return;
        ultimaLlamada_ = t;
        conArgumentos_ = conArgumentos_ || t.find('(') != std::string_view::npos;
        llamados_.insert(Mayusculas(NombreLlamado(t)));
        incierta_ = llamados_.size() > kLlamadosMaximos;
        return;
    }
    if (clase == 'C') {
        conComienzo_ = true;
        if (t != ultimoComienzo_ && definidos_.size() <= kLlamadosMaximos) definidos_.insert(Mayusculas(NombreDefinido(t)));
        ultimoComienzo_ = t;
    }
    // The passes close the first end with the last start before it, one a pass,
    // until one refuses: past that, only the calls count.
    if (sinComienzo_ > 0 || definiciones_ > kBloquesMaximos) return;
    if (clase == 'C') {
        abiertos_.push_back(desde_);
    } else if (abiertos_.empty() || NombreDefinido(Sentencia(abiertos_.back())).empty()) {
        sinComienzo_ = definiciones_ + 1;
    } else {
        nombres_.push_back(Mayusculas(NombreDefinido(Sentencia(abiertos_.back()))));
        abiertos_.pop_back();
        ++definiciones_;
    }
}

void PrevisionDeBloques::Termina() {
    sinDefiniciones_ = !conComienzo_;
    // The passes before the refusal, each closing one block.
    size_t antes = 0;
    if (definiciones_ > kBloquesMaximos) {
        antes = kBloquesMaximos + 1;
        rechazo_ = kDemasiadosBloques;
    } else if (sinComienzo_ > 0) {
        antes = sinComienzo_ - 1;
        rechazo_ = kFinSinComienzo;
    } else if (!abiertos_.empty() && !NombreDefinido(Sentencia(abiertos_.back())).empty()) {
        antes = definiciones_;
        rechazo_ = MensajeBloqueNoCerrado(std::string(Sentencia(abiertos_.back())));
    }
    // A call of a block closed before the refusal inserts statements, which the
    // pass counts (and its arguments may open or close blocks). Where the first
    // pass refuses, no call has been replaced yet.
    bool llamado = antes > 0 && conArgumentos_ && conComienzo_;
    for (size_t i = 0; i < antes && !llamado; ++i) llamado = llamados_.count(nombres_[i]) > 0;
    if (llamado) rechazo_.clear();
    // With no refusal, a call's arguments alone might define a name a call calls.
    inertes_ = rechazo_.empty() && (!conArgumentos_ || !conComienzo_) && definidos_.size() <= kLlamadosMaximos;
    vaciosInertes_ = inertes_ && std::all_of(abiertos_.begin(), abiertos_.end(), [this](size_t desde) {
                         return NombreDefinido(Sentencia(desde)).empty();
                     });
}

} // namespace orva::preproceso
