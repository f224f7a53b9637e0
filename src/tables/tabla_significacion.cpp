/*
 * Compares the columns of a table with z tests and writes the outcome as marks in the cells, a row
 * of z values and a closing note. EjecutaTests comes first: it turns the options into a mode and
 * limits, stores the mode and the minimum base in the session, sizes the marks and fills them.
 * Both modes get their statistic from TestZ, which picks the test of proportions or of means by
 * the kind of cell. The two row writers run after the body of the table, each taking the last row
 * used and returning the new one.
 */
#include "tables/tabla_estadisticas.h"

#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

constexpr ValoresCriticos Bilateral{1.281551566, 1.644853627, 1.959963985, 2.575829304};
constexpr ValoresCriticos Direccional{0.841621234, 1.281551566, 1.644853627, 2.326347874};

struct Seleccion {
    const char* valor;
    int16_t modo;
    int32_t niveles;
};

// Matched after every "D" has been removed. The short forms "1" and "2" stand for the strictest
// level set of their mode.
constexpr Seleccion Selecciones[] = {
    {"1", 1, 909599},  {"1909599", 1, 909599}, {"1809095", 1, 809095}, {"2", 2, 9599},
    {"29599", 2, 9599}, {"29095", 2, 9095},     {"28090", 2, 8090},
};

// A z that an arithmetic failure left undefined marks nothing.
float Finito(double z) { return std::isfinite(z) ? static_cast<float>(z) : 0.0f; }

// Pooled z test of two proportions: the shares are weighted, while the sample sizes are unweighted
// cases from element 1, the base. Shares 0.6 and 0.4 on 100 cases each pool to 0.5, so v = 0.25 *
// 0.02 = 0.005 and z is about 2.83.
float TestProporciones(const Acumuladores& C, double minima, int32_t nx, int32_t nxx, int32_t ny) {
    const double nt = C(1, nx, 1);
    if (nt < minima || C(2, nx, 1) == 0) return -1;
    const double pt = C(2, nx, ny) / C(2, nx, 1);
    double nc, pc;
    if (nxx > 0) {
        nc = C(1, nxx, 1);
        if (nc < minima || C(2, nxx, 1) == 0) return -1;
        pc = C(2, nxx, ny) / C(2, nxx, 1);
    } else {
        const int32_t t = -nxx;
        // The rest is the total column less the tested one, so both cases and weights are
        // subtracted before its share is taken.
        nc = C(1, t, 1) - nt;
        if (nc < minima) return -1;
        const double bc = C(2, t, 1) - C(2, nx, 1);
        if (bc <= 0) return -1;
        pc = (C(2, t, ny) - C(2, nx, ny)) / bc;
    }
    if (std::fabs(pt - pc) < 0.0001) return -1;
    const double p = (pt * nt + pc * nc) / (nt + nc);
    const double v = p * (1 - p) * (1 / nt + 1 / nc);
    // Written as a negation so that a NaN variance also leaves here.
    if (!(v > 0)) return 0;
    return Finito((pt - pc) / std::sqrt(v));
}

// Tests two means with each group's own variance, not a pooled one. A positive z means that nx has
// the larger mean.
float TestMedias(const Acumuladores& C, double minima, int32_t nx, int32_t nxx, int32_t ny) {
    const double wt = C(3, nx, ny);
    if (wt == 0) return -1;
    if (C(2, nx, ny) == 0) return 0;
    // Only part of the cell may carry numeric values, so its cases are scaled by the numeric share
    // of its weight: 80 cases weighing 160 with a numeric base of 120 count as 60.
    const double nt = C(1, nx, ny) * wt / C(2, nx, ny);
    if (nt < minima) return -1;
    const double st = C(6, nx, ny), qt = C(7, nx, ny);
    double wc, nc, sc, qc;
    if (nxx > 0) {
        wc = C(3, nxx, ny);
        if (wc == 0) return -1;
        if (C(2, nxx, ny) == 0) return 0;
        nc = C(1, nxx, ny) * wc / C(2, nxx, ny);
        if (nc < minima) return -1;
        sc = C(6, nxx, ny);
        qc = C(7, nxx, ny);
    } else {
        const int32_t t = -nxx;
        wc = C(3, t, ny) - wt;
        if (wc <= 0) return -1;
        const double resto = C(2, t, ny) - C(2, nx, ny);
        if (resto == 0) return 0;
        nc = (C(1, t, ny) - C(1, nx, ny)) * wc / resto;
        // Sums and squares are additive, so subtracting the column from the total leaves those of
        // the rest; means or deviations could not be subtracted this way.
        sc = C(6, t, ny) - st;
        qc = C(7, t, ny) - qt;
    }
    const double mt = st / wt, mc = sc / wc;
    const double vt = std::fabs(qt / wt - mt * mt), vc = std::fabs(qc / wc - mc * mc);
    if (mt == mc) return 0;
    // Two groups without spread whose means differ: as significant as it gets,
    // signed so that the mark lands in the column with the larger mean.
    if (vt == 0 && vc == 0) return mt > mc ? 999.0f : -999.0f;
    if (nt <= 0 || nc <= 0) return 0;
    const double v = vt / nt + vc / nc;
    if (!(v > 0)) return 0;
    return Finito((mt - mc) / std::sqrt(v));
}

// Mode 1: every testable column against the rest of the total column.
void MarcaContraResto(const Sesion& s, PruebasSignificacion& p, const DatosEje& X, int32_t nX) {
    const bool altos = p.Niveles == 909599;
    const double c = altos ? p.Criticos.z90 : p.Criticos.z80;
    const double b = altos ? p.Criticos.z95 : p.Criticos.z90;
    const double a = altos ? p.Criticos.z99 : p.Criticos.z95;
    for (int32_t i = 2; i <= p.nY; ++i)
        for (int32_t j = 2; j <= nX; ++j) {
            // Titles and unlabelled elements take no part. Column 1 is left out by the loop
            // because it is the total that the rest is taken from.
            if (X.Feje[j] == "T" || X.Neje[j].empty()) continue;
            const float z = TestZ(s, j, -1, i);
            // Without this skip, fabs would turn the -1 of an untestable pair into 1, which passes
            // the directional 80 % limit of 0.84.
            if (z == -1) continue;
            // The sign is dropped, so a column below the rest gets the same mark as one equally
            // far above it.
            const double m = std::fabs(z);
            if (m >= a) p.Marca(j, i) = " a";
            else if (m >= b) p.Marca(j, i) = " b";
            else if (m >= c) p.Marca(j, i) = " c";
        }
}

// Mode 2, letters: one per column of each banner variable, at most 26; a group
// cut short by the next title after a single column loses its letter.
void AsignaLetras(PruebasSignificacion& p, const DatosEje& X, int32_t nX) {
    // -1 until the first title, so columns ahead of it, such as the total, get no letter.
    int contador = -1;
    int32_t ultima = 0;
    for (int32_t j = 1; j <= nX; ++j) {
        if (X.Feje[j] == "T") {
            if (contador == 1) p.Letras[ultima] = '\0';
            contador = 0;
        } else if (contador >= 0 && !X.Neje[j].empty() && contador < 26) {
            p.Letras[j] = static_cast<char>('A' + contador++);
            ultima = j;
        }
    }
}

// Mode 2, pairs within each group of lettered columns.
void MarcaEntreColumnas(const Sesion& s, PruebasSignificacion& p, int32_t nX) {
    const double baja = p.Niveles == 8090 ? p.Criticos.z80 : p.Niveles == 9095 ? p.Criticos.z90 : p.Criticos.z95;
    const double alta = p.Niveles == 8090 ? p.Criticos.z90 : p.Niveles == 9095 ? p.Criticos.z95 : p.Criticos.z99;
    for (int32_t i = 2; i <= p.nY; ++i)
        for (int32_t j = 1; j <= nX; ++j) {
            if (!p.Letras[j]) continue;
            // Letters restart at 'A' in each group, so the next 'A' ends the pairs of this one.
            for (int32_t k = j + 1; k <= nX && p.Letras[k] != 'A'; ++k) {
                if (!p.Letras[k]) continue;
                const float z = TestZ(s, j, k, i);
                if (z == -1 || std::fabs(z) < baja) continue;
                // The mark goes to the column with the larger value and names the other. With
                // levels 9599, z = 2.1 between A and B lies between 1.96 and 2.58, so A gets a
                // small "b"; from 2.58 on it gets "B".
                const int32_t mayor = z > 0 ? j : k, otra = z > 0 ? k : j;
                const char letra = p.Letras[otra];
                p.Marca(mayor, i) += std::fabs(z) < alta ? static_cast<char>(letra - 'A' + 'a') : letra;
            }
        }
}

} // namespace

// Highlighting leaves out the weakest level: "c" in mode 1 and small letters in mode 2.
bool PruebasSignificacion::Resaltada(int32_t x, int32_t y) const {
    if (Modo == 0 || Marcas.empty()) return false;
    const std::string& m = Marca(x, y);
    if (Modo == 1) return m.find_first_of("ab") != std::string::npos;
    for (char c : m)
        if (c >= 'A' && c <= 'Z') return true;
    return false;
}

// A "D" in either case and at any place makes the test directional: "d1" becomes "1", mode 1 with
// levels 909599. A text that matches no entry leaves Modo at 0, which means no test.
PruebasSignificacion SeleccionaTest(const std::string& test) {
    PruebasSignificacion p;
    std::string t = Mayusculas(test);
    p.Direccional = t.find('D') != std::string::npos;
    t = Recorta(Reemplaza(t, "D", ""));
    p.Criticos = p.Direccional ? Direccional : Bilateral;
    for (const Seleccion& sel : Selecciones)
        if (t == sel.valor) {
            p.Modo = sel.modo;
            p.Niveles = sel.niveles;
        }
    return p;
}

float TestZ(const Sesion& s, int32_t nx, int32_t nxx, int32_t ny) {
    const Acumuladores& C = s.Tablas.Cuadro.Casilleros;
    const double minima = s.Tablas.Cuadro.BaseMinimaTest;
    // nxx = 0 gives column 0 here and is refused by the range check below.
    const int32_t otro = nxx > 0 ? nxx : -nxx;
    if (nx < 1 || nx > C.nX || otro < 1 || otro > C.nX || ny < 1 || ny > C.nY) return -1;
    if (C(0, nx, ny) == 1) return TestProporciones(C, minima, nx, nxx, ny);
    return TestMedias(C, minima, nx, nxx, ny);
}

PruebasSignificacion EjecutaTests(Sesion& s, const DatosEje& X, const OpcionesTabla& o, int32_t nX, int32_t nY) {
    CuadroCalculado& q = s.Tablas.Cuadro;
    PruebasSignificacion p = SeleccionaTest(o.Test);
    // Without BASETEST the minimum already held in the session stays in force.
    if (!o.BaseTest.empty()) q.BaseMinimaTest = static_cast<float>(NumeroOpcion(o.BaseTest));
    // A minimum of at least 1 keeps columns without cases out of the proportion test, which
    // divides by the number of cases.
    if (q.BaseMinimaTest < 1) q.BaseMinimaTest = 1;
    q.ModoTest = p.Modo;
    p.nY = nY;
    p.Letras.assign(static_cast<size_t>(nX) + 1, '\0');
    // Marca multiplies by p.nY + 1, so p.nY must be set before any mark is reached, and the size
    // must follow the same formula.
    p.Marcas.assign(static_cast<size_t>(nX + 1) * (nY + 1), std::string());
    if (p.Modo == 1) MarcaContraResto(s, p, X, nX);
    if (p.Modo == 2) {
        AsignaLetras(p, X, nX);
        MarcaEntreColumnas(s, p, nX);
    }
    return p;
}

int32_t EscribeFilaZ(Sesion& s, const DatosEje& Y, const std::string& testc, const std::vector<bool>& columnas,
                     int32_t nY, int32_t r) {
    const std::string valor = Recorta(testc);
    const size_t blanco = valor.find(' ');
    if (valor.empty() || blanco == std::string::npos) return r;
    // The numbers are shifted by 2 to reach their elements: "1 2" compares elements 3 and 4.
    const double a = RedondeaPar(Val(valor.substr(0, blanco))) + 2;
    const double b = RedondeaPar(Val(valor.substr(blanco))) + 2;
    // The range is checked while the values are still doubles, since converting one too large for
    // int32_t would be undefined.
    if (a < 1 || a > nY || b < 1 || b > nY) return r;
    const auto ea = static_cast<int32_t>(a), eb = static_cast<int32_t>(b);
    const Acumuladores& C = s.Tablas.Cuadro.Casilleros;
    Celdas& celdas = s.Tablas.Cuadro.CeldasCuadro;
    ++r;
    celdas(1, r, 1) = SinMarcasLiterales("Valor de Z para %[" + Recorta(Y.Neje[ea]) + "] vs %[" + Recorta(Y.Neje[eb]) + "]");
    celdas(1, r, 0) += "M";
    int32_t c = 2;
    for (size_t jj = 1; jj < columnas.size(); ++jj) {
        if (!columnas[jj]) continue;
        const auto j = static_cast<int32_t>(jj);
        const double w = C(2, j, 1), n = C(1, j, 1);
        double pt = 9999, pc = 9999;
        if (w > 0) {
            pt = C(2, j, ea) / w;
            pc = C(2, j, eb) / w;
        }
        // Both shares come from the same cases, so the variance of their difference gains the term
        // 2 * pt * pc. Shares 0.5 and 0.3 on 100 cases give v = 0.76 and z = 2.294.
        const double v = pt * (1 - pt) + pc * (1 - pc) + 2 * pt * pc;
        double z = v > 0 && n >= 0 ? std::sqrt(n) * std::fabs(pt - pc) / std::sqrt(v) : 999999;
        // Two equal counts, both zero for instance, can leave v at 0 and z at 999999; this makes
        // them read as no difference instead of " >10".
        if (C(2, j, eb) == C(2, j, ea)) z = 0;
        celdas(1, r, c++) = z > 10 ? " >10" : " " + FormatoNumero(z, "#.###");
    }
    return r;
}

// This can be the last of nY + 6 rows, the size ConstruyeTabla reserves: two of heading, up to nY
// elements, two of averages, the z row and this note.
int32_t EscribeNotaTest(Sesion& s, const PruebasSignificacion& p, int16_t notas, int32_t r) {
    if (p.Modo == 0 || notas != 1) return r;
    const auto& textos = s.Tablas.TextosEstadisticos;
    const char* nivel = p.Niveles == 909599 ? "  a=99 b=95 c=90"
                        : p.Niveles == 809095 ? "  a=95 b=90 c=80"
                        : p.Niveles == 8090   ? "  ABC=90 abc=80"
                        : p.Niveles == 9095   ? "  ABC=95 abc=90"
                                              : "  ABC=99 abc=95";
    std::string t = textos[p.Modo == 1 ? 2 : 3];
    if (p.Direccional) t += " (" + textos[4] + ") ";
    t += nivel;
    // Shows the minimum that EjecutaTests left in the session, so the note has to be written after
    // the tests.
    t += "\n" + textos[11] + " =" + TextoReal(s.Tablas.Cuadro.BaseMinimaTest);
    Celdas& celdas = s.Tablas.Cuadro.CeldasCuadro;
    ++r;
    celdas(1, r, 1) = t;
    celdas(1, r, 2) = t;
    celdas(1, r, 0) = "TD";
    return r;
}

} // namespace orva
