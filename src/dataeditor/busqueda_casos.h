// Finding cases by a condition of the filter syntax: the search of the filter
// dialog (from the current case on, through all cases with a wrap, or a count)
// and the editor's Filtro > Siguiente. Conditions compile as filter condition 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orva {

struct Sesion;

// Resolves the quoted multiples of the condition and compiles it as filter
// condition 1. A condition that does not compile is told (its message) and
// gives false; MensajeError is left empty either way.
bool PreparaBusqueda(Sesion& s, const std::string& condicion);

// Reads case k and evaluates condition 1: 1 it holds, 0 it does not, -1 the
// evaluation left a text in MensajeError.
int EvaluaCasoBusqueda(Sesion& s, int32_t k);

// The editor moves to case k, at the first column the condition names.
void VaACasoEncontrado(Sesion& s, int32_t k);

// What a scan found: the case (0 none), or the evaluation's error.
struct Hallazgo {
    int32_t caso = 0;
    bool error = false;
};

// The first case from `desde` to NumCasos that holds (prepared condition).
Hallazgo BuscaDesde(Sesion& s, int32_t desde);
// Up to NumCasos attempts after `desde`, going on at case 1 past the last (a beep).
Hallazgo BuscaConVuelta(Sesion& s, int32_t desde);
// How many cases hold; nullopt when the evaluation stopped on an error.
std::optional<int32_t> CuentaCasos(Sesion& s);

// The text of a count: "HAY n CUESTIONARIOS EN ESTE FILTRO" or "NO HAY ...".
std::string TextoCuenta(int32_t n);

// Filtro > Siguiente: the next case after the current one that satisfies MeFiltro.
void MnuFiltroSiguiente(Sesion& s);

} // namespace orva
