/*
 * Compares two sets of column arrays and hands each difference, worded as a Spanish sentence, to a
 * callback. The walk checks the array sizes, then the general title in element 0, the list of
 * defined columns, and at last columns 1 upward through two tables of member pointers. A false
 * from the callback unwinds the walk at once, which is how the single-difference function stops
 * after the first sentence.
 */
#include "project/estructura_diferencias.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/numeros.h"
#include "platform/texto.h"

namespace orva {

namespace {

constexpr size_t kLargoMostrado = 200;

// A text of the arrays as a message shows it: list elements between " | ",
// control characters as "?", at most a line of it.
std::string ValorMostrado(std::string texto, bool lista) {
    // The mark also stands before the first element, so it is dropped there and turned into a
    // separator elsewhere: "\x01" "1" "\x01" "2" gives 1 | 2. This must run before TextoVisible,
    // which would take the marks for control characters.
    if (lista && !texto.empty() && texto[0] == '\x01') texto = Reemplaza(texto.substr(1), "\x01", " | ");
    texto = TextoVisible(std::move(texto));
    // The cut touches the message alone; the callers have already compared the full texts.
    if (texto.size() > kLargoMostrado) texto = texto.substr(0, kLargoMostrado) + "...";
    return "\"" + texto + "\"";
}

std::string ColumnaNombrada(size_t c, int desplazamiento) {
    std::string r = "Columna " + TextoEntero(static_cast<long long>(c));
    // With a shift of 3, column 10 reads "Columna 10 (antes 7)", while columns 1 to 3 get no
    // earlier number because it would be below 1. The casts keep the comparison signed, so a
    // negative shift works too.
    if (desplazamiento != 0 && static_cast<long long>(c) > desplazamiento)
        r += " (antes " + TextoEntero(static_cast<long long>(c) - desplazamiento) + ")";
    return r;
}

// `que` names what differs, with its article: "los ..." and "las ..." take the plural.
std::string FraseDiferencia(std::string donde, const char* que, const std::string& queda, const std::string& era) {
    const std::string_view q(que);
    const bool plural = q.starts_with("los ") || q.starts_with("las ");
    // The loaded value comes first and the expected one last, as in: Columna 4: el título sería
    // "B" en lugar de "A".
    return donde + ": " + que + (plural ? " serían " : " sería ") + queda + " en lugar de " + era;
}

struct ArregloTexto {
    const std::vector<std::string> EstructuraColumnas::*arreglo;
    const char* que;
    // Affects how the value is shown; the comparison works on the raw text either way.
    bool lista;
    bool recortado;   // the load trims it (a mention list the shift writes after a blank)
};

struct ArregloNumero {
    const std::vector<int16_t> EstructuraColumnas::*arreglo;
    const char* que;
};

// The row order is the order of the reports. NombreColumna is left out because
// DiferenciasEnColumna gives names a rule of their own.
const ArregloTexto kArreglosTexto[] = {
    {&EstructuraColumnas::TituloColumna, "el título", false, false},
    {&EstructuraColumnas::CodigosColumna, "los códigos", true, false},
    {&EstructuraColumnas::EtiquetasCodigos, "las etiquetas de los códigos", true, false},
    {&EstructuraColumnas::RangoColumna, "la lista de códigos válidos (NUM)", true, false},
    {&EstructuraColumnas::PpdColumna, "el texto PPD", false, false},
    {&EstructuraColumnas::ListaMenciones, "la lista de menciones", false, true},
};

const ArregloNumero kArreglosNumero[] = {
    {&EstructuraColumnas::LongitudColumna, "la longitud"},
    {&EstructuraColumnas::ColumnaMadre, "la columna madre"},
    {&EstructuraColumnas::GrupoMultiple, "la múltiple a la que pertenece"},
    {&EstructuraColumnas::InicioPregunta, "el inicio de pregunta"},
};

std::string ListaDefinidas(const std::vector<int16_t>& v) {
    std::string r;
    // Element 0 is no column and is skipped: {0, 4, 7} gives "4 7".
    for (size_t i = 1; i < v.size(); ++i) r += (i > 1 ? " " : "") + TextoEntero(v[i]);
    return r;
}

// Each difference at column c, in the order the arrays are looked at; false
// when `anota` asked to stop.
bool DiferenciasEnColumna(const EstructuraColumnas& a, const EstructuraColumnas& b, size_t c, bool definida,
                          int desplazamiento, const AnotaDiferencia& anota) {
    // The arrays are indexed unchecked, so both structures need an element c in each array named
    // in the tables. The && calls `anota` just for a real difference.
    for (const ArregloNumero& n : kArreglosNumero)
        if ((a.*n.arreglo)[c] != (b.*n.arreglo)[c] &&
            !anota(FraseDiferencia(ColumnaNombrada(c, desplazamiento), n.que, TextoEntero((b.*n.arreglo)[c]),
                                   TextoEntero((a.*n.arreglo)[c]))))
            return false;
    for (const ArregloTexto& t : kArreglosTexto) {
        // The labels go with their codes: a difference of the codes says it.
        if (t.arreglo == &EstructuraColumnas::EtiquetasCodigos && a.CodigosColumna[c] != b.CodigosColumna[c]) continue;
        const std::string& x = (a.*t.arreglo)[c];
        const std::string& y = (b.*t.arreglo)[c];
        if ((t.recortado ? Recorta(x) != Recorta(y) : x != y) &&
            !anota(FraseDiferencia(ColumnaNombrada(c, desplazamiento), t.que, ValorMostrado(y, t.lista),
                                   ValorMostrado(x, t.lista))))
            return false;
    }
    const std::string& x = a.NombreColumna[c];
    const std::string& y = b.NombreColumna[c];
    // A name that appears where none was expected counts only for a defined column. Undefined, ""
    // against "P5" passes, but "P5" against "" is reported.
    if (x != y && (definida || !x.empty()))
        return anota(FraseDiferencia(ColumnaNombrada(c, desplazamiento), "el nombre", ValorMostrado(y, false),
                                     ValorMostrado(x, false)));
    return true;
}

} // namespace

void DiferenciasEstructura(const EstructuraColumnas& esperada, const EstructuraColumnas& cargada, int desplazamiento,
                           const AnotaDiferencia& anota) {
    const EstructuraColumnas& a = esperada;
    const EstructuraColumnas& b = cargada;
    // Columns can't be paired when the sizes differ, so this ends the comparison whatever `anota`
    // answers. It also guarantees the element 0 read next.
    if (a.TituloColumna.empty() || b.TituloColumna.size() != a.TituloColumna.size()) {
        anota("La estructura no tendría las mismas columnas");
        return;
    }
    if (a.TituloColumna[0] != b.TituloColumna[0] &&
        !anota(FraseDiferencia("Título general", "el texto", ValorMostrado(b.TituloColumna[0], false),
                               ValorMostrado(a.TituloColumna[0], false))))
        return;
    if (a.ColumnasConNombre != b.ColumnasConNombre &&
        !anota(FraseDiferencia("Variables definidas", "la lista de columnas",
                               ValorMostrado(ListaDefinidas(b.ColumnasConNombre), false),
                               ValorMostrado(ListaDefinidas(a.ColumnasConNombre), false))))
        return;
    std::vector<bool> definida(a.TituloColumna.size(), false);
    // The column numbers are used as indexes here, so they must be below the size of
    // TituloColumna.
    for (size_t i = 1; i < a.ColumnasConNombre.size(); ++i) definida[static_cast<size_t>(a.ColumnasConNombre[i])] = true;
    for (size_t c = 1; c < a.TituloColumna.size(); ++c)
        if (!DiferenciasEnColumna(a, b, c, definida[c], desplazamiento, anota)) return;
}

std::string DiferenciaEstructura(const EstructuraColumnas& esperada, const EstructuraColumnas& cargada,
                                 int desplazamiento) {
    std::string primera;
    // Returning false limits this to one call; with no call at all `primera` stays empty, which
    // means equal.
    DiferenciasEstructura(esperada, cargada, desplazamiento, [&primera](std::string d) {
        primera = std::move(d);
        return false;
    });
    return primera;
}

} // namespace orva
