// Pieces shared by the two dialects of the structure compiler; not for other callers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// A fault or refusal that ends the load with this message.
struct FalloEstructura {
    std::string mensaje;
    // A fault (a number that cannot be read, an index outside its range) rather
    // than a reported error: a message the list parser left in MensajeError is
    // shown in its place, since the fault usually follows from the rejected list.
    bool falla = false;
};

// A statement as the compiler sees it: trimmed text, keyword up to the first
// blank, and the rest after it, trimmed.
struct Sentencia {
    std::string texto;
    std::string clave;
    std::string resto;
};

// Prepares a statement; `tabulaciones` turns every TAB into a blank first.
Sentencia PreparaSentencia(std::string_view texto, bool tabulaciones);

// One load in progress.
struct CompilacionEstructura {
    Sesion& s;
    EstructuraColumnas& e;
    int n;                              // NumColumnas at the time of the load
    std::vector<std::string> sentencias; // the selected statements, in order
    std::string sentencia;              // statement being compiled; "" in the closing steps
    bool prueba = false;                // only to know whether it loads: no question, nothing written
};

// The dialects: statements and closing steps (the general title included).
void CompilaDialectoColumnas(CompilacionEstructura& c);
// Returns false when the user declined the version prompt.
bool CompilaDialectoNombres(CompilacionEstructura& c);

// Reads a list with the list parser. A list the parser rejects reads as empty; its
// message stays in MensajeError (and `fallo`, when given, is set). Otherwise
// MensajeError is left as it was.
std::vector<double> LeeValores(Sesion& s, int modo, const std::string& texto,
                              bool* fallo = nullptr);

// A number read as a 16-bit whole number; a text that is no number, or out of the
// 16-bit range, ends the load with a description of the fault.
int16_t EnteroEstructura(std::string_view texto);
// A value read from `escrito` as a 16-bit whole number; the fault names `escrito`.
int16_t EnteroEstructura(double valor, std::string_view escrito);

// Appends an element to a list text (each element preceded by the character of code 1).
void AgregaElemento(std::string& lista, std::string_view elemento);

// The encoded form of a list of valid codes (ranges as "/", low, high).
std::string CodificaRango(const std::vector<double>& valores);

// Last closing step of both dialects: the general title becomes the study title.
void CierraTituloGeneral(CompilacionEstructura& c);

// The messages of the refusals that keep every reader of a field safe.
std::string MensajeAnchoInvalido(std::string_view texto);
std::string MensajeMadreInvalida(std::string_view texto);

} // namespace orva
