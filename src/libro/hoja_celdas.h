// What the readers of a sheet and the commands that take their data from one
// share: the bound of a sheet held whole, the refusals of a sheet, a cell's
// text trimmed and quoted, the notice of formulas read empty.
#pragma once

#include "libro/fila_leida.h"
#include "libro/libro.h"
#include "platform/texto.h"

#include <string>
#include <string_view>

namespace orva {

// The most cells of a sheet's used range that a sheet held whole (the model of
// AbreLibro) takes: a sheet whose values reach further is refused before
// anything is built from it.
inline constexpr long long kCeldasHoja = 50'000'000;

// Last row and last column that hold a value (0 when none); formatting alone does not count.
struct RangoHoja {
    int filas = 0, columnas = 0;
};
RangoHoja RangoValores(const Hoja& hoja);

// A sheet refused for what it holds: "La hoja "<hoja>" del libro <libro> " and `motivo`.
std::string RehusaHoja(const std::string& hoja, const std::string& libro, const std::string& motivo);
// Whether a reader's message is such a refusal (of a sheet, naming it: too
// large for the program, or damaged where it says), rather than one of the file.
bool HojaRehusada(const std::string& mensaje);
// The same for values known to reach `rango` (the readers check it row by row,
// before they keep the cells of a row past the bound), against `limite` cells,
// of which the sheets read before it (those a reader holds at once) took `previas`.
std::string VerificaRango(const std::string& hoja, const std::string& libro, RangoHoja rango,
                          long long limite = kCeldasHoja, long long previas = 0);

// What a walk met besides the values: formula cells with no stored value (some
// writers save formulas that way), which are read as empty.
struct LecturaHoja {
    int formulasSinValor = 0;
    std::string primeraFormula;  // the first of them ("C7"); "" when none
};


// The characters a blank cell may hold: blanks, TABs and line breaks. A cell of
// nothing else is blank, and a row of such cells a blank row, for every user of
// a sheet, whatever the workbook's kind (a line break is nothing to read).
inline constexpr std::string_view kBlancosCelda = " \t\r\n";
inline bool CeldaEnBlanco(std::string_view celda) {
    return celda.find_first_not_of(kBlancosCelda) == std::string_view::npos;
}
// The same for a cell of a row read from a sheet, `mostrado` the text it shows:
// one that holds a number is never blank, whatever its format shows of it
// (";;;" shows nothing, "#,##0;-#,##0;" no zero).
inline bool CeldaEnBlanco(const CeldaLeida& celda, std::string_view mostrado) {
    return celda.tipo != TipoValor::Numero && CeldaEnBlanco(mostrado);
}

// The first place from `desde` where `texto` holds any of `caracteres` (npos
// when none), found with one fast search for each: a cell may hold 32,767
// characters, and the users of a sheet look at every cell.
size_t BuscaCualquiera(std::string_view texto, std::string_view caracteres, size_t desde = 0);

// A cell quoted in a message: at most a line of it (kLargoCita characters,
// then "..."), and its line breaks as blanks.
inline constexpr size_t kLargoCita = 200;
std::string CitaCelda(std::string_view texto);

// The sentence telling the user that formula cells were read empty ("" when none).
std::string AvisoFormulas(const LecturaHoja& lectura);

} // namespace orva
