/*
 * Builds the viewer's plain text from the project's column structure and the labels that
 * EtiquetasColumna supplies. LineasVariables makes the list, PosicionVariable and BuscaLinea find
 * a place in it, and DescripcionColumna writes the detail of one column. The structure's list of
 * named columns is read from index 1, while list positions count from 0. Fetching labels can touch
 * the session's MensajeError, so the functions that do it take care of what remains there.
 */
#include "builder/visor_etiquetas.h"

#include <algorithm>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/etiquetas.h"
#include "syntax/listas.h"

namespace orva {

namespace {

template <typename T>
T En(const std::vector<T>& v, int32_t i, T defecto = T{}) {
    // An index outside the vector, negative ones included, gives the default, so the structure's
    // vectors may differ in length.
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : defecto;
}

// Entry 0 of the labels is the title. The rest stays in `etiquetas`, where DescripcionColumna
// reads the labels of codes 1 onwards.
std::string Titulo(Sesion& s, int marca, int32_t columna, std::vector<std::string>& etiquetas) {
    EtiquetasColumna(s, marca, columna, etiquetas);
    return etiquetas.empty() ? std::string() : etiquetas[0];
}

// A valid value of the range written with leading zeros to the field's width.
std::string ValorRango(const std::string& valor, int32_t ancho) {
    // Only pure digits are padded: with width 3, "5" becomes "005", while "-5", an empty value or
    // one already 3 long stays as it is.
    const bool digitos = !valor.empty() && std::all_of(valor.begin(), valor.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digitos || static_cast<int32_t>(valor.size()) >= ancho) return valor;
    return std::string(static_cast<size_t>(ancho) - valor.size(), '0') + valor;
}

std::string TextoRango(const std::string& rango, int32_t ancho) {
    // Pieces are separated by the character 1, and the one before the first separator is skipped.
    // A "/" announces the two ends of an interval: the pieces "/", "1", "10", "15" with width 2
    // give "01/10 15  ".
    const std::vector<std::string> piezas = Divide(rango, "\x01");
    std::string r;
    for (size_t i = 1; i < piezas.size();) {
        // A "/" without two pieces after it is written as an ordinary value, which keeps the reads
        // inside the vector.
        if (piezas[i] == "/" && i + 2 < piezas.size()) {
            r += ValorRango(piezas[i + 1], ancho) + "/" + ValorRango(piezas[i + 2], ancho) + " ";
            i += 3;
        } else {
            r += ValorRango(piezas[i], ancho) + "  ";
            ++i;
        }
    }
    return r;
}

} // namespace

std::vector<std::string> LineasVariables(Sesion& s, bool nombres) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    // Saved here and put back at the end, so that drawing the list neither hides an earlier error
    // nor leaves one of its own.
    const std::string error = s.MensajeError;
    size_t ancho = 6;
    // The extra character is for the quote mark or blank in front of the name, so the longest name
    // fits whole.
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i)
        ancho = std::max(ancho, Recorta(En(e.NombreColumna, e.ColumnasConNombre[i])).size() + 1);
    std::vector<std::string> lineas;
    std::vector<std::string> etiquetas;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const int32_t v = e.ColumnasConNombre[i];
        const bool multiple = !En(e.ListaMenciones, v).empty();
        std::string prefijo;
        if (!nombres) {
            prefijo = (multiple ? "\"" : "") + TextoEntero(v);
            // Right-aligned in six characters, the quote mark included: column 12 with a mention
            // list gives three blanks and then "12 after its quote. Anything longer keeps its last
            // six characters.
            prefijo = prefijo.size() >= 6 ? prefijo.substr(prefijo.size() - 6) : std::string(6 - prefijo.size(), ' ') + prefijo;
        } else {
            std::string nombre = Recorta(En(e.NombreColumna, v));
            if (nombre.empty()) nombre = TextoEntero(v);
            prefijo = (multiple ? "\"" : " ") + nombre;
            prefijo.resize(ancho, ' ');
        }
        lineas.push_back(prefijo + "  " + Recorta(Titulo(s, 0, v, etiquetas)));
    }
    s.MensajeError = error;
    return lineas;
}

int32_t PosicionVariable(const Sesion& s, int32_t columna) {
    const auto& c = s.Proyecto.Estructura.ColumnasConNombre;
    for (size_t i = 1; i < c.size(); ++i)
        if (c[i] == columna) return static_cast<int32_t>(i) - 1;
    return -1;
}

bool DescripcionColumna(Sesion& s, int32_t columna, std::string& texto) {
    // This stays set in the session after the call, whichever kind of column is described.
    s.Tablas.RotacionActual = 1;
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    const auto numColumnas = static_cast<int32_t>(s.Proyecto.NumColumnas);
    std::vector<std::string> etiquetas;
    // Temporaries are numbered straight after the real columns: with 80 columns and 3 temporaries
    // they are 81 to 83, and column 82 is definition 2.
    if (columna > numColumnas && columna <= numColumnas + s.Sintaxis.Temp.NumTemporarias) {
        EtiquetasColumna(s, 1, columna, etiquetas);
        // Leaves before `texto` is touched, which is what lets the caller keep the description it
        // shows.
        if (!s.MensajeError.empty()) return false;
        // Guarantees a title entry; without it the size minus one below would wrap round.
        if (etiquetas.empty()) etiquetas.emplace_back();
        const std::string definicion = En(s.Sintaxis.Temp.TitulosTemporarias, columna - numColumnas);
        const std::string nombre = definicion.substr(0, definicion.find(' '));
        const size_t ultimo = etiquetas.size() - 1;
        const size_t digitos = TextoEntero(static_cast<long long>(ultimo)).size();
        texto = "\n " + nombre + " : Variable Temporaria (" + TextoEntero(columna) + ")\n\n " + etiquetas[0] + "\n\n";
        for (size_t k = 1; k <= ultimo; ++k) {
            if (Recorta(etiquetas[k]).empty()) continue;
            std::string codigo = TextoEntero(static_cast<long long>(k));
            // Codes are padded to the digits of the last one: with 12 labels, code 3 is written
            // "03".
            codigo.insert(0, digitos - codigo.size(), '0');
            texto += " " + codigo + " " + etiquetas[k] + "\n";
        }
        return true;
    }
    if (PosicionVariable(s, columna) < 0) {
        texto.clear();
        return true;
    }
    const int32_t c = columna;
    // Width, Ppd and range come from column m, while name, mentions and labels come from c itself.
    // A missing or non-positive entry makes the column its own source.
    int32_t m = En<int16_t>(e.ColumnaMadre, c, static_cast<int16_t>(c));
    if (m < 1) m = c;
    const int32_t w = std::max<int32_t>(1, En<int16_t>(e.LongitudColumna, m, 1));
    const std::string menciones = En(e.ListaMenciones, c);
    std::string col = " Col: " + std::string(menciones.empty() ? "" : "\"") + TextoEntero(c);
    // A column 10 of width 3 whose m is 5 reads "10-12 (=5)".
    if (w > 1) col += "-" + TextoEntero(c + w - 1);
    if (m != c) col += " (=" + TextoEntero(m) + ")";
    std::string lis = " Lis: ";
    if (!menciones.empty()) {
        const std::string error = s.MensajeError;
        std::vector<double> lista;
        LeeLista(s, 1, menciones, lista);
        s.MensajeError = error;
        // The first value of the list read is printed as its count; the reading may not disturb
        // MensajeError, hence the copy around it.
        lis += "(" + TextoEntero(lista.empty() ? 0 : static_cast<long long>(lista[0])) + ") " + menciones;
    }
    const std::string titulo = Titulo(s, 1, c, etiquetas);
    // Unlike a temporary, a named column is described even when its labels fail: the error is
    // dropped and the result is true.
    s.MensajeError.clear();
    std::vector<std::string> lineas{"", col, " Nom: " + En(e.NombreColumna, c), lis,
                                    " Ppd: " + UnBlanco(En(e.PpdColumna, m)), "", " " + titulo, ""};
    if (const std::string rango = En(e.RangoColumna, m); !rango.empty())
        lineas.insert(lineas.end(), {" Rango: " + TextoRango(rango, w), ""});
    const std::string formato(static_cast<size_t>(w), '0');
    for (size_t k = 1; k < etiquetas.size(); ++k)
        if (const std::string l = Recorta(etiquetas[k]); !l.empty())
            lineas.push_back(" " + FormateaCodigo(s, static_cast<float>(k), formato) + " " + l);
    texto.clear();
    for (const std::string& l : lineas) texto += l + "\r\n";
    return true;
}

// A negative `desde` starts at the first line, and an empty `buscado` matches the starting line if
// there is one. To go on to the next match, pass the last result plus one.
int32_t BuscaLinea(const std::vector<std::string>& lineas, const std::string& buscado, int32_t desde) {
    const std::string b = Mayusculas(buscado);
    for (int32_t i = std::max(0, desde); static_cast<size_t>(i) < lineas.size(); ++i)
        if (Mayusculas(lineas[static_cast<size_t>(i)]).find(b) != std::string::npos) return i;
    return -1;
}

} // namespace orva
