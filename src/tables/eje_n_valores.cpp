// The numeric side of a categorical axis: values of the categories (E), values
// that count as none (EX), and intervals of the value (ET), with the statistics
// element and its numeric rows.
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/valores.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "tables/eje_base.h"
#include "tables/eje_n_pasos.h"
#include "tables/eje_tipos.h"
#include "tables/mensajes.h"

namespace orva {

namespace {

// Values scaled as 4-byte reals may miss a limit by rounding, so both ends of an interval are
// widened by this much.
constexpr double Tolerancia = 0.0001;

// Values travel as 4-byte reals: two are the same value when they are as such.
bool Igual(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

// The value of a code under E: its pair, else the default, else the code itself.
double ValorE(const EjeCategorico& c, double codigo) {
    // ParesE[0] holds the count and the pairs follow from index 1. With pairs (1, 10) and ("*",
    // 0), code 1 gives 10 and code 5 gives 0; without "*", 5 stays 5.
    for (size_t i = 1; i + 1 <= static_cast<size_t>(c.ParesE[0]); i += 2)
        if (Igual(c.ParesE[i], codigo)) return c.ParesE[i + 1];
    return c.HayDefectoE ? c.DefectoE : codigo;
}

bool EsExcluido(const EjeCategorico& c, double v) {
    for (double x : c.ValoresEx)
        if (Igual(x, v)) return true;
    return false;
}

// The interval words of the table text; Spanish before any table was built.
const std::string& Palabra(Sesion& s, size_t i) {
    if (s.Tablas.TextosEstadisticos[i].empty()) Mensajes(s, 0);
    return s.Tablas.TextosEstadisticos[i];
}

// Turns k cut points into k + 1 elements, in the order CuentaValor tests them. Cuts 10 and 20 give
// up to 10, over 10 to 20, and over 20; the intervals adjoin only when the cuts are written in
// rising order.
bool Cortes(EjeCategorico& c, const std::string& et) {
    Sesion& s = c.s;
    std::vector<double> v;
    LeeLista(s, 3, et, v);
    if (!s.MensajeError.empty()) return false;
    // Without a cut point there is no interval to name.
    if (v[0] < 1) return ParaConError(s, "ERROR EN COMANDO ET");
    c.Cortes.assign(v.begin() + 1, v.begin() + 1 + static_cast<std::ptrdiff_t>(v[0]));
    const size_t k = c.Cortes.size();
    AgregaElemento(s, c.eje, Palabra(s, 14) + TextoConSigno(c.Cortes[0]), "");
    for (size_t j = 1; j < k; ++j)
        AgregaElemento(s, c.eje,
                       ">" + TextoReal(static_cast<float>(c.Cortes[j - 1])) + " " + Palabra(s, 16) + TextoConSigno(c.Cortes[j]),
                       "");
    AgregaElemento(s, c.eje, Palabra(s, 15) + TextoConSigno(c.Cortes[k - 1]), "");
    c.Intervalos = static_cast<int32_t>(k) + 1;
    return true;
}

// Pieces alternate between the label before a parenthesis and the values inside it, so group j has
// its label at 2j - 2 and its values at 2j - 1. A single value makes a range from itself to
// itself. Each range is stored along with its element, which lets CuentaValor find the element
// from the range's index.
bool Rangos(EjeCategorico& c, const std::string& et) {
    Sesion& s = c.s;
    const std::vector<std::string> piezas = PiezasParentesis(et);
    const int32_t n = GruposPiezas(piezas);
    for (int32_t j = 1; j <= n; ++j) {
        const std::string& escrita = piezas[static_cast<size_t>(2 * j - 1)];
        std::string etiqueta = Recorta(piezas[static_cast<size_t>(2 * j - 2)]);
        std::vector<double> v;
        LeeLista(s, 3, escrita, v);
        if (!s.MensajeError.empty()) return false;
        double desde = 0, hasta = 0;
        if (v[0] == 1) {
            desde = hasta = v[1];
            if (etiqueta.empty()) etiqueta = TextoReal(static_cast<float>(desde));
        } else if (v[0] == 2) {
            desde = v[1];
            hasta = v[2];
            if (desde > hasta)
                return ParaConError(s, escrita + " EL LIMITE INFERIOR DEBE SER MENOR O IGUAL QUE EL SUPERIOR");
            if (etiqueta.empty())
                etiqueta = TextoReal(static_cast<float>(desde)) + " a " + TextoReal(static_cast<float>(hasta));
        } else {
            return ParaConError(s, escrita + " DEBEN ESTABLECERSE 1 O 2 VALORES");
        }
        c.Rangos.emplace_back(desde, hasta);
        AgregaElemento(s, c.eje, etiqueta, "");
    }
    c.Intervalos = n;
    return true;
}

} // namespace

// Leaves the pairs in ParesE and the first "*" in DefectoE. ElementosEx checks its values against
// these pairs, so this has to run before it.
bool LeeValoresE(EjeCategorico& c) {
    Sesion& s = c.s;
    const std::string e = BuscaClausula(c.eje.Peje, "E");
    if (e.empty()) return true;
    LeeLista(s, 2, e, c.ParesE);
    if (!s.MensajeError.empty()) return false;
    if (static_cast<int64_t>(c.ParesE[0]) % 2 != 0) return ParaConCaja(s, e + "\n DEBE TENER UN NUMERO PAR DE VALORES");
    if (c.Multiple) return ParaConCaja(s, "EL COMANDO E NO PUEDE ESTAR EN UN EJE TIPO S");
    c.HayE = true;
    for (size_t i = 1; i + 1 <= static_cast<size_t>(c.ParesE[0]); i += 2) {
        if (c.ParesE[i] == ValorCualquiera) {
            c.HayDefectoE = true;
            c.DefectoE = c.ParesE[i + 1];
            break;
        }
    }
    return true;
}

// An opening parenthesis selects labelled ranges (mode 2); otherwise the text is a list of cuts
// (mode 1). Must come before ElementosEx, which tests ModoEt and whose elements CuentaValor
// expects right after the intervals.
bool ElementosIntervalos(EjeCategorico& c) {
    const std::string et = BuscaClausula(c.eje.Peje, "ET");
    if (et.empty()) return true;
    c.ModoEt = et.find('(') == std::string::npos ? 1 : 2;
    return c.ModoEt == 1 ? Cortes(c, et) : Rangos(c, et);
}

bool ElementosEx(EjeCategorico& c) {
    Sesion& s = c.s;
    const std::string ex = BuscaClausula(c.eje.Peje, "EX");
    if (ex.empty()) return true;
    const std::vector<std::string> piezas = PiezasParentesis(ex);
    const int32_t m = GruposPiezas(piezas);
    if (m == 0) return ParaConError(s, "ERROR EN COMANDO EX");
    for (int32_t j = 1; j <= m; ++j) {
        std::vector<double> v;
        LeeLista(s, 3, piezas[static_cast<size_t>(2 * j - 1)], v);
        if (!s.MensajeError.empty()) return false;
        // Only the first value of a group is kept, and an empty group excludes 0.
        c.ValoresEx.push_back(v[0] >= 1 ? v[1] : 0);
        if (c.ModoEt != 0) AgregaElemento(s, c.eje, Recorta(piezas[static_cast<size_t>(2 * j - 2)]), "");
    }
    // CuentaValor tests EX before E, so a pair giving an excluded value a number would have no
    // effect. A pair giving it the empty value agrees with EX and passes. ParesE needs its count
    // slot here even without an E clause.
    for (double x : c.ValoresEx)
        for (size_t i = 1; i + 1 <= static_cast<size_t>(c.ParesE[0]); i += 2)
            if (Igual(x, c.ParesE[i]) && c.ParesE[i + 1] != ValorVacio)
                return ParaConError(s, "CONFLICTO CON LA CATEGORÍA" + TextoConSigno(c.ParesE[i]) +
                                           "\nSE REPITE EN LOS COMANDOS E Y EX CON DISTINTOS SIGNIFICADOS");
    return true;
}

void PrefijosE(EjeCategorico& c) {
    if (!c.HayE) return;
    for (int32_t k = 1; k <= c.Tope(); ++k) {
        std::string& e = c.Etiquetas[static_cast<size_t>(k)];
        if (Recorta(e).empty()) continue;
        const double v = ValorE(c, k);
        if (v == ValorVacio || EsExcluido(c, v)) e = "[ - ] " + e;
        else e = "[ " + TextoReal(Escala(c.s, static_cast<float>(v))) + " ] " + e;
    }
}

// Takes one value through exclusion, E, scaling and interval marking, in that order, and under E
// stores the result in Weje, excluded values as empty. EX on its own does nothing here, since the
// first test asks for E or ET.
void CuentaValor(EjeCategorico& c, int32_t columna, int32_t desplazamiento, double v, int64_t p) {
    if (!c.HayE && c.ModoEt == 0) return;
    const int32_t primero = desplazamiento + 3;   // the first element after the title
    bool excluido = false;
    for (size_t j = 0; j < c.ValoresEx.size(); ++j) {
        if (!Igual(v, c.ValoresEx[j])) continue;
        v = ValorVacio;
        excluido = true;
        // EX elements follow the intervals: with no offset and cuts 10 and 20, elements 3 to 5 are
        // the intervals and 6 is the first EX value.
        if (c.ModoEt != 0) Marca(c.eje, primero + c.Intervalos + static_cast<int32_t>(j), p);
        break;
    }
    // An excluded value skips E, whose "*" would otherwise give it a number again.
    if (c.HayE && !excluido) v = ValorE(c, v);
    // ET limits are compared with the scaled value: factor 10 and offset 0 turn 3 into 30, so a
    // cut meant for it is written as 30.
    v = Escala(c.s, static_cast<float>(v));
    if (v != ValorVacio && c.ModoEt == 1) {
        const auto k = static_cast<int32_t>(c.Cortes.size());
        for (int32_t j = 0; j <= k; ++j) {
            // Neighbouring intervals overlap by the tolerance, so the first match wins: with cuts
            // 10 and 20, 10.00005 fits intervals 0 and 1 and is marked in 0.
            const bool dentro = j == 0   ? v <= c.Cortes[0] + Tolerancia
                                : j == k ? v + Tolerancia > c.Cortes[static_cast<size_t>(k - 1)]
                                         : v + Tolerancia > c.Cortes[static_cast<size_t>(j - 1)] &&
                                               v <= c.Cortes[static_cast<size_t>(j)] + Tolerancia;
            if (dentro) {
                Marca(c.eje, primero + j, p);
                break;
            }
        }
    } else if (v != ValorVacio && c.ModoEt == 2) {
        // Ranges may overlap, and a value is marked in each one that holds it.
        for (size_t j = 0; j < c.Rangos.size(); ++j)
            if (c.Rangos[j].first - Tolerancia <= v && c.Rangos[j].second + Tolerancia >= v)
                Marca(c.eje, primero + static_cast<int32_t>(j), p);
    }
    if (c.HayE) c.eje.Weje(columna, static_cast<int32_t>(p)) = static_cast<float>(v);
}

} // namespace orva
