/*
 * Turns a caret position in a syntax text into a column number. The word at or after the caret is
 * cut out, stripped of its marks and read by LeeLista as a column list. If that gives no usable
 * column, a word with "&" is tried again by the part before it, against the variable names.
 */
#include "syntax/columna_caret.h"

#include <cmath>
#include <vector>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/registros.h"
#include "syntax/listas.h"

namespace orva {

int16_t ColumnaEnTexto(Sesion& s, const std::string& texto, long selStart) {
    if (texto.empty() || selStart < 0) return 0;
    // "@" and "&" belong to the word here: label macros and variable marks.
    std::string delim;
    for (char c : s.Ventana.DelimitadoresNombre)
        if (c != '@' && c != '&') delim += c;
    auto esDelimitador = [&](char c) { return delim.find(c) != std::string::npos; };

    // Back from the character after the caret to the start of the word.
    size_t p = static_cast<size_t>(selStart) + 1;
    // Counted from 1, so texto[inicio - 1] starts as the character after the caret; the walk ends
    // on the delimiter itself, skipped later.
    size_t inicio = p;
    if (p <= texto.size()) {
        while (inicio > 1 && !esDelimitador(texto[inicio - 1])) --inicio;
    }

    std::string linea = Medio(texto, inicio) + " ";
    // Searched from 1, since the first character may be the very break the walk back stopped on.
    size_t lf = linea.find('\n', 1);
    if (lf != std::string::npos) linea.resize(lf);
    size_t cr = linea.find('\r', 1);
    if (cr != std::string::npos) linea.resize(cr);

    // The axis words of the tables syntax are never a variable.
    std::string normal(1, ' ');
    normal.append(Mayusculas(linea)).append(1, ' ');
    for (const char* eje : {" YS ", " YM ", " YP ", " XS ", " XM ", " XP "})
        normal = Reemplaza(normal, eje, "     ");
    for (const char* eje : {" Y ", " X "}) normal = Reemplaza(normal, eje, "  ");
    normal = Reemplaza(normal, "'", "");

    size_t a = 0;
    while (a < normal.size() && esDelimitador(normal[a])) ++a;
    if (a == normal.size()) return 0;
    size_t b = a;
    while (b < normal.size() && !esDelimitador(normal[b])) ++b;
    std::string palabra = normal.substr(a, b - a);

    if (palabra.rfind("@T", 0) == 0) palabra.erase(0, 2);
    if (!palabra.empty() && palabra[0] == '&') palabra.erase(0, 1);
    // "P5." is looked up as "P5.1", and "P5_" as "P5_1".
    if (!palabra.empty() && palabra.back() == '.') palabra += '1';
    if (!palabra.empty() && palabra.back() == '_') palabra += '1';

    std::vector<double> lista;
    LeeLista(s, 1, palabra, lista);
    const double tope = NumColumnasEntero(s) + s.Sintaxis.Temp.NumTemporarias;
    // The count is tested first: an empty list has no lista[1]. A temporary resolved to 12/14
    // gives its first column, 12.
    if (lista[0] >= 1 && lista[1] > 0 && lista[1] <= tope) return static_cast<int16_t>(RedondeaPar(lista[1]));

    size_t y = palabra.find('&');
    if (y != std::string::npos) {
        std::string parte = palabra.substr(0, y);
        const auto& e = s.Proyecto.Estructura;
        for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
            size_t c = static_cast<size_t>(e.ColumnasConNombre[i]);
            // A negative column turns into a huge size_t and fails the bound. The first name
            // containing the part wins.
            if (c < e.NombreColumna.size() && Mayusculas(e.NombreColumna[c]).find(parte) != std::string::npos)
                return e.ColumnasConNombre[i];
        }
    }
    s.MensajeError = palabra + " no es una columna válida";
    return 0;
}

} // namespace orva
