// The list parser: the one reader of written lists (columns of a command, codes
// of a condition, values of a recode) and the small helpers it shares with the
// column series of the variable references.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sesion/sesion.h"

namespace orva {

// The most values a list holds.
inline constexpr int MaximoValoresLista = 32000;

// Reads a written list into `resultado`: element 0 the count n, elements 1..n
// the values (4-byte reals held as double). Modes: 1 columns (names,
// temporaries and special variables resolved, ranges step over fields), 2 codes
// tested against a field (code letters read, a/b kept as MarcaRango a b), 3 codes
// or numbers used one by one (code letters read, a/b expanded).
// On an error the message is shown and left in MensajeError, and element 0 is 0;
// on success MensajeError is left as it was.
void LeeLista(Sesion& s, int modo, std::string_view texto, std::vector<double>& resultado);

// LeeLista, also telling in `escritos` (beside `resultado`, element 0 empty)
// the word of the text that gave each value, as the user wrote it, for a
// message that names a refused value: a number as written ("99999999999",
// "1e300" and "1e400" are not what a 4-byte real holds of them; the last reads
// as 0), a name, a mark ("*"; a "-" between two words as the range written with
// blanks, "11 - 29"), the whole range or series for each value it gives
// ("5/12", "1/9/2"). "" when the words cannot be paired with the values (a name
// holding a blank joins words).
void LeeLista(Sesion& s, int modo, std::string_view texto, std::vector<double>& resultado,
              std::vector<std::string>& escritos);

// The values that LeeLista reads, without their count (none after an error).
std::vector<double> ValoresLista(Sesion& s, int modo, const std::string& texto);
// The same with the texts as written beside them, as LeeLista tells them.
std::vector<double> ValoresLista(Sesion& s, int modo, const std::string& texto, std::vector<std::string>& escritos);

// Which variables a list's column may name: data columns; data columns and
// temporaries; those and the special variables (@R, @N, @W, @RND).
enum class VariablesLista { Datos, ConTemporarias, ConEspeciales };

// The variable a value of a column list names, as a whole number (halves to
// even); nullopt when it names none of `cuales`: a word or a mark read as its
// number, a column outside the project, a value no 16-bit number holds (an
// infinity, 99999999999). The one test of the callers that refuse a column,
// so that no value they refuse is ever converted to an integer.
std::optional<int16_t> ColumnaDeLista(const Sesion& s, double valor, VariablesLista cuales);

// How a message names a value of a list: as the user wrote it (`escrito`, from
// LeeLista), else as the caller writes the value (`comoValor`).
inline std::string ValorNombrado(const std::string& escrito, std::string comoValor) {
    return escrito.empty() ? comoValor : escrito;
}
// The same as the number conversion of the messages writes it, with a blank in
// front of a number not written negative (" 99999999999", "-1e300").
std::string ValorNombradoConSigno(const std::string& escrito, double valor);

// Replaces every whole-word occurrence of `nombre` in `texto` (a hit whose
// neighbours are name delimiters, or the ends of the text) by `reemplazo`.
void ReemplazaNombre(std::string& texto, std::string_view nombre, std::string_view reemplazo,
                     std::string_view delimitadores);

// The blank-separated tokens of a text; runs of blanks count as one separator.
std::vector<std::string> Fichas(std::string_view texto);

// Message for a series that would walk a field narrower than one column.
std::string MensajeLongitudInvalida(const Sesion& s, int columna, std::string_view serie);

} // namespace orva
