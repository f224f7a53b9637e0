// Passes of the preprocessor shared between its source files. Each returns
// false after setting MensajeError.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"
#include "syntax/preprocesador_cuenta.h"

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
    std::string Cita(size_t a, size_t b) const {
        return CitaDeInstruccion(SinMarcas(OcultaClaves(texto, desde + a, desde + b)));
    }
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

// Splits a text at its apostrophes and writes out one copy per element of the
// generator lists it holds; the k-th copy takes the k-th element of every list.
// The copies are written `veces` times over (a block that stands in several
// places): that is what counts in `obra`. `lugar`: where the text lies, for the
// messages, which quote it whole (a block) or trimmed (a statement, `recortado`).
// `prepara` learns how many copies there will be and what their texts take, before
// the first; each copy is then handed to `escribe` as it is made (false from it
// ends the run).
bool CopiasConListas(Sesion& s, Obra& obra, size_t veces, std::string_view texto, const Lugar& lugar, bool recortado,
                     const std::function<void(size_t, size_t)>& prepara,
                     const std::function<bool(std::string&)>& escribe);
// List constants: every "'&name'" becomes the constant's elements between apostrophes.
bool ResuelveConstantesLista(Sesion& s, Obra& obra, std::string& texto);
// Brace blocks, innermost first. `escritas`: a block wrote more than one copy.
bool ExpandeBloquesLlaves(Sesion& s, Obra& obra, std::string& texto, bool& escritas);
// Generator lists: one statement per element, the statements then joined as
// the continuation pass joins them (the list holds no element 0).
// `escritas`: the brace blocks wrote statements out (see CuentaDeInstrucciones);
// when the text holds more than the list can index, what it can is carried in
// `apartadas`, `texto` outliving the passes. `rechazo`: the message the
// named-block pass will surely refuse the list with (PrevisionDeBloques,
// FinSinComienzo), "" when none; the list is then not built past where it
// was sure.
bool ExpandeListasEnComandos(Sesion& s, Obra& obra, const std::string& texto, bool escritas,
                             Apartadas& apartadas, ListaSentencias& comandos, std::string& rechazo);

// Whether a statement opens, closes or calls a named block: it begins with
// "CB", "FB" or "PB", in either case. Asked of every statement a brace block
// writes: its first letter settles most (only "c", "f" and "p" upper-case into
// "C", "F" and "P").
inline bool EsDeBloque(std::string_view comando) {
    if (comando.size() < 2) return false;
    const char primera = comando[0];
    return (primera == 'C' || primera == 'F' || primera == 'P' || primera == 'c' || primera == 'f' || primera == 'p') &&
           MayusculaCp1252(comando[1]) == 'B';
}
// A named-block statement ("CB", "FB", "PB": its upper-cased first letter) or 0.
inline char ClaseDeBloque(std::string_view t) { return EsDeBloque(t) ? MayusculaCp1252(t[0]) : '\0'; }
// What a list or a block writes comes from the text itself (a series writes
// digits, a point and a minus): a statement that they make can be a named-block
// statement only when that text holds a "B".
inline bool PuedeSerDeBloque(std::string_view t) {
    // One search for each letter: a search for either reads the text a character at a time.
    return t.find('B') != std::string_view::npos || t.find('b') != std::string_view::npos;
}
// The name a call calls: after its two letters, up to a "(" (its arguments).
inline std::string_view NombreLlamado(std::string_view t) {
    return RecortaVista(t.substr(2, t.find('(') == std::string_view::npos ? std::string_view::npos : t.find('(') - 2));
}
// The name a definition defines: all after its two letters.
inline std::string_view NombreDefinido(std::string_view t) { return RecortaVista(t.substr(2)); }
// What the copies of a statement with lists (`t`, trimmed) are to the count,
// with a continuation open or not (CuentaDeInstrucciones::EfectoDeListas).
CuentaDeInstrucciones::Efecto EfectoDeListasEn(std::string_view t, bool continua);
// The characters Apartable and FinDeUnidas look at: 1 a blank, 2 the end of a
// statement, 3 one that a statement set aside never holds (a list, a variable, a mark).
inline constexpr std::array<unsigned char, 256> kCaracteresApartables = [] {
    std::array<unsigned char, 256> r{};
    r[static_cast<unsigned char>(' ')] = 1;
    r[static_cast<unsigned char>(';')] = 2;
    for (char c : {'\'', '&', kMarcaInicio, kMarcaFin}) r[static_cast<unsigned char>(c)] = 3;
    return r;
}();
// The refusals of the named-block pass: an end that no start goes with, more
// blocks than it takes.
inline constexpr const char* kFinSinComienzo = "FIN DE BLOQUE SIN COMIENZO";
inline constexpr const char* kDemasiadosBloques = "DEMASIADOS BLOQUES";
bool FinDeBloqueSinComienzo(Sesion& s);
// The refusal of a block that is never closed, its "CB" statement `comienzo`.
std::string MensajeBloqueNoCerrado(const std::string& comienzo);
// "&" variables, each from the nearest definition before it: the statements
// of the list resolved one after another, in its order.
class Sustitucion;
class VariablesEnOrden {
public:
    VariablesEnOrden(Sesion& s, Obra& obra);
    ~VariablesEnOrden();
    VariablesEnOrden(const VariablesEnOrden&) = delete;
    VariablesEnOrden& operator=(const VariablesEnOrden&) = delete;
    // The statements begin: the status panels say so.
    void Empieza();
    // The next statement; false, with MensajeError set, where it cannot be resolved.
    bool Resuelve(std::string& comando);

private:
    Sesion& s_;
    std::unique_ptr<Sustitucion> sustitucion_;
};
// Named blocks CB/FB/PB: the lists pass's list, given away, into `comandos`,
// whose "&" variables `variables` resolves as each is written, once the
// blocks are resolved (a reference that fails is found before the statements
// after it are written).
bool ExpandeBloquesNombrados(Sesion& s, Obra& obra, const Apartadas& apartadas, ListaSentencias&& lista,
                             VariablesEnOrden& variables, std::vector<std::string>& comandos);
// Removes the definitions of "&" variables ("&P." parameters kept when asked).
bool VaciaDefiniciones(Sesion& s, std::vector<std::string>& comandos, bool conservaParametrosP);

} // namespace orva::preproceso
