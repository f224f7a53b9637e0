// The matrix of SALIDA EXCEL: the sheet columns with their names, titles and code
// lists, and one row of texts for every case and rotation that passes the filter.
#include "exports/excel.h"

#include <charconv>
#include <functional>
#include <cmath>

#include "libro/libro_archivos.h"
#include "platform/paneles.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "project/traduccion.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"
#include "tables/rotaciones.h"

namespace orva {

namespace {

// Accented letters that reached the data as UTF-8 read one byte per character, and
// the characters that would break a cell.
constexpr std::pair<const char*, const char*> kReparaciones[] = {
    {"\xC3\xBA", "\xFA"}, {"\xC3\xB3", "\xF3"}, {"\xC2\xBF", "\xBF"}, {"\xE2\x80\xA6", "..."},
    {"\xC3\xA1", "\xE1"}, {"\xC3\xA9", "\xE9"}, {"\xC3\xAD", "\xED"}, {"\xC3\x8D", "\xCD"},
    {"\xC2\xBA", "\xB0"}, {"\xC3\xB1", "\xF1"}, {"\xC3\x91", "\xD1"}, {"\n", "[...]"},
    {"\t", "[...]"},
};

// The pairs run in table order, each over the result of the ones before it, and every occurrence
// is replaced. A line break or tab inside a field therefore reaches the sheet as "[...]".
std::string Repara(std::string texto) {
    for (const auto& [hallado, nuevo] : kReparaciones) texto = Reemplaza(texto, hallado, nuevo);
    return texto;
}

// A title or label translated sentence by sentence.
std::string Traduce(Sesion& s, const std::string& texto) {
    // Each piece between ". " is looked up on its own and the separator is put back afterwards.
    // "Edad. Años cumplidos." is translated as "Edad" and "Años cumplidos.", so only the last
    // piece keeps its full stop.
    std::string r;
    const std::vector<std::string> piezas = Divide(texto, ". ");
    for (size_t i = 0; i < piezas.size(); ++i) r += (i ? ". " : "") + TraduceTexto(s, piezas[i]);
    return r;
}

// The number as the workbook writers write it: the digits that read back as
// the same double, "." as the point.
std::string TextoValor(double x) {
    // A count of 0 from NumeroXlsx sends the value to std::to_chars, whose shortest form fits
    // easily in 40 characters. Neither result is read as a terminated string: the length or end
    // pointer bounds it.
    char b[40];
    const size_t n = NumeroXlsx(b, x);
    if (n > 0) return std::string(b, n);
    const auto r = std::to_chars(b, b + sizeof b, x);
    return std::string(b, r.ptr);
}

// An empty field does not count as zeros, and neither does one with a blank in it: "00" passes, "0
// " does not.
bool SoloCeros(const std::string& t) { return !t.empty() && t.find_first_not_of('0') == std::string::npos; }

int32_t NumCasosEntero(const Sesion& s) { return static_cast<int32_t>(s.Proyecto.NumCasos); }

// The value of column c of a variable for the current case and rotation.
bool ValorCelda(Sesion& s, const VariableExcel& v, const std::vector<std::string>& textos, size_t ancho, int16_t c,
                std::string& valor) {
    // Cleared first so that a message found after a read can only come from that read. False ends
    // the whole data pass, not just this cell.
    s.MensajeError.clear();
    // A textual field skips the numeric checks, labels and recodes below; it is only trimmed and
    // repaired.
    if (v.Textual) {
        const std::string campo = TextoColumna(s, c);
        if (!s.MensajeError.empty()) return false;
        valor = Repara(Recorta(campo));
        return true;
    }
    // The special results of ValorColumna are sorted out before x is used as a number: two of them
    // refuse the export, ValorVacio gives an empty cell.
    const double x = ValorColumna(s, c);
    if (!s.MensajeError.empty()) return false;
    const std::string variable = Mayusculas(v.Variable);
    if (x == ValorNoNumerico || x == ValorPuntos)
        return RechazaExportacion(s, "En el registro " + TextoEntero(s.Proyecto.CasoActual) + ", la variable " +
                                         v.Variable + " no es numérica");
    // The caller reuses one string for all cells, so without this a blank value would repeat the
    // previous cell's text.
    valor.clear();
    if (x == ValorVacio) return true;
    if (v.Etiquetas) {
        // The width is the longest label list among all the variables, so 0 means that none has
        // labels. A variable without labels beside one that has them gets the refusal further
        // down.
        if (ancho == 0) return RechazaExportacion(s, "La variable " + variable + " no tiene etiquetas");
        // Index 0 of the texts is the title, so a label needs an index of at least 1 and below the
        // size of this variable's own list. The unrounded value is held against the width: with a
        // width of 5, 4.6 takes label 5 but 5.4 is refused.
        const double i = RedondeaPar(x);
        if (x <= static_cast<double>(ancho) && i >= 1 && i < static_cast<double>(textos.size()) &&
            !textos[static_cast<size_t>(i)].empty()) {
            valor = textos[static_cast<size_t>(i)];
            return true;
        }
        return RechazaExportacion(s, "El valor " + TextoConSigno(x) + " de la variable " + variable +
                                         " no tiene etiqueta");
    }
    valor = TextoValor(x);
    bool recodificado = false;
    // The comparison is exact and the first matching pair wins.
    for (const auto& [desde, hacia] : v.Recodificacion)
        if (desde == x) {
            valor = hacia;
            recodificado = true;
            break;
        }
    // Recoded values and columns outside the structure skip the test for zeros, which needs the
    // characters of the field.
    if (recodificado || c < 1 || c > NumColumnasEntero(s)) return true;
    const std::string campo = TextoColumna(s, c);
    if (!s.MensajeError.empty()) return false;
    if (!SoloCeros(campo)) return true;
    // A field made only of zeros is named by a 1 put before it: "00" is reported as 100 and the
    // message proposes REC 100=100. LeePlanExcel uses the same numbers when it adds a recode by
    // itself.
    const std::string w = "1" + campo;
    return RechazaExportacion(s, "El valor " + w + " de la variable " + variable +
                                     " tiene que estar recodificado (puede ser a si mismo)\nPor ejemplo: REC " + w +
                                     "=" + w);
}

// The code list of a variable's first sheet column.
std::string Categorias(const VariableExcel& v, const std::vector<std::string>& textos) {
    // With ETI the cells already hold the labels, so there are no codes to explain.
    if (v.Etiquetas) return "";
    std::string r;
    // Starts at 1 because element 0 is the title; the index of a label is its code.
    for (size_t k = 1; k < textos.size(); ++k) {
        const std::string etiqueta = Recorta(textos[k]);
        if (etiqueta.empty()) continue;
        std::string linea = TextoEntero(static_cast<long long>(k)) + " = " + etiqueta;
        // The list must show what the cells show, so a recoded code appears as its target. With
        // label 1 "Hombre", REC 1=M gives "M = Hombre", while REC 1=Hombre or an empty target
        // leaves the line out. As in ValorCelda, only the first pair for a code counts.
        for (const auto& [desde, hacia] : v.Recodificacion) {
            if (desde != static_cast<double>(k)) continue;
            const std::string h = Recorta(hacia);
            linea = h.empty() || h == etiqueta ? "" : hacia + " = " + etiqueta;
            break;
        }
        linea = Recorta(linea);
        // The mark ends every line, the last one too; HojasEtiquetas relies on this when it drops
        // the final empty piece.
        if (!linea.empty()) r += linea + "\x01";
    }
    return r;
}

} // namespace

// Works in this order: count the rows, check the number of columns, load the texts, name the
// columns, then attach titles and code lists. The counting pass moves the session's current case
// and rotation and does not restore them.
bool PreparaMatrizExcel(Sesion& s, const PlanExcel& plan, MatrizExcel& m) {
    const OpcionesExportacionExcel& o = plan.Opciones;
    const int32_t casos = NumCasosEntero(s);
    const int32_t rotaciones = NumRotaciones(s);
    m = MatrizExcel{};
    for (int32_t caso = 1; caso <= casos; ++caso) {
        s.Proyecto.CasoActual = caso;
        LeeRegistroActual(s);
        for (int32_t r = 1; r <= rotaciones; ++r) {
            s.Tablas.RotacionActual = static_cast<int16_t>(r);
            // The filter is evaluated for the current case and rotation, so both are set and the
            // record read beforehand. RecorreFilasExcel repeats the same walk, and the two must
            // agree for this count to match the rows delivered.
            if (EvaluaFiltro(s, 1)) ++m.Filas;
        }
    }

    size_t c = 0;
    // Only mode 1 gives a variable one sheet column per mention column; any other number joins
    // them in a single cell.
    for (const VariableExcel& v : plan.Variables) c += v.Multiple == 1 ? v.Columnas.size() : 1;
    if (c == 0) return RechazaExportacion(s, "No hay variables para exportar (comandos Y o YA)");
    // At least one column must remain after the keys of "Lista": with 3 columns, FORMATO 2 is
    // accepted and FORMATO 3 refused.
    if (o.Formato >= 0 && static_cast<size_t>(o.Formato) >= c)
        return RechazaExportacion(s, "El parámetro de FORMATO debe ser menor que la cantidad de variables a exportar");

    m.Textos.resize(plan.Variables.size());
    for (size_t i = 0; i < plan.Variables.size(); ++i) {
        // The labels of the first mention column serve for all the columns of the variable.
        EtiquetasColumna(s, 1, plan.Variables[i].Columnas[0], m.Textos[i]);
        if (!s.MensajeError.empty()) return false;
        for (std::string& t : m.Textos[i]) t = Traduce(s, t);
        if (m.Textos[i].size() > 1) m.Ancho = std::max(m.Ancho, m.Textos[i].size() - 1);
    }

    std::vector<ColumnaSalida>& columnas = m.Columnas;
    for (size_t i = 0; i < plan.Variables.size(); ++i) {
        const VariableExcel& v = plan.Variables[i];
        const size_t n = v.Multiple == 1 ? v.Columnas.size() : 1;
        for (size_t k = 0; k < n; ++k) {
            ColumnaSalida col;
            // The numbering starts at 1: P5 with three columns and the separator "_" becomes P5_1,
            // P5_2 and P5_3. A variable with a single column keeps its plain name even under MUL
            // 1.
            col.Nombre = n > 1 ? v.Nombre + o.Separador + TextoEntero(static_cast<long long>(k + 1)) : v.Nombre;
            col.Numerica = !v.Textual;
            columnas.push_back(std::move(col));
        }
    }
    // The first column exists because zero columns were refused above. The comparison is case
    // sensitive, so "Id" passes.
    if (columnas[0].Nombre.compare(0, 2, "ID") == 0)
        return RechazaExportacion(s, "El nombre de la primera variable no puede comenzar con ID (en mayúscula)");
    // Only the first sheet column of each variable gets the title and code list; the others stay
    // empty. The step of j must follow the rule that created the columns, or titles would land on
    // another variable.
    for (size_t i = 0, j = 0; i < plan.Variables.size(); ++i) {
        const VariableExcel& v = plan.Variables[i];
        const std::vector<std::string>& textos = m.Textos[i];
        columnas[j].Titulo = v.Titulo.empty() ? (textos.empty() ? "" : textos[0]) : v.Titulo;
        columnas[j].Categorias = Categorias(v, textos);
        j += v.Multiple == 1 ? v.Columnas.size() : 1;
    }
    return true;
}

// Needs the matrix prepared from this same plan, since texts are matched to variables by index.
// The row handed over is reused for the next one, so the receiver must copy what it wants to keep.
bool RecorreFilasExcel(Sesion& s, const PlanExcel& plan, const MatrizExcel& m,
                       const std::function<bool(const std::vector<std::string>&)>& porFila) {
    const int32_t casos = NumCasosEntero(s);
    const int32_t rotaciones = NumRotaciones(s);
    s.UI->PanelEstado(3, "Calcula matriz de datos");
    std::string valor;
    std::vector<std::string> valores, fila;
    fila.reserve(m.Columnas.size());
    AvanceEnPanel avance(*s.UI);
    for (int32_t caso = 1; caso <= casos; ++caso) {
        // With 200 cases, case 50 shows 25. The division is never reached with zero cases, as the
        // loop does not run.
        avance.Muestra(TextoEntero(static_cast<long long>(RedondeaPar(caso * 100.0 / casos))));
        s.Proyecto.CasoActual = caso;
        LeeRegistroActual(s);
        for (int32_t r = 1; r <= rotaciones; ++r) {
            s.Tablas.RotacionActual = static_cast<int16_t>(r);
            if (!EvaluaFiltro(s, 1)) continue;
            fila.clear();
            for (size_t i = 0; i < plan.Variables.size(); ++i) {
                const VariableExcel& v = plan.Variables[i];
                valores.clear();
                for (int16_t col : v.Columnas) {
                    if (!ValorCelda(s, v, m.Textos[i], m.Ancho, col, valor)) return false;
                    valores.push_back(valor);
                }
                if (v.Multiple == 1) {
                    for (std::string& x : valores) fila.push_back(std::move(x));
                    continue;
                }
                // A value is followed by " ; " when the next one is not blank.
                std::string celda;
                // The values 1, blank, 3 become "1 ; 3" and a trailing blank adds nothing, but a
                // leading blank keeps its separator: blank, 2 gives " ; 2".
                for (size_t k = 0; k < valores.size(); ++k) {
                    celda += valores[k];
                    if (k + 1 < valores.size() && !valores[k + 1].empty()) celda += " ; ";
                }
                fila.push_back(std::move(celda));
            }
            if (!porFila(fila)) return false;
        }
    }
    // Only a completed pass leaves the case and rotation one past the end; an early return leaves
    // them where it stopped.
    s.Proyecto.CasoActual = casos + 1;
    s.Tablas.RotacionActual = static_cast<int16_t>(rotaciones + 1);
    return true;
}

// If the preparation fails, both outputs stay as they were. If the data pass fails, they hold the
// columns and the rows made so far, so the result must be checked before use.
bool ConstruyeMatrizExcel(Sesion& s, const PlanExcel& plan, std::vector<ColumnaSalida>& columnas,
                          MatrizDatos& matriz) {
    MatrizExcel m;
    if (!PreparaMatrizExcel(s, plan, m)) return false;
    matriz = MatrizDatos{};
    matriz.Columnas = m.Columnas.size();
    matriz.Celdas.reserve(m.Filas * matriz.Columnas);
    const bool completa = RecorreFilasExcel(s, plan, m, [&](const std::vector<std::string>& fila) {
        // Appending whole rows gives the layout that MatrizDatos::Celda computes: row times
        // columns plus column.
        matriz.Celdas.insert(matriz.Celdas.end(), fila.begin(), fila.end());
        ++matriz.Filas;
        return true;
    });
    // Moved out only after the pass, which still reads the columns of m.
    columnas = std::move(m.Columnas);
    return completa;
}

} // namespace orva
