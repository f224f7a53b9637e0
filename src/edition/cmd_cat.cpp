// CAT: writes the positions of the sources that hold one of the V values.
#include "platform/numeros.h"
#include "records/codificacion.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "edition/comandos.h"

namespace orva {

// Writes which sources matched, not what they hold: sources 4, 1, 1 with the V value 1 give 2 and
// 3.
bool EjecutaCAT(Sesion& s, int n) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& destino = p.DestinoResuelto[i];
    const auto& origen = p.OrigenResuelto[i];
    const size_t d = static_cast<size_t>(p.DestinoInstruccion[i][0]);
    const size_t fuentes = static_cast<size_t>(p.OrigenInstruccion[i][0]);

    // Blanking first clears results of an earlier run beyond the last match. It also means that a
    // source which is also a destination is read as empty.
    for (size_t j = 1; j <= d; ++j) GrabaValorCampo(s, destino[j], static_cast<float>(ValorVacio), 0);

    size_t c = 0;
    for (size_t k = 1; k <= fuentes; ++k) {
        float x = static_cast<float>(ValorCampo(s, origen[k]));
        if (!EstaEnLista(p.ValoresV[i], x)) continue;
        // The count is raised before the test, so the match numbered d + 1 is the one that fails;
        // the first d are already written by then.
        if (++c > d) {
            s.MensajeError = "NO ALCANZAN LAS VARIABLES EN\n" + p.TextoInstruccion[i];
            return false;
        }
        GrabaValorCampo(s, destino[c], static_cast<float>(k), 0);
    }
    return true;
}

} // namespace orva
