// The count of the statements before the end mark of the selection, which
// refuses a text that writes more of them than the list can index, and the
// statements that the passes after the lists carry set aside. Each pass that
// writes statements (the lists, each named-block pass) feeds the count as it
// writes them; the rules of what counts are these alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "libro/hoja_celdas.h"
#include "sesion/sesion.h"

namespace orva::preproceso {

// The selection marks: each a statement of its own.
inline constexpr char kMarcaInicio = '\x01';
inline constexpr char kMarcaFin = '\x02';

// Whether a mark character stands in the text from `desde` on.
bool TieneMarca(std::string_view t, size_t desde);

// The statement list is indexed by a 16-bit integer: the end mark of the
// selection stands at this index at most, after elements 0 and 1 and the
// statements before it.
inline constexpr size_t kIndiceMaximo = 32767;
inline constexpr size_t kInstruccionesAntesDeLaMarca = kIndiceMaximo - 2;
// The refusal of a list that passes the limit, when it is passed or found.
bool DemasiadasInstrucciones(Sesion& s);

// The statements before the end mark, counted as the list receives them (what
// the user wrote, the copies of the lists and brace blocks, what the calls of
// named blocks insert) and as the passes after will leave them: a statement
// that ends with "_" goes on into the next ones up to an empty one, a
// named-block definition goes with its body, a named-block statement and one
// that begins with "&" may leave nothing, an empty one is dropped. The count is
// thus never more than the final list holds, and an expansion that passes the
// limit is refused as soon as it does, before the rest is built. It holds when
// the end mark stands where it is counted: once, on its own and outside every
// definition, after the start mark, with no other statement before it holding
// a mark and no definition closed before it that was not opened. Once past the
// limit, a pass goes on counting without building up to the end mark to know
// that (Decidida); where it does not hold, the list is built whole and judged
// by the later passes, as is a list whose count is never passed (what lies in a
// definition or after the end mark is not counted). Those passes carry what
// the brace blocks wrote and they only trim set aside (Apartadas), a run of
// statements as one element: a million of them cost what the final list holds,
// and nothing when the text is refused or they go with a definition.
// Statements that the user wrote one by one are only counted: a text that has
// that many of its own is prepared to the end (the imports tell how many
// statements a structure that does not fit makes, from the whole list).
class Apartadas;
class CuentaDeInstrucciones {
public:
    // What the count reads of a statement: its first two characters (a blank
    // for the second of a statement of one), whether it is one character alone,
    // whether it holds a mark, and whether it goes on ("_", taken off) into the
    // next ones, where they are still to be joined. `inerte`: a named-block
    // statement sure to stay as it is (Apartadas::Inerte), which counts as any
    // other; the caller tells it, of a statement that is no piece of a joined one.
    struct Forma {
        char cabeza[2] = {};
        bool vacia = true;
        bool sola = false;
        bool conMarca = false;
        bool continua = false;
        bool inerte = false;
        bool sinNombre = false;   // a start with no name: "CB" alone
        Forma() = default;
        // `marcas`: whether it looks for a mark (FinSinComienzo reads only the head).
        Forma(std::string_view comando, bool unidas, bool marcas = true);
    };

    // `unidas`: the statements come joined already (the named-block passes).
    // `llamadasLlanas`: no statement defines a block (PrevisionDeBloques), and
    // a call counts as a plain statement.
    explicit CuentaDeInstrucciones(bool unidas, bool llamadasLlanas = false)
        : unidas_(unidas), llamadasLlanas_(llamadasLlanas) {}
    // The named-block statements sure to stay as they are, as `apartadas` tells
    // them (BloquesInertes), count as any other statement.
    void Inertes(const Apartadas* apartadas) { inertes_ = apartadas; }
    // A start with no name opens no definition where none is open: it stays a
    // statement, or an end after it is refused (which the count then meets, or
    // which comes after the end mark). Asked only where no other refusal of the
    // named-block pass is sure and no "&" variable can fail: the count's refusal
    // is then the one the later passes would give.
    void ComienzosVaciosLlanos() { vaciosLlanos_ = true; }
    // The next statement of the list; `escrita`: an expansion wrote it. Once
    // decided, the count reads no more of them.
    void Agrega(std::string_view comando, bool escrita);
    void Agrega(const Forma& forma, bool escrita);
    // `veces` statements in a row that read as `forma`, joined already: as many
    // calls of Agrega, where `forma` holds no mark and is neither empty nor a
    // named-block statement nor one that begins with "&" (a run set aside).
    void AgregaIguales(const Forma& forma, bool escrita, size_t veces);
    // A continuation is open on a statement with characters: the statements
    // that it only joins (FinDeUnidas) change nothing but what AgregaUnidas notes.
    bool Une() const { return !unidas_ && continua_ && !actual_.vacia && !Decidida(); }
    // Inside a definition, with no statement at hand: a statement that is no
    // named-block statement, holds no mark and does not go on changes nothing
    // (FinDeLlanas).
    bool EnDefinicion() const { return definiciones_ > 0 && !continua_ && actual_.vacia && !Decidida(); }
    // `cuantas` such statements (as many calls of Agrega), written by an expansion or not.
    void AgregaUnidas(size_t cuantas, bool escrita) {
        if (cuantas == 0 || !Une()) return;
        escrita_ = escrita_ || escrita;
        actual_.sola = false;
        actual_.inerte = false;
        actual_.sinNombre = false;
    }
    // A statement that an expansion wrote passed the limit.
    bool Pasada() const { return pasada_; }
    // Nothing after this point changes whether the count holds.
    bool Decidida() const { return fin_ || insegura_; }
    // Decided where it does not hold: no statement after changes that.
    bool Insegura() const { return insegura_; }
    // Past the limit where the count holds: the text is refused.
    bool Rechaza() const { return pasada_ && fin_ && !insegura_; }
    // What the copies of a statement with lists are to the count, before they
    // are made: they may change whether it holds (they may write a mark, a
    // named-block definition or its end, an end "_", or an empty statement that
    // ends the continuation at hand), so they must be made (`Copias`); or each
    // may be an empty statement (`Ninguna`); or they are at least one statement
    // that reads as the statement does (`Una`).
    enum class Efecto { Copias, Ninguna, Una };
    Efecto EfectoDeListas(std::string_view sentencia) const;
    // The statements counted before the end mark (no more than the limit once it is passed).
    size_t Ciertas() const { return ciertas_; }

private:
    // The statement at hand is whole.
    void Cierra();

    bool unidas_;
    bool llamadasLlanas_;
    const Apartadas* inertes_ = nullptr;
    bool vaciosLlanos_ = false;
    bool continua_ = false;
    bool escrita_ = false;   // a piece of the statement at hand was written by an expansion
    Forma actual_;           // the statement at hand, its pieces joined
    int definiciones_ = 0;   // named-block definitions open
    bool inicio_ = false;    // the start mark has been counted
    bool fin_ = false;       // the end mark has been reached where the count holds
    bool insegura_ = false;
    bool pasada_ = false;
    size_t ciertas_ = 0;
};

// Where the statements of `texto` from `desde` on stop being such that a
// continuation open before them only joins them: with characters, no mark and
// no list. `cuantas` takes how many there are. A continuation over millions
// of statements is so read in one go.
size_t FinDeUnidas(std::string_view texto, size_t desde, size_t& cuantas);

// Where the first statement of `texto` from `desde` on begins that may change
// the count inside a definition: one that holds a "B" (either case), a "_", a
// list or a mark (past the text's end when none does). Those before it are
// passed over in one go, however many.
size_t FinDeLlanas(std::string_view texto, size_t desde);

// Whether the named-block pass will refuse the list, "FIN DE BLOQUE SIN
// COMIENZO", at its first pass: a statement that closes a block comes before
// any that opens one. The statements are given as the lists pass writes them,
// and read as the continuation pass will join them. Once that is sure, what the
// lists pass writes after it need not be built (a brace block that writes an FB
// a million times before its CB).
class FinSinComienzo {
public:
    void Agrega(std::string_view comando);
    bool Seguro() const { return seguro_; }

private:
    bool continua_ = false;
    CuentaDeInstrucciones::Forma actual_;   // the head of the statement at hand
    bool comienzo_ = false;                 // a statement that opens a block has been met
    bool seguro_ = false;
};

// What the named-block pass will make of the list, told from the statements
// of the text before the lists pass writes them out: which refusal it is sure
// to give (an end with no start, a block never closed, more blocks than
// allowed), and whether no statement opens a block, so that every call is a
// plain statement. Told only where the lists cannot change it (no list
// writes a named-block statement, or a continuation's end) and no call of
// the blocks defined before the refusal can insert statements (which might
// pass the statement limit first); else nothing is told.
class PrevisionDeBloques {
public:
    explicit PrevisionDeBloques(std::string_view texto);
    // The message of the refusal, "" when none is sure.
    const std::string& Rechazo() const { return rechazo_; }
    bool SinDefiniciones() const { return sinDefiniciones_; }
    // The names the text defines (upper-cased), where a call of any other is
    // sure to stay a statement as it is (no refusal, no call with arguments):
    // null where that is not sure.
    const std::unordered_set<std::string>* Definidos() const { return inertes_ ? &definidos_ : nullptr; }
    // Whether a start of a block with no name is sure to stay a statement as it
    // is: no end closes one, and every start that none closes has no name.
    bool ComienzosVaciosInertes() const { return vaciosInertes_; }

private:
    // The next statement: where it begins, where its first and last characters
    // that are not blanks stand (`primera` past the text when it is empty), and
    // whether it holds a list.
    void Lee(size_t desde, size_t primera, size_t ultima, bool listas);
    void Cierra();
    void Termina();
    std::string_view Sentencia(size_t desde) const;

    std::string_view texto_;
    bool incierta_ = false;
    bool continua_ = false;
    bool abierta_ = false;                 // a statement with characters is at hand
    bool piezas_ = false;                  // it joins several
    char clase_ = '\0';                    // what named-block statement it is (ClaseDeBloque)
    size_t desde_ = 0;                     // where it begins in the text
    std::vector<size_t> abiertos_;         // the blocks open, where each begins
    bool conComienzo_ = false, conArgumentos_ = false;
    size_t definiciones_ = 0;              // blocks closed, in the order the passes close them
    size_t sinComienzo_ = 0;               // the pass of the first end that closes none
    std::vector<std::string> nombres_;     // of the blocks closed, upper-cased
    std::unordered_set<std::string> llamados_;   // the names called, upper-cased
    std::unordered_set<std::string> definidos_;  // the names defined, upper-cased
    std::string_view sentencia_;   // the statement at hand, trimmed, where it opened
    // The last call and the last start read, whose copies change nothing.
    std::string_view ultimaLlamada_, ultimoComienzo_;
    std::string rechazo_;
    bool sinDefiniciones_ = false, inertes_ = false, vaciosInertes_ = false;
};

// Statements set aside: runs of statements of the text, one after another,
// that no pass after the lists reads or changes but to trim them and to take
// the blanks after their commas, or to drop them when empty (see Cabe). Each
// run stands in the list as one element, which the passes take for an
// ordinary statement, and is written out in the final form as those passes
// would have left its statements. A brace block that writes a million
// statements is so carried as a few elements.
class ListaSentencias;
class Apartadas {
public:
    // Whether the passes after the lists leave `comando` as a statement of its
    // own, which they only trim, or drop it: it is empty, or it does not end
    // with "_", holds no "&" and no mark, and is no named-block statement but
    // one BloquesInertes tells; nor a list (an apostrophe), which the lists
    // pass writes out. (It must not be joined to a continuation open
    // before it either: the caller knows that.)
    bool Cabe(std::string_view comando) const;
    // The named-block statements sure to stay as they are: the calls of a name
    // that no statement of the text defines (PrevisionDeBloques::Definidos;
    // null: no call is sure to), and the starts with no name where `vacios`.
    // They are held past the lists pass: the named-block pass asks them too (Inerte).
    void BloquesInertes(const std::unordered_set<std::string>* definidos, bool vacios) {
        conDefinidos_ = definidos != nullptr;
        if (definidos) definidos_ = *definidos;
        else definidos_.clear();
        comienzosVacios_ = vacios;
        llamada_ = {};
    }
    // The last call read (trimmed) and whether it stays as it is.
    struct Llamada {
        std::string texto;
        bool inerte = false;
    };
    // Whether `recortada` (a statement, trimmed) is a named-block statement
    // that BloquesInertes tells is sure to stay as it is.
    bool Inerte(std::string_view recortada) const;
    // The statements of `texto` from `desde` on that Cabe takes, one after
    // another, set aside after the run of the last element of `lista` or in a
    // new one (with `guarda` false, only passed over); `total` grows by each
    // one's length and a string's. Answers where the first statement that Cabe
    // does not take begins (past the text's end when there is none).
    size_t ApartaSeguidas(std::string_view texto, size_t desde, ListaSentencias& lista, bool guarda, size_t& total);
    // Sets `comando` aside (Cabe takes it), a piece of a text that outlives the
    // passes, as the next element of `lista`: on the newest run, where that is
    // the last element and `comando` follows its last statement in the text.
    // Else it waits, with those set aside before it that it follows, until they
    // are more than a run that Suelta would take back whole: only then does
    // their run open. What waits goes to the list loose (Sueltas) before
    // anything else goes to it.
    void Aparta(std::string_view comando, ListaSentencias& lista);
    // The statements that wait, each trimmed, to `lista`.
    void Sueltas(ListaSentencias& lista);
    // A new run of the statements that lie in `cruda`, part of a run's text
    // (whole statements, `cuantas` of them not empty), read as they are or
    // each as a blank (`blancos`: blanked by the cut of the edition blocks).
    std::string Parte(std::string_view cruda, size_t cuantas, bool blancos);
    // Whether an element of the list stands for a run.
    static bool Es(std::string_view elemento) { return !elemento.empty() && elemento[0] == kElemento; }
    // The statements of a run that the final form keeps (the empty ones it
    // drops), and what they all take as the named-block passes count them
    // (trimmed, each with its string).
    size_t Cuantas(std::string_view elemento) const { return tramos_[Indice(elemento)].cuantas; }
    size_t Memoria(std::string_view elemento) const { return tramos_[Indice(elemento)].memoria; }
    // Each statement of a run as the final form leaves it (trimmed and, with
    // `comas`, without the blanks after its commas), read in place, to `f`;
    // false from `f` ends the walk, which then answers false. A statement that
    // loses blanks is written into `auxiliar`, valid until the next one.
    // `interesa` tells by a statement's first character whether `f` wants it:
    // those it refuses are passed over.
    template <class G, class F>
    bool Recorre(std::string_view elemento, bool comas, std::string& auxiliar, G&& interesa, F&& f) const;
    // The same, every statement, each with the part of the text it takes
    // (`f(comando, cruda)`), for a run that is not blanked.
    template <class F>
    bool RecorreEnTexto(std::string_view elemento, bool comas, std::string& auxiliar, F&& f) const;
    // Appends the statements of a run as the final form leaves them.
    void Escribe(std::string_view elemento, bool comas, std::vector<std::string>& lista) const;
    bool Blancos(std::string_view elemento) const { return tramos_[Indice(elemento)].blancos; }
    void Vacia() {
        tramos_.clear();
        esperan_ = 0;
    }
    // Where `elemento` is the newest run, not blanked, of a few statements
    // (empty ones too): the run is taken back and its statements, trimmed, go
    // to `comandos` (true). A named-block statement a run holds is one sure to
    // stay as it is (Inerte), which the passes leave alone and count as any
    // other statement (CuentaDeInstrucciones::Forma), in a run or not.
    static constexpr size_t kSueltasMaximas = 4;
    bool Suelta(std::string_view elemento, std::vector<std::string>& comandos);

private:
    // Code 4 is reserved: no text that reaches the passes holds it.
    static constexpr char kElemento = '\x04';
    // Hundreds of thousands of them are held at once: 32 bytes each (a run's
    // statements are fewer than the bytes of a text the passes can hold).
    struct Tramo {
        const char* desde;   // the run's statements, ";"-separated
        const char* hasta;
        size_t memoria;
        uint32_t cuantas;
        bool blancos;        // each statement reads as one blank
    };
    static_assert(sizeof(Tramo) <= 32);
    static size_t Indice(std::string_view elemento);
    std::string Elemento();
    // On the newest run, where `ultimo` (the list's last element) stands for it
    // and `comando` follows its last statement in the text (true).
    bool Sigue(const std::string& ultimo, std::string_view comando);
    // `comando`, which follows the newest run's last statement, on that run.
    void Extiende(std::string_view comando);
    // A new run of one statement, and the element that stands for it.
    std::string Abre(std::string_view comando);
    std::array<std::string_view, kSueltasMaximas> espera_;
    size_t esperan_ = 0;
    template <class G, class F>
    static bool RecorreTexto(std::string_view texto, bool comas, std::string& auxiliar, G&& interesa, F&& f);
    // A cut of the edition blocks sets hundreds of thousands of runs apart: they
    // are added without moving those before (nor holding twice their room while
    // they move), and a run's place stays where it is.
    std::deque<Tramo> tramos_;
    const std::unordered_set<std::string>* Definidos() const { return conDefinidos_ ? &definidos_ : nullptr; }
    std::unordered_set<std::string> definidos_;
    bool conDefinidos_ = false;
    bool comienzosVacios_ = false;
    mutable Llamada llamada_;
};

// The list the lists pass writes and the named-block pass reads: each
// statement an index into the texts, where a text that comes again and again
// (the copies of a brace block: "CB A", "FB", "PB A" a million times) is held
// once. Texts past the first kInternadasMaximas distinct ones are held as
// they come, so that a list of distinct statements costs what it did. A run
// of a few statements is no run: its statements take its place
// (SueltaUltima), as a text with fewer statements than the list can index
// holds them (a call that stays a call, set aside between "&" definitions,
// is one text held once, not a run each time).
class ListaSentencias {
public:
    static constexpr size_t kInternadasMaximas = 1u << 16;
    explicit ListaSentencias(Apartadas* apartadas = nullptr) : apartadas_(apartadas) {}
    void push_back(std::string texto);
    // The same, the text made only where it is held anew.
    void push_back(std::string_view texto);
    const std::string& back() const { return textos[orden.back()]; }
    bool empty() const { return orden.empty(); }
    size_t size() const { return orden.size(); }
    size_t capacity() const { return orden.capacity(); }
    void reserve(size_t n) { orden.reserve(n); }
    void clear();
    // The last element, where it is a run of one statement that may be so,
    // becomes that statement.
    void SueltaUltima();

    std::vector<std::string> textos;
    std::vector<uint32_t> orden;

private:
    // The index of the text held once that came after the last one pushed the
    // time before (a brace block's copies come in the same order again and
    // again), where it equals `texto`; else none. It is the index the texts'
    // map gives, found without hashing.
    static constexpr uint32_t kNinguna = UINT32_MAX;
    uint32_t Previsto(std::string_view texto) const;
    // `indice` (kNinguna: a text not held once) was pushed.
    void Recuerda(uint32_t indice);
    // The last element made loose (SueltaUltima), `texto` pushed where it is
    // the text foreseen (true).
    bool AgregaPrevisto(std::string_view texto);
    // A text the list holds from now on, pushed.
    void Guarda(std::string texto);

    Apartadas* apartadas_;
    std::unordered_map<std::string, uint32_t> indices_;
    std::vector<std::string> sueltas_;
    std::vector<uint32_t> despues_;   // for each text held once, the one pushed after it last
    uint32_t ultimo_ = kNinguna;      // the last pushed, where held once
};

// A statement trimmed of its blanks at either end, and without the blanks that
// follow its commas (the processes read "T, X 5" as "T,X 5").
void RecortaEnSitio(std::string& t);
void QuitaBlancosTrasComasEn(std::string& comando);

template <class G, class F>
bool Apartadas::RecorreTexto(std::string_view texto, bool comas, std::string& auxiliar, G&& interesa, F&& f) {
    // A run that holds no comma followed by a blank has none in any of its statements.
    const bool conComas = comas && texto.find(", ") != std::string_view::npos;
    for (size_t desde = 0; desde <= texto.size();) {
        const size_t fin = std::min(texto.find(';', desde), texto.size());
        size_t primera = desde;
        while (primera < fin && texto[primera] == ' ') ++primera;
        // The empty ones are dropped; a statement's first character is its trimmed text's.
        if (primera == fin || !interesa(texto[primera])) {
            desde = fin + 1;
            continue;
        }
        std::string_view comando = RecortaVista(texto.substr(primera, fin - primera));
        if (conComas && comando.find(", ") != std::string_view::npos) {
            auxiliar.assign(comando);
            QuitaBlancosTrasComasEn(auxiliar);
            RecortaEnSitio(auxiliar);
            comando = auxiliar;
        }
        if (!f(comando, texto.substr(desde, fin - desde))) return false;
        desde = fin + 1;
    }
    return true;
}

template <class G, class F>
bool Apartadas::Recorre(std::string_view elemento, bool comas, std::string& auxiliar, G&& interesa, F&& f) const {
    const Tramo& t = tramos_[Indice(elemento)];
    if (t.blancos) {
        if (!interesa(' ')) return true;
        for (size_t i = 0; i < t.cuantas; ++i)
            if (!f(std::string_view(" "))) return false;
        return true;
    }
    return RecorreTexto(std::string_view(t.desde, static_cast<size_t>(t.hasta - t.desde)), comas, auxiliar, interesa,
                        [&](std::string_view comando, std::string_view) { return f(comando); });
}

template <class F>
bool Apartadas::RecorreEnTexto(std::string_view elemento, bool comas, std::string& auxiliar, F&& f) const {
    const Tramo& t = tramos_[Indice(elemento)];
    return RecorreTexto(std::string_view(t.desde, static_cast<size_t>(t.hasta - t.desde)), comas, auxiliar,
                        [](char) { return true; }, f);
}

} // namespace orva::preproceso
