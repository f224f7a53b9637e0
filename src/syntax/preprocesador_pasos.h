// Passes of the preprocessor shared between its source files. Each returns
// false after setting MensajeError.
#pragma once

#include <string>
#include <vector>

#include "sesion/sesion.h"

namespace orva::preproceso {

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
    // Counts `veces` times `bytes` more of the text's copies; false, with
    // MensajeError set, past the bound.
    bool Escribe(size_t bytes, size_t veces = 1);

private:
    Sesion& s_;
    size_t limite_;
    size_t escrito_ = 0;
};
// Memory taken by a statement list.
size_t Memoria(const std::vector<std::string>& comandos);

// List constants: every "'&name'" becomes the constant's elements between apostrophes.
bool ResuelveConstantesLista(Sesion& s, std::string& texto);
// Brace blocks, innermost first.
bool ExpandeBloquesLlaves(Sesion& s, Obra& obra, std::string& texto);
// Generator lists: one statement per element; the result starts with an empty element 0.
bool ExpandeListasEnComandos(Sesion& s, Obra& obra, const std::string& texto, std::vector<std::string>& comandos);

// Named blocks CB/FB/PB.
bool ExpandeBloquesNombrados(Sesion& s, Obra& obra, std::vector<std::string>& comandos);
// "&" variables, each from the nearest definition before it.
bool SustituyeVariables(Sesion& s, Obra& obra, std::vector<std::string>& comandos);
// Removes the definitions of "&" variables ("&P." parameters kept when asked).
bool VaciaDefiniciones(Sesion& s, std::vector<std::string>& comandos, bool conservaParametrosP);

} // namespace orva::preproceso
