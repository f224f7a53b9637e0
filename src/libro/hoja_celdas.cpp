/*
 * Measures how far a sheet's values reach, words the refusals and notices shown to the user, and
 * searches and quotes cell text. RangoValores gives the range that VerificaRango weighs against a
 * limit; its refusal is built by RehusaHoja, whose opening words HojaRehusada later recognises.
 */
#include "libro/hoja_celdas.h"

#include "platform/numeros.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstring>

namespace orva {

namespace {

// A stored value: a formula without one is no value.
bool ConValor(TipoValor t) { return t == TipoValor::Numero || t == TipoValor::Texto; }

} // namespace

RangoHoja RangoValores(const Hoja& hoja) {
    RangoHoja r;
    const int filas = hoja.UltimaFila();
    for (int f = 1; f <= filas; ++f)
        for (int c = hoja.SiguienteColumna(f, 0); c > 0; c = hoja.SiguienteColumna(f, c))
            if (ConValor(hoja.TipoCelda(f, c))) {
                // Rows come in rising order, so the last one written stands, while columns need
                // the maximum: values in C2 and A5 give 5 rows by 3 columns.
                r.filas = f;
                r.columnas = std::max(r.columnas, c);
            }
    return r;
}

std::string VerificaRango(const std::string& hoja, const std::string& libro, RangoHoja r, long long limite,
                          long long previas) {
    // Widened before multiplying: 1,048,576 rows by 16,384 columns is past what a 32-bit int
    // holds.
    const long long celdas = static_cast<long long>(r.filas) * r.columnas;
    if (celdas <= limite - previas) return "";
    const std::string rango = "tiene valores hasta la celda " + NombreCelda(r.filas, r.columnas) + " (" +
                              TextoEntero(r.filas) + " filas por " + TextoEntero(r.columnas) + " columnas)";
    // A sheet that fits alone can still be refused: 25 million cells after 30 million, against a
    // limit of 50 million, gets the wording that mentions the earlier sheets.
    const std::string conOtras =
        celdas <= limite ? ", que con las " + TextoEntero(previas) + " celdas de las hojas anteriores del libro son" : ": es";
    return RehusaHoja(hoja, libro,
                      rango + conOtras + " más de lo que el programa puede leer (" + TextoEntero(limite) +
                          " celdas). Borre en la planilla las celdas que sobran y vuelva a intentarlo.");
}

std::string RehusaHoja(const std::string& hoja, const std::string& libro, const std::string& motivo) {
    return "La hoja \"" + hoja + "\" del libro " + libro + " " + motivo;
}

// Tied to the opening words in RehusaHoja: change both together, or refusals will no longer be
// recognised.
bool HojaRehusada(const std::string& mensaje) { return mensaje.starts_with("La hoja \""); }

size_t BuscaCualquiera(std::string_view texto, std::string_view caracteres, size_t desde) {
    size_t fin = texto.size();
    // Each hit shortens the stretch left for the next character, so the earliest place wins: in
    // "a\nb;c", ';' sets the end to 3, then the line break sets it to 1.
    for (char c : caracteres) {
        if (desde >= fin) break;
        if (const void* p = std::memchr(texto.data() + desde, c, fin - desde))
            fin = static_cast<size_t>(static_cast<const char*>(p) - texto.data());
    }
    return fin == texto.size() ? std::string_view::npos : fin;
}

std::string CitaCelda(std::string_view texto) {
    // Cut before the breaks are replaced, so the pass covers just the quoted part.
    std::string t = InicioDeTexto(texto, kLargoCita);
    for (char& c : t)
        if (c == '\r' || c == '\n') c = ' ';
    return t;
}

std::string AvisoFormulas(const LecturaHoja& l) {
    if (l.formulasSinValor == 0) return "";
    const std::string n = TextoEntero(l.formulasSinValor);
    return (l.formulasSinValor == 1 ? "La celda " + l.primeraFormula + " tiene una fórmula"
                                    : n + " celdas tienen una fórmula (la primera es " + l.primeraFormula + ")") +
           " sin el valor calculado guardado en el libro: se " + (l.formulasSinValor == 1 ? "leyó" : "leyeron") +
           " como " + (l.formulasSinValor == 1 ? "vacía" : "vacías") +
           ". Abra el libro en la planilla y grábelo para que guarde los valores.";
}

} // namespace orva
