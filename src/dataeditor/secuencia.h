// The entry sequence of the data editor: the order in which it shows and enters
// the record columns, with separators and group starts, built from the sequencer
// syntax, in structure order or in natural column order; the sequencer's
// keyboard settings and its keypad remapping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Sesion;

// Sequence types.
enum : int16_t {
    SecuenciaUltima = 0,        // the type of the last request
    SecuenciaSecuenciador = 1,  // the Secuenciador syntax (with Inicio)
    SecuenciaEstructura = 2,    // the named variables in structure order
    SecuenciaNatural = 3,       // every field in column order
};

// Builds the sequence of type `tipo` (0 resolves to the last requested type and
// is written back). MensajeError is "" on success, else the reason; a failed
// build leaves the sequence incomplete and the check mark where it was.
void GeneraSecuencia(Sesion& s, int16_t& tipo);

// Reads the sequencer syntax (type 1): the entries and group starts, and the
// five settings TAB, PARAR, ATRAS, ENTRAR and REDNUM. Result in MensajeError.
void LeeSecuenciador(Sesion& s);

// The REDNUM pairs of `texto` as a table: element 0 holds 0, elements 2i-1 and
// 2i the key codes of origin and destination of pair i. Sets MensajeError on a
// refusal (it never empties it); the table is then not to be used.
void LeeRedefinicionTeclas(Sesion& s, const std::string& texto, std::vector<int16_t>& tabla);

// The index of the first and of the last column entry; 0 when there is none.
int32_t PrimeraColumnaSecuencia(const Sesion& s);
int32_t UltimaColumnaSecuencia(const Sesion& s);

// Sintaxis > Ejecutar in mode Secuenciador: builds the sequencer's sequence and
// opens the editor; on failure shows the message and builds natural order.
void EjecutaSecuenciador(Sesion& s);

// The editor's Secuencia menu: type 1 or 2 shows a failure and falls back to
// natural order; type 3 is not looked at. The editor is drawn again.
void MnuSecuencia(Sesion& s, int16_t tipo);

// Sets the session hook through which opening a project builds the sequence.
void InstalaGanchosDatos(Sesion& s);

// Sets the session's cleaning hooks that the data editor's keys call, and the
// hooks through which the cleaning shows the case it stops at and asks the
// editor's unsaved-changes guard.
void InstalaLimpieza(Sesion& s);

} // namespace orva
