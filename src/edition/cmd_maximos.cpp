// MXM and MAX: the sources that hold the greatest recoded, weighted and scaled value.
#include <algorithm>

#include "platform/numeros.h"
#include "records/codificacion.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "edition/comandos.h"

namespace orva {

namespace {


// The pass shared by both commands: `posiciones` (slots 1..s, 0 = none) ends with the
// positions of every source that holds the maximum, in increasing order.
bool BuscaMaximos(Sesion& s, int n, std::vector<int>& posiciones, float& maximo) {
    // One pass keeps the best value so far and the list of sources that reach it. The values 3, 7,
    // 7, 5 leave the slots 2, 3, 0, 0.
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& origen = p.OrigenInstruccion[i];
    const auto& w = p.ValoresW[i];
    const size_t fuentes = static_cast<size_t>(origen[0]);
    // Comes before the loop because w[k] is read there for every source when weights are given.
    if (!PesosCompletos(s, n)) return false;
    posiciones.assign(fuentes + 1, 0);
    for (size_t k = 1; k <= fuentes; ++k) {
        float x = RecodificaValor(p, n, static_cast<float>(ValorColumna(s, static_cast<int16_t>(origen[k]))));
        // One source that is empty after recoding rejects the whole instruction instead of being
        // skipped.
        if (x == ValorVacioReal) {
            s.MensajeError = "En el cuestionario " + TextoEntero(s.Proyecto.CasoActual) + " la variable " +
                             TextoEntero(static_cast<long long>(k)) + " está vacía\n" + p.TextoInstruccion[i];
            return false;
        }
        if (w[0] > 0) x *= w[k];
        x = EscalaValor(p, n, x);
        // The first source always sets the maximum, so the caller's initial value has no effect
        // and negative values work too.
        if (k == 1 || x > maximo) {
            maximo = x;
            // A greater value voids all earlier ties; without the clearing, their positions would
            // remain behind the new one.
            std::fill(posiciones.begin() + 1, posiciones.end(), 0);
            posiciones[1] = static_cast<int>(k);
        } else if (x == maximo) {
            // Slot 1 already holds the first source with this value, so ties take the first free
            // slot from 2 on, which keeps the positions increasing.
            for (size_t j = 2; j <= fuentes; ++j) {
                if (posiciones[j] != 0) continue;
                posiciones[j] = static_cast<int>(k);
                break;
            }
        }
    }
    return true;
}

} // namespace

bool EjecutaMXM(Sesion& s, int n) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const auto& destino = p.DestinoInstruccion[static_cast<size_t>(n)];
    std::vector<int> posiciones;
    float maximo = 0;
    if (!BuscaMaximos(s, n, posiciones, maximo)) return false;
    const size_t d = static_cast<size_t>(destino[0]);
    const size_t fuentes = posiciones.size() - 1;
    // A filled slot d + 1 means more ties than destinations. The test comes before any write, so a
    // rejected case keeps its destination values.
    if (d < fuentes && posiciones[d + 1] != 0) {
        // Counts all the ties for the message: with one destination and the slots 2, 3, 0, 0, t
        // stays at 2.
        size_t t = d + 1;
        while (t < fuentes && posiciones[t + 1] != 0) ++t;
        s.MensajeError = "Cuestionario " + TextoEntero(s.Proyecto.CasoActual) + "\n" +
                         TextoEntero(static_cast<long long>(t)) + " máximos (" + TextoReal(maximo) + ")\n" +
                         "No alcanzan las columnas de destino (" + TextoEntero(static_cast<long long>(d)) + ")";
        return false;
    }
    for (size_t j = 1; j <= d; ++j) {
        // There may be more destinations than sources; those beyond the last maximum are written
        // as empty.
        const int posicion = j <= fuentes ? posiciones[j] : 0;
        GrabaValorColumna(s, destino[j], posicion != 0 ? static_cast<float>(posicion) : ValorVacioReal, 0);
    }
    return true;
}

// Writes a single value: that of the first source holding the maximum.
bool EjecutaMAX(Sesion& s, int n) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& origen = p.OrigenInstruccion[i];
    // Without sources there is no maximum to write.
    if (origen[0] < 1) {
        s.MensajeError = "TIENE QUE HABER AL MENOS 1 COLUMNA DE ORIGEN EN\n" + p.TextoInstruccion[i];
        return false;
    }
    std::vector<int> posiciones;
    float maximo = 0;
    if (!BuscaMaximos(s, n, posiciones, maximo)) return false;
    // The column is read again, so recoding, weights and scale decide which source wins but do not
    // alter what is written. If 1 is recoded to 9, sources 1 and 2 give 1. Slot 1 is filled
    // because at least one source was required above.
    const float valor =
        static_cast<float>(ValorColumna(s, static_cast<int16_t>(origen[static_cast<size_t>(posiciones[1])])));
    GrabaValorColumna(s, p.DestinoInstruccion[i][1], valor, p.DecimalesInstruccion[i]);
    return true;
}

} // namespace orva
