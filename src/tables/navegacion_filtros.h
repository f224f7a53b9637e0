// The filter blocks open around the statements of the tables syntax as the
// navigation list walks them: each block's text kept once, after the clause
// it goes on (ClausulaFiltros), and the mark that stands for a clause in a
// statement on its way to a row. Thousands of nested blocks with an axis
// statement inside each cost what their texts take, not the square of it.
#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// The mark that stands, in a statement on its way to a row, for the clause
// ",F " and the filters' text: a comma and code 5, which no statement holds
// (the preprocessor reserves it). That text holds no comma, so a clause of the
// statement before it ends at the mark as it ends at the clause.
inline constexpr char kMarcaFiltros = '\x05';

// The filters' text of a clause, at most `maximo` characters of it, appended to `destino`.
void AgregaFiltros(const ClausulaFiltros& c, std::string& destino, size_t maximo = std::string::npos);
// The filters' text of a clause from its character `desde`, at most `maximo` characters of it.
void AgregaFiltrosDesde(const ClausulaFiltros& c, size_t desde, std::string& destino,
                        size_t maximo = std::string::npos);
// `texto` with each mark replaced by its clause, in order: ",F " and the filters' text;
// in its room and `holgura` more (what is to go into it: a rotation clause, a type letter).
std::string SinMarcasDeFiltros(std::string_view texto, const std::vector<ClausulaFiltros>& clausulas,
                               size_t holgura = 0);

// The command of a row, its marks standing for `filtros`: written out where
// their clauses are short, else kept apart (FilaNavegacion::Filtros).
inline constexpr size_t kFiltrosEnFila = 512;
void PonComandoEnFila(FilaNavegacion& fila, std::string comando, const std::vector<ClausulaFiltros>& filtros);

// Whether the label of a statement whose part before the clauses is `propio`
// may read "(T)" marks in the text after that part.
// `nombresDeColumnas`: a multiple's name in it stands for a list of columns
// (NombresEnFiltros::Posible), which brings no mark; else it may bring either.
bool LeeMarcasDeTitulo(std::string_view propio, bool nombresDeColumnas = false);

// What a clause's text holds (TramoFiltros::marcas).
inline constexpr uint8_t kFiltrosConAdmiracion = 1, kFiltrosConMarcaT = 2, kFiltrosConComillas = 4,
                         kFiltrosConArroba = 8, kFiltrosConComa = 16;
bool HayMarcas(const std::vector<ClausulaFiltros>& filtros, uint8_t marcas);

// Whether the label of a statement that carries `filtros` by its marks is made
// of the filters' text: a clause holds a "!" (the label begins inside it), or a
// "(T)" where the statement's label reads those marks, or a mark comes after
// the statement's "!". Such a statement is written out before its label is made.
bool EtiquetaLeeFiltros(std::string_view texto, const std::vector<ClausulaFiltros>& filtros);

// Where the label of a statement begins in the filters' text of its first
// mark (past the "!" and the blanks after it), when the label may be kept as
// that text shared (FilaNavegacion::EtiquetaFiltros) and what follows the mark:
// the first "!" of the statement lies in that text, the clause is long, no
// other mark follows, and no "@" asks for a macro. npos: the statement is
// written out before its label is made.
size_t InicioEtiquetaEnFiltros(std::string_view texto, const std::vector<ClausulaFiltros>& filtros);
// The clause cut before its first "!".
ClausulaFiltros FiltrosHastaAdmiracion(const ClausulaFiltros& c);
// The filters' text of a clause from its last ")" on, into `final`: false
// where it has none, or it lies further back than a row's own clause reaches.
bool FinalTrasParentesis(const ClausulaFiltros& c, std::string& final);

// A clause as a key of what is worked out once for it: its innermost block
// and its length.
struct ClaveFiltros {
    const TramoFiltros* tramo;
    size_t largo;
    explicit ClaveFiltros(const ClausulaFiltros& c) : tramo(c.tramo.get()), largo(c.largo) {}
    bool operator==(const ClaveFiltros&) const = default;
    struct Dispersion {
        size_t operator()(const ClaveFiltros& k) const {
            return std::hash<const void*>()(k.tramo) ^ (k.largo * 0x9E3779B97F4A7C15ull);
        }
    };
};

// The clause `antes` with one more block, whose text is `texto` (a blank and its filter).
ClausulaFiltros MasFiltros(const ClausulaFiltros& antes, std::string texto);

// The quoted names of the filters' texts (a multiple's name after a double
// quote, which the statements read as its mention list) resolved once for each
// block and shared by the statements inside it: each statement written out
// with the whole clause and resolved so cost more than the square of the nest.
class NombresEnFiltros {
public:
    explicit NombresEnFiltros(const Sesion& s);
    // Whether the names of a block resolve in its own text as in the statement
    // written out: a name ends at a blank, a comma or a "!" at the latest
    // (which is what follows a block's text there), and the mention lists are
    // lists of columns (one with a double quote is read again where it is put).
    bool Posible() const { return posible_; }
    // The clause with the names of its blocks resolved as ResuelveNombres
    // resolves them in the statement written out, outermost first; false,
    // with MensajeError set, at the first that is no multiple's.
    bool Resuelve(Sesion& s, const ClausulaFiltros& c, ClausulaFiltros& resuelta);

private:
    struct Hecha {
        std::shared_ptr<const TramoFiltros> original;   // kept, so that its key stays its own
        ClausulaFiltros resuelta;
    };
    std::unordered_map<ClaveFiltros, Hecha, ClaveFiltros::Dispersion> hechas_;
    bool posible_ = false;
};

// The texts the "(T)" marks of deep filter clauses give to the labels of the
// statements inside them (GeneraEtiqueta), read once for each block's text
// and shared: each row inside thousands of nested blocks held them written out.
class TitulosDeFiltros {
public:
    // For a clause: its text up to the end of its first "(T)" (none: no mark,
    // or too far in to be read so), and " - " with the text each later mark
    // gives, as a text the rows share (EtiquetaFiltros). False where those
    // texts cannot be kept so: the label is then made of the statement written out.
    // `pieza`: the text after the last mark (from its last ")", if any), which
    // a mark after the clause reads.
    bool Marcas(const ClausulaFiltros& c, std::shared_ptr<const std::string>& primera, ClausulaFiltros& siguientes,
                std::string_view& pieza);

private:
    // What the clause's text gives up to where it was read.
    struct Lectura {
        bool valida = true;
        char ultimo = ' ';
        std::string antes;                              // while no mark is found
        std::shared_ptr<const std::string> primera;     // once found: the text up to its end
        std::string pieza;                              // since the last mark, or the last ")" after it
        ClausulaFiltros siguientes;
    };
    static void Lee(Lectura& l, std::string_view parte);
    const Lectura& De(const ClausulaFiltros& c);
    std::unordered_map<ClaveFiltros, Lectura, ClaveFiltros::Dispersion> leidas_;
    Lectura inicial_;
};

// The label GeneraEtiqueta makes of a statement `e` (its own part, then one
// mark standing for the clause `c`, then what follows it and the rotation
// clause `rotacion` waiting for the row) whose label is made of the "(T)"
// marks of a deep filters' text: `cabeza`, the text of `compartida`, then
// `cola`. False where it cannot be kept so (no mark there after its first, a
// short clause, a "!", a double quote or an "@", a title clause): the
// statement is then written out before its label is made.
bool EtiquetaDeTitulosEnFiltros(TitulosDeFiltros& titulos, std::string_view e, std::string_view rotacion,
                                const ClausulaFiltros& c, std::string& cabeza, ClausulaFiltros& compartida,
                                std::string& cola);

class FiltrosAbiertos {
public:
    bool Vacio() const { return llano_ ? plano_.empty() : clausula_.largo == 0 && cortes_.empty(); }
    const ClausulaFiltros& Clausula() {
        Forma();
        return clausula_;
    }
    // The clause without the blanks its filters' text ends with: what a
    // statement that it ends keeps of it, once the statement is trimmed.
    ClausulaFiltros ClausulaRecortada();
    // From here on no statement takes the clause (the selection is over): the
    // blocks are kept as one text, as long as the filters' text, where each
    // block was a node of its own (hundreds of thousands of them after the
    // selection took tens of MB). Clausula and Marcable are not asked any more.
    void Aplana();
    // A block opens: its text (a blank and its filter) goes on the text.
    void Abre(std::string texto);
    // The innermost block closes: the text is cut after the last ")" before
    // its last "(" (to nothing when there is none).
    void Cierra();
    // Whether a statement may carry the clause by its mark: some block is open.
    bool Marcable() const { return clausula_.tramo != nullptr || !cortes_.empty(); }

private:
    ClausulaFiltros clausula_;
    // The blocks opened since the clause was last asked for, their texts one
    // after another, each ending at its cut: they become blocks of the clause
    // only where a statement takes it or a block closes (a nest of thousands
    // with no axis inside never makes them).
    std::string pendientes_;
    std::vector<size_t> cortes_;
    bool llano_ = false;
    std::string plano_;
    void Forma();
};

} // namespace orva
