// Steps shared by the commands that weight their sources.
#include "platform/numeros.h"
#include "sesion/sesion.h"
#include "edition/comandos.h"

namespace orva {

bool PesosCompletos(Sesion& s, int n) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    // Element [0] of both lists holds the count, and the values start at [1].
    const long pesos = static_cast<long>(p.ValoresW[i][0]);
    const long fuentes = static_cast<long>(p.OrigenInstruccion[i][0]);
    // An absent W list passes, and so do surplus weights: with 3 sources, 0, 3 or 4 weights are
    // accepted, while 1 or 2 set MensajeError.
    if (pesos == 0 || pesos >= fuentes) return true;
    s.MensajeError = "HAY MENOS VALORES W (" + TextoEntero(pesos) + ") QUE COLUMNAS DE ORIGEN (" +
                     TextoEntero(fuentes) + ") EN\n" + p.TextoInstruccion[i];
    return false;
}

} // namespace orva
