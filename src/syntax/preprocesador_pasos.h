// Passes of the preprocessor shared between its source files. Each returns
// false after setting MensajeError.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sesion/sesion.h"
#include "syntax/clausulas.h"

namespace orva::preproceso {

// Where a part of the user's text that a message may quote lies: in `texto`,
// from `desde` on. Messages quote it through the one mask of passwords, which
// reads each clause in the whole statement, so that a list or a block is
// masked as the statement it lies in would be.
// A part of the framed text as the user wrote it: without the selection marks
// and the lines that frame them.
std::string SinMarcas(std::string cita);

struct Lugar {
    std::string_view texto;
    size_t desde = 0;

    // The part from `a` to `b` (counted from `desde`) as a message may quote it.
    std::string Cita(size_t a, size_t b) const { return SinMarcas(OcultaClaves(texto, desde + a, desde + b)); }
    // The same part without its blanks at either end, as a statement is quoted.
    std::string CitaRecortada(size_t a, size_t b) const {
        while (a < b && texto[desde + a] == ' ') ++a;
        while (b > a && texto[desde + b - 1] == ' ') --b;
        return Cita(a, b);
    }
    Lugar Mas(size_t a) const { return {texto, desde + a}; }
};

// Upper bound, in bytes of memory, of what lists, blocks and variables may expand
// to: nested lists and doubling blocks grow exponentially, and past this the run
// could only exhaust memory.
inline constexpr size_t kLimiteExpansion = 64u << 20;
// Upper bound of the copies that one brace block or one statement with lists
// writes out: nested blocks multiply a few bytes into millions of copies, and the
// passes after the expansion take a few tens of milliseconds per megabyte, so a
// block at this bound is still prepared well within a second.
inline constexpr size_t kLimiteCopias = 8u << 20;
bool DentroDelLimite(Sesion& s, size_t bytes, size_t limite = kLimiteExpansion);

// What the expansions of one text may write out in all: the copies of every
// brace block, statement with lists and named block, the elements of every
// series and the values put in place of variables are counted against one
// bound before they are written, so that siblings add up and a short text is
// prepared or refused in a fraction of a second. The bound grows with the text,
// a long text being long work anyway: the TURF syntax of 18 columns (6 MB)
// writes out some ten times its length.
inline constexpr size_t kCopiasPorByte = 16;
class Obra {
public:
    Obra(Sesion& s, size_t largoTexto);
    // What it counted is left in TrabajoPreproceso.
    ~Obra();
    Obra(const Obra&) = delete;
    Obra& operator=(const Obra&) = delete;
    // Counts `veces` times `bytes` more of the text's copies; false, with
    // MensajeError set, past the bound.
    bool Escribe(size_t bytes, size_t veces = 1);
    // Counts, against the same bound, what a look-up reads (the name it finds):
    // a definition is found in a table, never by reading back through the text.
    bool Lee(size_t bytes) { return Escribe(bytes); }
    // What it has counted, and the count set back to it: a pass that writes out
    // again what it has counted already counts it once.
    size_t Hecho() const { return escrito_; }
    void Vuelve(size_t hecho) { escrito_ = hecho; }

private:
    Sesion& s_;
    size_t limite_;
    size_t escrito_ = 0;
};

// The selection marks: each a statement of its own.
inline constexpr char kMarcaInicio = '\x01';
inline constexpr char kMarcaFin = '\x02';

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
// as ever. Statements that the user wrote one by one are only counted: a text
// that has that many of its own is prepared to the end (the imports tell how
// many statements a structure that does not fit makes, from the whole list).
class CuentaDeInstrucciones {
public:
    // What the count reads of a statement: its first two characters (a blank
    // for the second of a statement of one), whether it is one character alone,
    // whether it holds a mark, and whether it goes on ("_", taken off) into the
    // next ones, where they are still to be joined.
    struct Forma {
        char cabeza[2] = {};
        bool vacia = true;
        bool sola = false;
        bool conMarca = false;
        bool continua = false;
        Forma() = default;
        Forma(std::string_view comando, bool unidas);
    };

    // `unidas`: the statements come joined already (the named-block passes).
    explicit CuentaDeInstrucciones(bool unidas) : unidas_(unidas) {}
    // The next statement of the list; `escrita`: an expansion wrote it.
    void Agrega(std::string_view comando, bool escrita) { Agrega(Forma(comando, unidas_), escrita); }
    void Agrega(const Forma& forma, bool escrita);
    // A statement that an expansion wrote passed the limit.
    bool Pasada() const { return pasada_; }
    // Nothing after this point changes whether the count holds.
    bool Decidida() const { return fin_ || insegura_; }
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

// Memory taken by a statement list.
size_t Memoria(const std::vector<std::string>& comandos);

// List constants: every "'&name'" becomes the constant's elements between apostrophes.
bool ResuelveConstantesLista(Sesion& s, Obra& obra, std::string& texto);
// Brace blocks, innermost first. `escritas`: a block wrote more than one copy.
bool ExpandeBloquesLlaves(Sesion& s, Obra& obra, std::string& texto, bool& escritas);
// Generator lists: one statement per element; the result starts with an empty element 0.
// `escritas`: the brace blocks wrote statements out (see CuentaDeInstrucciones).
bool ExpandeListasEnComandos(Sesion& s, Obra& obra, const std::string& texto, bool escritas,
                             std::vector<std::string>& comandos);

// Whether a statement opens, closes or calls a named block: it begins with
// "CB", "FB" or "PB", in either case.
bool EsDeBloque(std::string_view comando);
// Named blocks CB/FB/PB.
bool ExpandeBloquesNombrados(Sesion& s, Obra& obra, std::vector<std::string>& comandos);
// "&" variables, each from the nearest definition before it.
bool SustituyeVariables(Sesion& s, Obra& obra, std::vector<std::string>& comandos);
// Removes the definitions of "&" variables ("&P." parameters kept when asked).
bool VaciaDefiniciones(Sesion& s, std::vector<std::string>& comandos, bool conservaParametrosP);

} // namespace orva::preproceso
