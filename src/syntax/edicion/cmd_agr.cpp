// AGR: adds codes to the code list held by the destination columns.
#include "platform/numeros.h"
#include "project/codificacion.h"
#include "project/valores.h"
#include "sesion/sesion.h"
#include "syntax/edicion/comandos.h"

namespace orva {

// Gathers the destination's codes and the new ones in ListaTrabajo, then writes them back packed
// to the front. With four destinations holding 3 and 5, adding 5 and 8 without recoding leaves 3,
// 5, 8 and an empty one. Element 0 of the instruction's tables is a count.
bool EjecutaAGR(Sesion& s, int n) {
    ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& destino = p.DestinoResuelto[i];
    const auto& origen = p.OrigenResuelto[i];
    const auto& v = p.ValoresV[i];
    const size_t d = static_cast<size_t>(p.DestinoInstruccion[i][0]);
    const size_t fuentes = static_cast<size_t>(p.OrigenInstruccion[i][0]);
    const float vacio = static_cast<float>(ValorVacio);

    std::vector<float>& lista = p.ListaTrabajo;
    lista.clear();
    for (size_t j = 1; j <= d; ++j) {
        float x = static_cast<float>(ValorCampo(s, destino[j]));
        if (x != vacio) lista.push_back(x);
    }
    if (fuentes > 0) {
        // With sources, the values of v only filter what is read, before recoding; without sources
        // they are themselves the codes added.
        const bool conV = v[0] > 0;
        for (size_t k = 1; k <= fuentes; ++k) {
            float x = static_cast<float>(ValorCampo(s, origen[k]));
            if (x != vacio && (!conV || EstaEnLista(v, x))) lista.push_back(x);
        }
    } else {
        for (size_t k = 1; k <= static_cast<size_t>(v[0]); ++k) lista.push_back(v[k]);
    }

    for (float& x : lista)
        if (x != vacio) x = EscalaValor(p, n, RecodificaValor(p, n, x));

    // Done after recoding, so codes that recode to the same value also count as repeats; the first
    // one stays in place. A RepInstruccion of 1 keeps repeats.
    if (p.RepInstruccion[i] != 1) {
        for (size_t a = 0; a < lista.size(); ++a) {
            if (lista[a] == vacio) continue;
            for (size_t b = a + 1; b < lista.size(); ++b)
                if (lista[b] == lista[a]) lista[b] = vacio;
        }
    }

    size_t cuenta = 0;
    for (float x : lista)
        if (x != vacio) ++cuenta;
    // Checked before the first write, so a list that does not fit leaves the destination columns
    // as they were.
    if (cuenta > d) {
        s.MensajeError = "Caso " + TextoEntero(s.Proyecto.CasoActual) +
                         "\n No alcanzan las variables en\n" + p.TextoInstruccion[i];
        return false;
    }

    const int16_t decimales = p.DecimalesInstruccion[i];
    size_t j = 1;
    for (float x : lista)
        if (x != vacio) GrabaValorCampo(s, destino[j++], x, decimales);
    // Columns left over are emptied, or old codes would remain behind the packed list.
    for (; j <= d; ++j) GrabaValorCampo(s, destino[j], vacio, decimales);
    return true;
}

} // namespace orva
