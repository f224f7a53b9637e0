// COC, PRO and YPL: one value per case from two operands or from a table of points.
#include "platform/numeros.h"
#include "records/codificacion.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "edition/comandos.h"

namespace orva {

namespace {


// Returns false so that callers can leave the message and reject the instruction in one statement.
bool Rechaza(Sesion& s, int n, const std::string& motivo) {
    s.MensajeError = motivo + "\n" + s.Sintaxis.Edicion.TextoInstruccion[static_cast<size_t>(n)];
    return false;
}

// The quotient or the product of two recoded operands, scaled.
bool Opera(Sesion& s, int n, bool cociente) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& origen = p.OrigenInstruccion[i];
    const auto& destino = p.DestinoInstruccion[i];
    // Slot 0 of each list holds its count, and the columns start at slot 1.
    if (origen[0] != 2) return Rechaza(s, n, "TIENE QUE HABER 2 COLUMNAS DE ORIGEN EN");
    if (destino[0] != 1) return Rechaza(s, n, "TIENE QUE HABER 1 COLUMNA DE DESTINO EN");

    // Data columns and temporaries only: a special variable is no operand.
    const double maximo = static_cast<double>(s.Proyecto.NumColumnas) + s.Sintaxis.Temp.NumTemporarias;
    float operando[2];
    for (size_t k = 1; k <= 2; ++k) {
        // The range is checked on the double, before the cast to int16_t, where an oversized
        // number would not fit.
        const double c = RedondeaPar(origen[k]);
        if (c < 1 || c > maximo)
            return Rechaza(s, n, TextoEntero(static_cast<long long>(c)) + " COLUMNA FUERA DE RANGO EN: ");
        operando[k - 1] = RecodificaValor(p, n, static_cast<float>(ValorColumna(s, static_cast<int16_t>(c))));
    }

    // The result stays empty if either operand is empty after recoding or the divisor is 0, and
    // the command still succeeds. Operands 6 and 4 give 1.5 as a quotient and 24 as a product,
    // before scaling.
    float r = ValorVacioReal;
    if (operando[0] != ValorVacioReal && operando[1] != ValorVacioReal) {
        if (!cociente) r = operando[0] * operando[1];
        else if (operando[1] != 0) r = operando[0] / operando[1];
    }
    GrabaValorColumna(s, destino[1], EscalaValor(p, n, r), p.DecimalesInstruccion[i]);
    return true;
}

} // namespace

bool EjecutaCOC(Sesion& s, int n) { return Opera(s, n, true); }

bool EjecutaPRO(Sesion& s, int n) { return Opera(s, n, false); }

// Finds the interval of abscissas that contains x and interpolates linearly between its two
// ordinates. The counts are checked first because the loops pair both lists slot by slot.
bool EjecutaYPL(Sesion& s, int n) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& destino = p.DestinoInstruccion[i];
    const auto& ordenadas = p.OrigenInstruccion[i];
    const auto& abscisas = p.ColumnasXpl[i];
    const size_t m = static_cast<size_t>(ordenadas[0]);
    if (destino[0] != 1) return Rechaza(s, n, "TIENE QUE HABER SOLO UNA COLUMNA DE DESTINO");
    if (m < 2) return Rechaza(s, n, "TIENE QUE HABER AL MENOS 2 COLUMNAS YTP");
    if (abscisas[0] != ordenadas[0]) return Rechaza(s, n, "DISTINTA CANTIDAD DE COLUMNAS YTP y XTP");
    if (p.ValoresV[i][0] != 1) return Rechaza(s, n, "TIENE QUE HABER 1 VALOR X");

    const float x = p.ValoresV[i][1];
    std::vector<float> X(m + 1), Y(m + 1);
    std::string texto;
    for (size_t k = 1; k <= m; ++k) {
        X[k] = static_cast<float>(ValorColumna(s, static_cast<int16_t>(abscisas[k])));
        Y[k] = static_cast<float>(ValorColumna(s, static_cast<int16_t>(ordenadas[k])));
        // Collects the abscissas so that a rejection can show the table that caused it.
        texto += TextoReal(X[k]) + " ";
    }
    // Both ends belong to an interval, so an x equal to an inner point takes the interval on its
    // left. Reaching m means that none contains x, as happens in a decreasing table.
    size_t k = 1;
    while (k < m && !(X[k] <= x && x <= X[k + 1])) ++k;
    if (k == m) return Rechaza(s, n, texto + "VALORES XPL NO CRECIENTES O X FUERA DE INTERVALO");
    // Two equal abscissas give no line to interpolate on.
    if (X[k] == X[k + 1]) return Rechaza(s, n, texto + "VALORES XPL IGUALES: NO SE PUEDE INTERPOLAR");

    // With X = 0, 10, 20, Y = 1, 5, 25 and x = 15, k is 2 and y = 20 * 5 / 10 + 5 = 15.
    const float y = (Y[k + 1] - Y[k]) * (x - X[k]) / (X[k + 1] - X[k]) + Y[k];
    GrabaValorColumna(s, destino[1], y, 0);
    return true;
}

} // namespace orva
