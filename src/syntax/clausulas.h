// Clause texts: options written as ",KEY value" one after another. A writer puts a
// new clause in front, so the first occurrence of a key is the current one.
#pragma once

#include <string>
#include <string_view>

namespace orva {

// The value of the clause `clave` in `texto`: "" when the key is not there, a single
// blank when the clause has no value, else the value trimmed and followed by a blank.
// Keys are compared without regard to case.
void BuscaClausula(std::string_view texto, std::string_view clave, std::string& valor);
inline std::string BuscaClausula(std::string_view texto, std::string_view clave) {
    std::string valor;
    BuscaClausula(texto, clave, valor);
    return valor;
}

// The text with the value of every "pass" clause (the password of a BASE
// statement) written as "****", up to the next comma, line end or " : " (where
// a message puts its reason after the statement): a message that quotes such
// a statement never shows the password.
std::string OcultaClaves(std::string_view texto);

// Whether the character at `posicion` lies in the value of a "pass" clause of its
// statement (statements end at ";" or a line end): a message about that part of
// the text must not quote it.
bool EnValorDeClave(std::string_view texto, size_t posicion);

} // namespace orva
