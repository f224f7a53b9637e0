// Clause texts: options written as ",KEY value" one after another. A writer puts a
// new clause in front, so the first occurrence of a key is the current one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// BuscaClausula of several keys in one walk over `texto`: `valores[i]` is what
// BuscaClausula gives of `claves[i]`. A long text (the general options of a
// syntax whose blocks write option statements by the thousand) is read once.
void BuscaClausulas(std::string_view texto, const std::vector<std::string_view>& claves,
                    std::vector<std::string>& valores);

// The part of `texto` from `desde` to `hasta` as a message may quote it: nothing
// of it ("****") when it begins in the value of a "pass" clause (the password of
// a BASE statement), else with every such value in it written "****". A value
// runs to the next comma or end of statement (";" or a line end); "pass" may be
// followed by blanks or tabs. The clauses are read in the whole text, so a part
// is masked as the statement it lies in would be: every message of the
// preprocessor quotes the user's text through here, before it adds its reason.
std::string OcultaClaves(std::string_view texto, size_t desde = 0, size_t hasta = std::string_view::npos);

// Whether the character at `posicion` lies in the value of a "pass" clause of its
// statement, as OcultaClaves reads them.
bool EnValorDeClave(std::string_view texto, size_t posicion);

} // namespace orva
