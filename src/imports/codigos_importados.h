// The one rule by which the new projects built from a sheet or from an SPSS file
// write a value into a data field and a label onto a code of the structure
// text, so that every value keeps its number and no label ends on a table row
// that counts other values.
//
// A code is a whole number from 1 to 9999. A number is written as its text,
// right-aligned (zero as " 0", which reads 0). Only a variable whose zero
// carries a label writes its zero as a field of zeros, which reads 10 to the
// power of the width (100 in two columns): the code line gets the same zeros,
// so the labelled zero stays one category, apart from 10, in tables, exports
// and cleaning alike. A label that no code can hold (a negative value, one
// above 9999, one with decimals, a text that is no code, one on a whole
// number that other values with decimals would round to) is left out and the
// user is told, naming the variable and the value.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archivos.h"
#include "platform/texto_cercano.h"

namespace orva {

struct Sesion;

// The text of a number for a field: its shortest decimal form that reads back
// as the same number, never with an exponent (3 gives "3", 2.5 "2.5", -1 "-1",
// 123456789.12345679 keeps its 17 digits); "" for a value that is no number.
std::string TextoNumeroImportado(double valor);

// The text of a number read from a sheet (`texto`, which reads as `valor`) for
// a field: as written when a field reads it back as that number (an optional
// "-", digits, an optional point and digits), else its shortest decimal form
// (an exponent form, a leading "+" or a point, any way of writing zero).
std::string NumeroHoja(std::string_view texto, double valor);

// The columns a value of a sheet needs: its length, and two for the number 0
// (" 0": a "0" alone is code 10).
int AnchoValorHoja(std::string_view valor);

// What the values of a numeric variable say about the codes its labels may take.
struct ValoresVariable {
    bool decimales = false;        // some value is not a whole number
    std::set<double> redondeos;    // the codes that those values round to (half to even)
    void Agrega(double valor);
};

// Whether a label on `valor` (trimmed text) is refused before the width is
// known: "" when it may still sit on a code, otherwise why not.
std::string MotivoValorEtiqueta(std::string_view valor, const ValoresVariable& valores);

// The code of a label on `valor` in a field of `ancho` columns: "" when no code
// can hold it (`motivo` says why), otherwise the code as the field holds it.
std::string CodigoEtiqueta(Sesion& s, std::string_view valor, int ancho, std::string& motivo);

// Whether `valor` reads as the number zero (a label on it makes a zero field of zeros).
bool EsCero(std::string_view valor);

// The text of a value (trimmed) for a field of `ancho` columns: a zero as
// `ancho` zeros when `ceros` (its zero carries a label) and the field has two
// or more columns; anything else as it is.
std::string TextoCampo(std::string_view valor, int ancho, bool ceros);

// A variable whose labelled zero is the field of zeros (the code 10 to the
// power of its width, apart from 10): the default clauses that give the tables
// the source's zero, its categories listed in the source's order (OE) and, for
// a single variable, that code counted as 0 in the statistics (E; a multiple
// variable cannot take E). The exports read that E and write the zero back as 0.
std::string PpdCeros(int ancho, bool multiple);
// The default clauses of an imported variable: those of its labelled zero
// (`ceros`, as PpdCeros) and the codes of its field that the source declares
// missing (`perdidos`), left out of the statistics ("-" in E) as the source
// leaves them out; a multiple variable takes no E. "" when it needs none.
std::string PpdImportada(int ancho, bool multiple, bool ceros, const std::vector<std::string>& perdidos);
// The code of the field that holds a missing value of the source (a zero whose
// field is of zeros reads 10 to the power of the width).
std::string CodigoPerdido(double valor, int ancho, bool ceros);
// Whether a PPD text already holds a clause that decides the numbers of the
// axis (E, N, W, NIV, VOL, ET): PpdCeros adds no E to it.
bool PpdConValores(const std::string& ppd);
// The notice line that names such a variable.
std::string AvisoCeros(const std::string& variable, int ancho, bool conValor);

// One line of the notice: "Variable p1: se omitió la etiqueta del valor -1 (No sabe): <motivo>".
std::string AvisoEtiqueta(const std::string& variable, const std::string& valor, const std::string& etiqueta,
                          const std::string& motivo);

// The names of an import's variables, in order, made so that the structure and
// the syntax read each back as itself and as no other, and every export takes
// it as it is: a character that the structure, the label macros or the syntax
// would read (a blank, ";", "@", the "-" of a mention, the "/" of a series:
// `delimitadores`, the name delimiters of the session) becomes "_", a final "_"
// goes (it would join the next line), a name that does not begin with a letter
// ("12", a column to the syntax; "#1", which the SPSS exports would name by
// its column) gets a "v" in front; then the SPSS exports' own rule (NombreSpss:
// no final point, no reserved word, no ß that SPSS's short name would lose, 64
// bytes at most), and a name equal to an earlier one as SPSS compares them (case aside)
// gets the first free "_2", "_3" ..., cut to fit. The names that need no change
// keep theirs first; each change is told in `avisos`. Never a refusal: every
// import that names variables names them here. `ocupados`: the names the
// project already holds (an import into it), which none of the new names repeats.
void NombresPropios(const std::string& delimitadores, std::vector<std::string>& nombres,
                    std::vector<std::string>& avisos, const std::vector<std::string>& ocupados = {});

// Shows the labels left out and the other changes of an import, one message
// with at most 40 of their lines; nothing when there are none.
void MuestraAvisosImportacion(Sesion& s, const std::vector<std::string>& avisos);
// The notice of a character of the source that Windows-1252 lacks ("U+0141 por L").
std::string AvisoLetraCercana(const std::string& cambio);
// The notices of the characters a reading took as their closest letters: a
// line for each of the first few dozen, then one that counts the rest (a
// sheet of Chinese answers holds thousands).
void AvisaLetrasCercanas(const LetrasCambiadas& letras, std::vector<std::string>& avisos);

// A path as Windows-1252 text for a title, a character Windows-1252 lacks as
// its closest letter; `avisos` gets the notice of each such character.
std::string TextoRutaCercano(const fs::path& ruta, std::vector<std::string>& avisos);

} // namespace orva
