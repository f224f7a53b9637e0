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

private:
    Sesion& s_;
    size_t limite_;
    size_t escrito_ = 0;
};

// The selection marks: each a statement of its own.
inline constexpr char kMarcaInicio = '\x01';
inline constexpr char kMarcaFin = '\x02';

// The statements that stand before the end mark of the selection: its index is
// a 16-bit integer, and element 0, element 1 and these statements come before it.
inline constexpr size_t kInstruccionesAntesDeLaMarca = 32765;

// The statements before the end mark, counted as the generator lists write them
// out (after the brace blocks): a text whose lists or blocks pass the limit is
// refused as soon as they do, instead of after all the passes. Statements that
// the user wrote one by one are only counted: a text that has that many of its
// own is prepared to the end as ever (the imports count the statements of a
// structure that does not fit from the whole list of that run). The count is
// kept only where it is sure that the end mark will stand after what is counted
// (see Contable) and follows what the later passes make of each statement: the
// continuation joins it to the next ones, a named-block statement and the body
// of a definition are not counted (the definition goes, a call may insert
// nothing), nor a statement that begins with "&" (a definition, emptied later).
class CuentaDeInstrucciones {
public:
    // `sentencias`: the statements that the lists are about to write out, in order.
    // `escritas`: the brace blocks wrote statements out, and every statement
    // counts as written by them.
    CuentaDeInstrucciones(const std::vector<std::string>& sentencias, bool escritas);
    // One more statement written out, by a list (`copia`) or as it stands; false,
    // with MensajeError set, when one written by a list or a block leaves the end
    // mark no room.
    bool Agrega(Sesion& s, std::string_view comando, bool copia);
    // The statements counted before the end mark so far.
    size_t Ciertas() const { return ciertas_; }

private:
    bool segura_ = false;
    bool escritas_ = false;
    bool continua_ = false;
    bool copia_ = false;   // a piece of the statement being joined was written by a list
    std::string cabeza_;   // first two characters of the statement being joined
    int definiciones_ = 0; // named-block definitions open
    size_t ciertas_ = 0;
    bool terminada_ = false;   // the end mark has been written
};

// The statements that brace blocks put before the end mark, counted as each
// block's copies are written: nested blocks multiply a few bytes into hundreds
// of thousands of statements, and past the limit the text is refused before the
// rest is built. Counted only where what a block writes stays as it is written
// (see the constructor): then every statement that begins inside a block's
// copies (not the first, which runs into the text before the block) is one of
// the final list, unless it is a definition. A block's copies take the
// place of its content, whose statements are no longer counted.
class CuentaDeLlaves {
public:
    // `texto`: the text before its blocks are expanded (statements separated by ";").
    explicit CuentaDeLlaves(std::string_view texto);
    // A block `contenido` is about to be written out at `antes` places that lie
    // before the end mark.
    void Bloque(std::string_view contenido, size_t antes);
    // The next piece of the block's copies (a separator, a blank, a copy); false,
    // with MensajeError set, when the statements would pass the limit, before the
    // piece is written.
    bool Escribe(Sesion& s, std::string_view trozo);
    // Where the end mark stands (npos when it is not counted against).
    size_t Marca() const { return segura_ ? marca_ : std::string_view::npos; }
    void MueveMarca(size_t marca) { marca_ = marca; }
    // The statements counted before the end mark.
    size_t Ciertas() const { return ciertas_ > 0 ? static_cast<size_t>(ciertas_) : 0; }

private:
    // The statements of `t` that begin in it after a ";" (the first runs into
    // the text before the block) and count, from the state of the one being read.
    static long long Internas(std::string_view t, bool& abierta, bool& empezada);

    bool segura_ = false;
    size_t marca_ = std::string_view::npos;
    long long ciertas_ = 0;        // of the text as it stands with the copies written so far
    long long base_ = 0;           // the same without the block being written
    size_t antes_ = 0;
    long long copias_ = 0;         // statements inside the copies written so far
    bool abierta_ = false;         // a ";" of the copies has been read
    bool empezada_ = false;        // the statement being read has its first character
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
