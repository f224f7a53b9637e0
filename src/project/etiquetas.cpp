/*
 * Collects the title and code labels of a variable and expands the "@T" and "@A" macros inside
 * them. Etiquetas picks the source by variable number, and the texts of columns and temporaries
 * pass through Resuelve, which calls Etiquetas again for the variable of each "@T", so the two
 * recurse into each other. One Cadena per outside call travels down that recursion with the calls
 * in progress and the chosen modes. Errors travel in s.MensajeError, which Etiquetas empties on
 * entry, so it has to be tested before the next call.
 */
#include "project/etiquetas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "records/valores.h"
#include "sesion/sin_interaccion.h"
#include "syntax/listas.h"

namespace orva {

namespace {

// Titles and labels refer to each other through "@T" and "="; the calls in
// progress are kept so that a reference back to one of them is an error and
// not an endless recursion.
struct Cadena {
    // Variable number and whether its labels were asked for. The flag is part of the key, so a
    // request for a title alone may run inside a request for the labels of the same variable.
    std::vector<std::pair<long, bool>> enCurso;
    // For the axes of the tables: the pieces of "@T" keep their "@" literal
    // (`piezas`), and so does every escaped "@" of the texts (`escapes`).
    bool piezas = false;
    bool escapes = false;
    // A "@T" that cannot be resolved stays as written, and the expansion goes on.
    bool textoSiFalla = false;
};
// Bounds the recursion even when no call repeats: with 64 calls in progress the next one is
// refused.
constexpr size_t ProfundidadMaxima = 64;
// Counts the "@T" macros met in one text, those left as written included.
constexpr int ExpansionesMaximas = 1000;

void Etiquetas(Sesion& s, int marca, long v, std::vector<std::string>& resultado, Cadena& cadena);
void Resuelve(Sesion& s, std::string& texto, Cadena& cadena);

double PrimerValor(Sesion& s, int modo, const std::string& texto) {
    std::vector<double> valores;
    LeeLista(s, modo, texto, valores);
    // Element 0 is read as the count and the first value sits at element 1. An empty list gives 0,
    // which as a variable is out of range and as a code means the title.
    return valores.size() > 1 && valores[0] >= 1 ? valores[1] : 0.0;
}

// The pieces of a temporary's definition text after its first word, with the
// name and " (0)" appended, split at the parentheses: [1] the text before the
// first one, [2] the first parenthesised item, and so on.
std::vector<std::string> PartesDefinicion(const std::string& definicion) {
    std::string t = Recorta(definicion);
    size_t blanco = t.find(' ');
    std::string palabra = t.substr(0, blanco);
    std::string nombre = palabra.substr(0, palabra.find('('));
    std::string resto = blanco == std::string::npos ? std::string() : t.substr(blanco);
    // "X Hombres (1) Mujeres (2)" becomes ") Hombres )1) Mujeres )2) X )0)", which splits into "",
    // " Hombres ", "1", " Mujeres ", "2", " X ", "0", "". The leading ")" is what puts the first
    // text at [1], and the appended item offers the name as the label of code 0, the title.
    return Divide(")" + Reemplaza(resto + " " + nombre + " (0)", "(", ")"), ")");
}

// The clamp comes before the cast because converting a double outside the range of long is
// undefined; 2.0e9 fits even a 32-bit long.
long Redondea(double v) { return static_cast<long>(std::clamp(RedondeaPar(v), -2.0e9, 2.0e9)); }

void Rotacion(Sesion& s, std::vector<std::string>& r, Cadena& cadena) {
    r = s.Tablas.EtiquetasRotacion;
    for (size_t k = 1; k < r.size(); ++k) {
        // A label already written wins; a blank one takes the title of the variable in element 1
        // of its rotation row, and stays blank when that title can't be read.
        if (!Recorta(r[k]).empty()) continue;
        const auto& tabla = s.Tablas.TablaRotaciones;
        if (k >= tabla.size() || tabla[k].size() < 2) continue;
        std::vector<std::string> titulo;
        Etiquetas(s, 0, tabla[k][1], titulo, cadena);
        if (!titulo.empty()) r[k] = titulo[0];
    }
}

// The labels of a column: its own title, the codes and labels of its mother.
bool Columna(Sesion& s, int marca, long v, std::vector<std::string>& r, Cadena& cadena) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    const auto& tablas = s.Tablas;
    std::string titulo = static_cast<size_t>(v) < e.TituloColumna.size() ? e.TituloColumna[v] : "";
    if (tablas.AnchoAutomatico > 0 && static_cast<size_t>(v) < tablas.ColumnasAutomaticas.size() &&
        tablas.ColumnasAutomaticas[v] == -1) {
        // Columns marked -1 take their labels from the automatic texts, whatever `marca` says and
        // without expanding macros. Element 0 of the split is overwritten with the column's own
        // title.
        r = Divide(tablas.TextosAutomaticos, "\x01");
        for (size_t k = 1; k < r.size(); ++k) r[k] = Recorta(r[k]);
        r[0] = titulo;
        return true;
    }
    std::vector<std::string> nuevo{titulo};
    if (marca != 0 && static_cast<size_t>(v) < e.ColumnaMadre.size()) {
        // A negative mother turns into a huge index here, so the size test below rejects it and
        // the column keeps just its title.
        size_t m = static_cast<size_t>(e.ColumnaMadre[v]);
        if (m < e.CodigosColumna.size() && !e.CodigosColumna[m].empty()) {
            std::vector<std::string> codigos = Divide(e.CodigosColumna[m], "\x01");
            std::vector<std::string> etiquetas = Divide(e.EtiquetasCodigos[m], "\x01");
            // The lists begin with the separator, so element 0 of the split is empty and pairs
            // start at 1. Codes 1 and 3 with labels A and C give {title, A, "", C}: the code is
            // the index, and gaps stay empty.
            for (size_t k = 1; k < codigos.size(); ++k) {
                auto n = LeeNumero(codigos[k]);
                if (!n) {
                    s.MensajeError = codigos[k] + " : VALOR NO PERMITIDO";
                    return false;
                }
                long codigo = Redondea(*n);
                if (codigo < 0) continue;
                if (static_cast<size_t>(codigo) >= nuevo.size()) nuevo.resize(static_cast<size_t>(codigo) + 1);
                nuevo[static_cast<size_t>(codigo)] = k < etiquetas.size() ? etiquetas[k] : std::string();
            }
        }
    }
    for (std::string& texto : nuevo) {
        if (texto.empty()) continue;
        Resuelve(s, texto, cadena);
        // `r` has not been touched yet, so a macro that fails leaves the caller's labels as they
        // were.
        if (!s.MensajeError.empty()) return false;
        // A structure statement ends in no blank: those at the end are what
        // each expanded macro leaves, which would reach the exports' labels.
        texto = RecortaDerecha(texto);
    }
    r = std::move(nuevo);
    return true;
}

void Temporaria(Sesion& s, int marca, long v, std::vector<std::string>& resultado, Cadena& cadena) {
    const int n = static_cast<int>(s.Proyecto.NumColumnas);
    const auto& titulos = s.Sintaxis.Temp.TitulosTemporarias;
    // Temporaries are numbered right after the columns: with 100 columns, variable 101 is element
    // 1.
    size_t t = static_cast<size_t>(v - n);
    std::vector<std::string> partes = PartesDefinicion(t < titulos.size() ? titulos[t] : "");
    // A first item such as "(=5)" borrows the labels of variable 5; the text before it replaces
    // the borrowed title.
    if (partes.size() > 2 && !Recorta(partes[2]).empty() && Recorta(partes[2])[0] == '=') {
        std::string referencia = Recorta(partes[2]).substr(1);
        std::vector<std::string> r;
        Etiquetas(s, marca, Redondea(PrimerValor(s, 1, referencia)), r, cadena);
        if (!s.MensajeError.empty()) return;
        r[0] = Recorta(partes[1]);
        Resuelve(s, r[0], cadena);
        if (!s.MensajeError.empty()) return;
        resultado = std::move(r);
        return;
    }
    std::vector<std::string> r{""};
    for (size_t d = 1; d + 1 < partes.size(); d += 2) {
        long codigo = Redondea(PrimerValor(s, 2, partes[d + 1]));
        // The limit also bounds the resize below. The labels placed so far are handed over on this
        // error, whereas a failing macro further down returns without touching `resultado`.
        if (codigo < 0 || codigo > 9999) {
            s.MensajeError = partes[d + 1] + " : VALOR NO PERMITIDO";
            s.UI->Mensaje(s.MensajeError);
            resultado = std::move(r);
            return;
        }
        if (static_cast<size_t>(codigo) >= r.size()) r.resize(static_cast<size_t>(codigo) + 1);
        std::string& destino = r[static_cast<size_t>(codigo)];
        // The first text given for a code wins. That makes the appended name the title just when
        // the definition has no "(0)" text of its own.
        if (!Recorta(destino).empty()) continue;
        destino = Recorta(partes[d]);
        Resuelve(s, destino, cadena);
        if (!s.MensajeError.empty()) return;
    }
    resultado = std::move(r);
}

void Etiquetas(Sesion& s, int marca, long v, std::vector<std::string>& resultado, Cadena& cadena) {
    // Nested calls clear it as well, so an error must be handled before another variable is asked
    // for.
    s.MensajeError.clear();
    if (v == VariableRotacion) return Rotacion(s, resultado, cadena);
    if (v == VariableCaso) return void(resultado = {"Caso Nº"});
    if (v == VariableAleatoria) return void(resultado = {"Número aleatorio 0-1"});
    if (v == VariablePeso) return void(resultado = {"Peso"});
    const long n = static_cast<long>(s.Proyecto.NumColumnas);
    if (v < 1 || v > n + s.Sintaxis.Temp.NumTemporarias) {
        s.MensajeError = std::to_string(v) + ": Columna fuera de rango";
        s.UI->Mensaje(s.MensajeError);
        return;
    }
    const std::pair<long, bool> llamada{v, marca != 0};
    if (std::find(cadena.enCurso.begin(), cadena.enCurso.end(), llamada) != cadena.enCurso.end() ||
        cadena.enCurso.size() >= ProfundidadMaxima) {
        // No message box here: when a macro led to this call, FallaMacro shows the message.
        s.MensajeError = std::to_string(v) + ": referencia circular en título o etiquetas";
        return;
    }
    // Columna and Temporaria report failure by returning, so the pop below is reached on their
    // error paths too. Without it, a second mention of the same variable in one text would look
    // circular.
    cadena.enCurso.push_back(llamada);
    if (v <= n) {
        std::vector<std::string> r;
        if (Columna(s, marca, v, r, cadena)) resultado = std::move(r);
    } else {
        Temporaria(s, marca, v, resultado, cadena);
    }
    cadena.enCurso.pop_back();
}

// Position of the first "@<letra>" (either case) from `desde`, npos when none.
size_t BuscaMacro(const std::string& texto, char letra, size_t desde = 0) {
    // Only the text is raised to upper case, so `letra` must be given as a capital. An "@" that
    // ends the text starts no macro.
    for (size_t i = texto.find('@', desde); i != std::string::npos; i = texto.find('@', i + 1))
        if (i + 1 < texto.size() && MayusculaCp1252(texto[i + 1]) == letra) return i;
    return std::string::npos;
}

// The piece of a label that a "@T" macro selects; empty for a range that selects
// nothing. Positions count the characters shown: a literal "@" keeps its mark.
std::string Trozo(const std::string& etiqueta, bool cola, long f, long l) {
    const long largo = static_cast<long>(LargoMostrado(etiqueta));
    if (cola) {
        // Here `l` is the number of characters dropped from the end: with 6 characters, f = 2 and
        // l = 1 give n = 4, positions 2 to 5.
        long n = largo - l - f + 1;
        if (f < 1 || n <= 0) return {};
        return MedioMostrado(etiqueta, static_cast<size_t>(f), static_cast<size_t>(n));
    }
    if (f < 1) f = 1;
    if (l < 1) l = largo;
    // A start beyond the end is pulled back to the last character, so f = 10 on a 6-character
    // label without `l` gives the sixth, while 5 to 3 selects nothing.
    f = std::min(f, largo);
    l = std::min(l, largo);
    if (l < f) return {};
    return MedioMostrado(etiqueta, static_cast<size_t>(f), static_cast<size_t>(l - f + 1));
}

void FallaMacro(Sesion& s, const std::string& texto, long variable) {
    s.UI->Mensaje(texto + "\n" + std::to_string(variable) + "\n" + s.MensajeError);
}

void Resuelve(Sesion& s, std::string& texto, Cadena& cadena) {
    size_t desdeT = 0;
    for (int vuelta = 0;; ++vuelta) {
        size_t p = BuscaMacro(texto, 'T', desdeT);
        if (p == std::string::npos) break;
        // A macro ends at a blank, and this one makes sure the search below finds it at the end of
        // the text too. The replacement keeps the blank, which is why Columna trims the right side
        // afterwards.
        texto += ' ';
        size_t fin = texto.find(' ', p + 2);
        std::string spec = Recorta(texto.substr(p + 2, fin - p - 2));
        bool cola = !spec.empty() && spec.back() == '-';
        // The padding guarantees four fields, so campos[1] to campos[3] exist even for "@T12". The
        // trailing "-" that selects from the end was noted before it.
        std::vector<std::string> campos = Divide(spec + "----", "-");
        long variable = Redondea(PrimerValor(s, 1, campos[0]));
        long codigo = Redondea(PrimerValor(s, 2, campos[1]));
        long f = Redondea(Val(campos[2]));
        long l = Redondea(Val(campos[3]));
        if (vuelta >= ExpansionesMaximas) {
            s.MensajeError = "Demasiadas macros @T en el texto";
            if (cadena.textoSiFalla) break;
            return FallaMacro(s, texto, variable);
        }
        std::vector<std::string> etiquetas;
        // The labels are always asked for, since the code may select one of them; code 0 selects
        // the title.
        Etiquetas(s, 1, variable, etiquetas, cadena);
        if (!s.MensajeError.empty()) {
            if (!cadena.textoSiFalla) return FallaMacro(s, texto, variable);
            s.MensajeError.clear();
            // Takes back the added blank so that the text stays as written, and moves the search
            // past this "@"; otherwise the same macro would be found again until the limit.
            texto.pop_back();
            desdeT = p + 1;
            continue;
        }
        std::string etiqueta;
        if (codigo >= 0 && static_cast<size_t>(codigo) < etiquetas.size())
            etiqueta = Recorta(etiquetas[static_cast<size_t>(codigo)]);
        if (etiqueta.empty()) etiqueta = "?????";
        // The piece is shown text: its own "@" is no macro of this text. Marked
        // literal, none can start one, and none leaves a blank as an escape would.
        const std::string trozo = Recorta(Trozo(etiqueta, cola, f, l));
        // The next search starts at `desdeT` again and passes over the inserted piece, so its "@"
        // must be neutralised before it goes in.
        texto.replace(p, fin - p, cadena.piezas ? ArrobasLiterales(trozo) : ProtegeReferencias(trozo));
    }
    // This pass runs after the last "@T" is expanded, so an "@" produced by "@A64" can't start a
    // "@T".
    size_t desde = 0;
    for (;;) {
        size_t p = BuscaMacro(texto, 'A', desde);
        if (p == std::string::npos) break;
        texto += ' ';
        size_t fin = texto.find(' ', p + 2);
        double codigo = Val(texto.substr(p + 2, fin - p - 2));
        if (codigo > 0 && codigo < 255) {
            const auto c = static_cast<char>(static_cast<unsigned char>(RedondeaPar(codigo)));
            // An "@" that already carries the literal mark doesn't get a second one.
            const bool marcada = fin + 1 < texto.size() && texto[fin + 1] == kArrobaLiteral;
            // Unlike "@T", this takes the closing blank along: "@A65 bc" becomes "Abc".
            texto.replace(p, fin - p + 1, c == '@' && cadena.escapes && !marcada ? std::string{c, kArrobaLiteral}
                                                                                 : std::string(1, c));
            desde = p > 0 ? p - 1 : 0;   // the new character may complete a macro with the one before
        } else {
            // A number outside the range leaves the macro as plain text and the search moves on.
            desde = p + 1;
        }
    }
}

} // namespace

void EtiquetasColumna(Sesion& s, int marca, long variable, std::vector<std::string>& resultado) {
    // A new Cadena for each outside call, so calls in progress are never carried from one request
    // to the next.
    Cadena cadena;
    Etiquetas(s, marca, variable, resultado, cadena);
}

void ResuelveReferencias(Sesion& s, std::string& texto) {
    Cadena cadena;
    Resuelve(s, texto, cadena);
}

void EtiquetasEje(Sesion& s, int marca, long variable, std::vector<std::string>& resultado) {
    Cadena cadena;
    cadena.piezas = cadena.escapes = true;
    Etiquetas(s, marca, variable, resultado, cadena);
}

void ResuelveTituloGeneral(Sesion& s, std::string& texto) {
    SinInteraccion silencio(s);
    // Etiquetas clears the message on each call, so an earlier one is saved here and put back at
    // the end.
    const std::string mensaje = s.MensajeError;
    Cadena cadena;
    cadena.textoSiFalla = true;
    Resuelve(s, texto, cadena);
    s.MensajeError = mensaje;
}

void ResuelveReferenciasEje(Sesion& s, std::string& texto) {
    Cadena cadena;
    // `escapes` stays off: an "@A64" written in the label itself gives a plain "@".
    cadena.piezas = true;
    Resuelve(s, texto, cadena);
}

void BuscaColumnaMadre(Sesion& s, long v, int16_t& columna) {
    if (v == VariableRotacion || v == VariableCaso || v == VariablePeso || v == VariableAleatoria) {
        columna = static_cast<int16_t>(v);
        return;
    }
    const float n = s.Proyecto.NumColumnas;
    if (static_cast<float>(v) > n + static_cast<float>(s.Sintaxis.Temp.NumTemporarias)) return;
    const auto& madres = s.Proyecto.Estructura.ColumnaMadre;
    if (static_cast<float>(v) <= n) {
        if (v >= 0 && static_cast<size_t>(v) < madres.size()) columna = madres[static_cast<size_t>(v)];
        return;
    }
    // The variable itself is the answer unless a usable "=" reference replaces it below.
    columna = static_cast<int16_t>(v);
    size_t t = static_cast<size_t>(v - static_cast<long>(n));
    const auto& titulos = s.Sintaxis.Temp.TitulosTemporarias;
    // Same split and same test for "=" as in Temporaria, so the mother column and the borrowed
    // labels come from one reference; change them together.
    std::vector<std::string> partes = PartesDefinicion(t < titulos.size() ? titulos[t] : "");
    std::string item = partes.size() > 2 ? Recorta(partes[2]) : "";
    if (!item.empty() && item[0] == '=') {
        double m = RedondeaPar(PrimerValor(s, 1, item.substr(1)));
        // A number that doesn't fit the 16-bit result is ignored, and `columna` keeps the variable
        // itself.
        if (m >= -32768 && m <= 32767) columna = static_cast<int16_t>(m);
    }
}

} // namespace orva
