// The steps of the navigation list's build, shared between its files: the
// statements on their way to a row, and the walk over the whole text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/texto.h"
#include "sesion/sesion.h"

namespace orva::navegacion {

// A selected statement on its way to a row, or a run of them that no step after
// the walk reads: they give no row, and only their number counts (for the
// progress). A box whose blocks write a million statements where the selection
// runs to the end so holds no string for each.
// The clauses of the filter blocks around its axis statements stand in its
// text as marks (kMarcaFiltros), each for the clause of `filtros` of its turn.
struct Entrada {
    std::string texto;
    size_t llanas = 0;   // when not 0, the run's length (and no text)
    std::vector<ClausulaFiltros> filtros;
    // The clause of a rotation or floating block, where it goes before a "!"
    // of the filters' text of the first mark: it goes in where the row is made
    // (PonRotacion), so that the filters' text is not written out for it.
    std::string rotacion{};
};
using Entradas = std::vector<Entrada>;

// Appends a statement (with the clauses its marks stand for), or one more of a run.
inline void AgregaSeleccionada(Entradas& entradas, std::string texto, std::vector<ClausulaFiltros> filtros = {},
                               std::string rotacion = {}) {
    entradas.push_back({std::move(texto), 0, std::move(filtros), std::move(rotacion)});
}
inline void AgregaLlanas(Entradas& entradas, size_t cuantas) {
    if (entradas.empty() || entradas.back().llanas == 0) entradas.push_back({std::string(), 0, {}});
    entradas.back().llanas += cuantas;
}

// Whether `texto` begins with `prefijo` (upper case) in either case; only the
// prefix is compared, every statement of the text being tried with many of them.
inline bool EmpiezaSinMayusculas(std::string_view texto, std::string_view prefijo) {
    return texto.size() >= prefijo.size() && IgualesSinMayusculas(texto.substr(0, prefijo.size()), prefijo);
}

// EmpiezaSinMayusculas(texto + blanks, prefijo), the blanks as many as the
// prefix needs, read in place; the prefix is in upper case already.
inline bool EmpiezaRellena(std::string_view texto, std::string_view prefijo) {
    for (size_t i = 0; i < prefijo.size(); ++i)
        if (MayusculaCp1252(i < texto.size() ? texto[i] : ' ') != prefijo[i]) return false;
    return true;
}

// Shows a failure of the build and leaves it in MensajeError.
void FallaNavegacion(Sesion& s, const std::string& mensaje);
// Puts `clausula` just before the first "!" of the statement, or at its end.
void InsertaClausula(std::string& st, const std::string& clausula);
// The statement written out, with the rotation clause it waits for in its place.
void EscribeEntrada(Entrada& e);

// Steps 1 to 8 over the prepared statements, which go once their selected
// ones are out: false when a failure was shown.
bool LeeElTexto(Sesion& s, Entradas& seleccionadas);

} // namespace orva::navegacion
