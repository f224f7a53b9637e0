// VAL, COL, SUM and MED: values written, copied, recoded, scaled, looked up in
// the V table, summed and averaged. POR, MAS and REC arrive here as COL.
#include <cmath>

#include "platform/numeros.h"
#include "records/codificacion.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "edition/comandos.h"

namespace orva {

namespace {


// Replaces x by the V value at position x (rounded half to even). False when the
// position is outside 1..m; position 0 holds the list's count, not a value.
bool BuscaEnTabla(const std::vector<float>& v, float& x) {
    const float m = v[0];
    if (x < 0 || x > m) return false;
    const double posicion = RedondeaPar(x);
    if (posicion < 1) return false;
    x = v[static_cast<size_t>(posicion)];
    return true;
}

// VAL takes its values as written, COL reads them from its source columns.
bool Copia(Sesion& s, int n, bool valores) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& destino = p.DestinoInstruccion[i];
    const auto& origen = p.OrigenInstruccion[i];
    const auto& w = p.ValoresW[i];
    const auto& v = p.ValoresV[i];
    const size_t d = static_cast<size_t>(destino[0]);
    const size_t fuentes = static_cast<size_t>(origen[0]);
    if (fuentes > 1 && fuentes != d) {
        s.MensajeError = "DISTINTA CANTIDAD DE COLUMNAS DE ORIGEN [" + TextoEntero(static_cast<long long>(fuentes)) +
                         " ] Y DE DESTINO [" + TextoEntero(static_cast<long long>(d)) +
                         " ] Y MAS DE UNA DE ORIGEN \n" + p.TextoInstruccion[i];
        return false;
    }
    if (!PesosCompletos(s, n)) return false;
    const int16_t decimales = p.DecimalesInstruccion[i];
    float x = ValorVacioReal;
    for (size_t k = 1; k <= fuentes; ++k) {
        x = valores ? origen[k] : static_cast<float>(ValorColumna(s, static_cast<int16_t>(origen[k])));
        x = RecodificaValor(p, n, x);
        if (x != ValorVacioReal) {
            if (w[0] > 0) x *= w[k];
            x = EscalaValor(p, n, x);
            if (v[0] > 0 && !BuscaEnTabla(v, x)) {
                s.MensajeError = "Valor fuera de rango de la matriz";
                return false;
            }
        }
        GrabaValorColumna(s, destino[k], x, decimales);
        if (!s.MensajeError.empty()) return false;
    }
    // One source fills every destination.
    if (fuentes == 1) {
        for (size_t j = 2; j <= d; ++j) {
            GrabaValorColumna(s, destino[j], x, decimales);
            if (!s.MensajeError.empty()) return false;
        }
    }
    return true;
}

// SUM: factor times the weighted sum plus addend; MED: the same over the weighted
// mean of the sources that hold a value.
bool Acumula(Sesion& s, int n, bool media) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& destino = p.DestinoInstruccion[i];
    const auto& origen = p.OrigenInstruccion[i];
    const auto& w = p.ValoresW[i];
    if (destino[0] > 1) {
        s.MensajeError = p.SentenciaInstruccion[i] + " : SÓLO SE ADMITE UNA COLUMNA DE DESTINO";
        return false;
    }
    if (!PesosCompletos(s, n)) return false;
    float pesos = 0, total = 0;
    for (size_t k = 1; k <= static_cast<size_t>(origen[0]); ++k) {
        float x = RecodificaValor(p, n, static_cast<float>(ValorColumna(s, static_cast<int16_t>(origen[k]))));
        if (x == ValorVacioReal) {
            if (media) continue;
            s.MensajeError = "En el cuestionario " + TextoEntero(s.Proyecto.CasoActual) + " la variable " +
                             TextoEntero(static_cast<long long>(k)) +
                             " está vacía y no se puede calcular SUM\n" + p.TextoInstruccion[i];
            return false;
        }
        const float g = w[0] > 0 ? w[k] : 1.0f;
        pesos += std::fabs(g);
        total += g * x;
    }
    if (!media) pesos = 1;
    float r = ValorVacioReal;
    if (pesos > 0) r = p.FactorInstruccion[i] * total / pesos + p.SumandoInstruccion[i];
    if (r != ValorVacioReal && p.ValoresV[i][0] > 0) {
        const float buscado = r;
        if (!BuscaEnTabla(p.ValoresV[i], r)) {
            s.MensajeError = TextoReal(buscado) + ": Valor fuera de rango de la matriz";
            return false;
        }
    }
    GrabaValorColumna(s, destino[1], r, p.DecimalesInstruccion[i]);
    return s.MensajeError.empty();
}

} // namespace

bool EjecutaVAL(Sesion& s, int n) { return Copia(s, n, true); }

bool EjecutaCOL(Sesion& s, int n) { return Copia(s, n, false); }

bool EjecutaSUM(Sesion& s, int n) { return Acumula(s, n, false); }

bool EjecutaMED(Sesion& s, int n) { return Acumula(s, n, true); }

} // namespace orva
