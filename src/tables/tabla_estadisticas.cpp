/*
 * Turns the accumulators of one cell into the text of its statistics, and the running sums of a
 * table into its closing rows of averages. A statistic cell is worked out from its own sums,
 * squares and cross products, plus the bases of its column. The averages depend on an order of
 * calls: Suma has to run for the counted cells while the rows are written, before
 * EscribeFilasPromedio divides the totals by the column bases.
 */
#include "tables/tabla_estadisticas.h"

#include <cmath>

#include "platform/numeros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// Mean, deviation and sum of one numeric side of a cell over its numeric base b > 0.
struct Momentos {
    double media, desvio, suma;
};

// The variance is the mean of the squares less the square of the mean; fabs keeps a rounding
// residue just below zero from turning the root into NaN. Sum 6, squares 20 and base 2 give mean 3
// and deviation 1.
Momentos Calcula(double suma, double cuadrados, double b) {
    double media = suma / b;
    return {media, std::sqrt(std::fabs(cuadrados / b - media * media)), suma};
}

// A statistic that came out finite in the statistics format; "nd" otherwise.
std::string Formato(double v, const std::string& formato) {
    return std::isfinite(v) ? FormatoNumero(v, formato) : std::string("nd");
}

} // namespace

std::string LineasEstadistica(const Acumuladores& C, int32_t j, int32_t i, const std::string& bmd,
                              const std::string& formato, const std::string* marca) {
    const double b = C(3, j, i);
    const int tipo = static_cast<int>(C(0, j, i));
    std::string t;
    if (TieneDigito(bmd, '1')) t += FormatoNumero(b, "#") + "\n";
    const bool hay = b > 0;
    Momentos mx{}, my{};
    if (hay) {
        mx = Calcula(C(4, j, i), C(5, j, i), b);
        my = Calcula(C(6, j, i), C(7, j, i), b);
    }
    if (tipo == 4) {
        // 999 stands for no correlation: it stays when either side has no spread, and the r < 2
        // test below turns it into "nd".
        double r = 999;
        if (hay && my.desvio * mx.desvio > 0) r = (C(8, j, i) / b - my.media * mx.media) / (my.desvio * mx.desvio);
        t += (hay && std::isfinite(r) && r < 2 ? FormatoNumero(r, formato) : std::string("nd")) + "\n";
        return t;
    }
    const Momentos& m = tipo == 2 ? mx : my;
    // The count of cases behind the numeric base, as far as the weights allow.
    double n = 0;
    // The numeric base is weighted, so the column's ratio of cases to weight scales it back: base
    // 50 with 200 cases weighing 100 gives n = 100.
    if (hay && C(2, j, 1) != 0) n = b * C(1, j, 1) / C(2, j, 1);
    const bool conError = hay && m.desvio > 0 && n > 0 && std::isfinite(n);
    for (char d = '2'; d <= '8'; ++d) {
        if (!TieneDigito(bmd, d)) continue;
        std::string linea;
        if (d == '7' || d == '8') {
            if (!conError) linea = "nd";
            else if (d == '8') linea = Formato(m.desvio / std::sqrt(n), formato);
            else {
                // t is kept as a 4-byte real but compared with the limits as written.
                const double tz = static_cast<float>(std::fabs(m.media * std::sqrt(n) / m.desvio));
                // A mean of 2 with deviation 10 and n = 100 gives t = 2, shown as ">95%"; at 1.645
                // or less the line stays empty.
                linea = tz > 2.576 ? ">99%" : tz > 1.96 ? ">95%" : tz > 1.645 ? ">90%" : "";
            }
        } else if (!hay) {
            linea = "nd";
        } else {
            const double v = d == '2'   ? m.media
                             : d == '3' ? m.desvio
                             : d == '4' ? C(9, j, i)
                             : d == '5' ? C(10, j, i)
                                        : m.suma;
            linea = Formato(v, formato);
        }
        if (d == '2' && marca) linea += *marca;
        t += linea + "\n";
    }
    return t;
}

void SumasPromedio::Suma(const Acumuladores& C, int32_t j, int32_t i) {
    ++Filas[j];
    Ponderadas[j] += static_cast<float>(C(2, j, i));
    Simples[j] += static_cast<float>(C(1, j, i));
}

int32_t EscribeFilasPromedio(Sesion& s, const SumasPromedio& sumas, const OpcionesTabla& o,
                             const std::vector<bool>& columnas, int32_t r) {
    const Acumuladores& C = s.Tablas.Cuadro.Casilleros;
    if (o.Pm == 0 || sumas.Filas.size() < 2 || sumas.Filas[1] < 1) return r;
    if (std::fabs(static_cast<double>(sumas.Simples[1]) - C(1, 1, 1)) < 0.1) return r;
    Celdas& celdas = s.Tablas.Cuadro.CeldasCuadro;
    const auto& textos = s.Tablas.TextosEstadisticos;
    // One row; `porcentaje` divides by the number of counted rows too.
    auto fila = [&](int entrada, bool porcentaje) {
        ++r;
        celdas(1, r, 1) = textos[entrada];
        celdas(1, r, 0) += "M";
        int32_t c = 2;
        for (size_t j = 1; j < columnas.size(); ++j) {
            if (!columnas[j]) continue;
            const double n = C(1, static_cast<int32_t>(j), 1), w = C(2, static_cast<int32_t>(j), 1);
            std::string texto;
            if (n > 0 && w > 0 && (!porcentaje || sumas.Filas[j] > 0)) {
                // Weighted counts of 150 over a base of 100 in 3 rows give 1.5 mentions, or an
                // average percentage of 50.
                double v = porcentaje ? sumas.Ponderadas[j] * 100.0 / (sumas.Filas[j] * w) : sumas.Ponderadas[j] / w;
                texto = FormatoNumero(v, "#.##");
            }
            // c advances for a blank text too, so the values stay under their own columns.
            celdas(1, r, c++) = texto;
        }
    };
    fila(0, false);
    if (TieneDigito(o.Avh, '2')) fila(1, true);
    return r;
}

} // namespace orva
