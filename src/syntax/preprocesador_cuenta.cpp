// The count of the statements before the end mark, and the runs of statements
// that the passes after the lists carry set aside.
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

// A named-block statement ("CB", "FB", "PB": its upper-cased first letter) or 0.
char ClaseDeBloque(std::string_view t) { return EsDeBloque(t) ? MayusculaCp1252(t[0]) : '\0'; }

// What a list or a block writes comes from the text itself (a series writes
// digits, a point and a minus): a statement that they make can be a named-block
// statement only when that text holds a "B", and continue only when it holds a "_".
bool PuedeSerDeBloque(std::string_view t) {
    // One search for each letter: a search for either reads the text a character at a time.
    return t.find('B') != std::string_view::npos || t.find('b') != std::string_view::npos;
}
bool PuedeContinuar(std::string_view t) { return t.find('_') != std::string_view::npos; }

// The characters Apartable looks at: 1 a blank, 2 the end of a statement, 3
// one that a statement set aside never holds (a list, a variable, a mark).
constexpr std::array<unsigned char, 256> kCaracteresApartables = [] {
    std::array<unsigned char, 256> r{};
    r[static_cast<unsigned char>(' ')] = 1;
    r[static_cast<unsigned char>(';')] = 2;
    for (char c : {'\'', '&', kMarcaInicio, kMarcaFin}) r[static_cast<unsigned char>(c)] = 3;
    return r;
}();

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

// What the copies of a statement with lists (`t`, trimmed) are to the count,
// with a continuation open or not (CuentaDeInstrucciones::EfectoDeListas).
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

namespace {

// Blocks defined: the named-block pass refuses its 101st.
constexpr size_t kBloquesMaximos = 100;
// Names of calls looked at, past which nothing is told: each is held.
constexpr size_t kLlamadosMaximos = 4096;

// The name a call calls: after its two letters, up to a "(" (its arguments).
std::string_view NombreLlamado(std::string_view t) {
    return RecortaVista(t.substr(2, t.find('(') == std::string_view::npos ? std::string_view::npos : t.find('(') - 2));
}

// The name a definition defines: all after its two letters.
std::string_view NombreDefinido(std::string_view t) { return RecortaVista(t.substr(2)); }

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
