// AGR: adds codes to the code list held by the destination columns.
#include "platform/numeros.h"
#include "records/codificacion.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "edition/comandos.h"

namespace orva {

// Gathers the codes already in the destination and the new ones in one list, recodes, removes
// repeats, and writes the list back without gaps. Nothing is written until the result is known to
// fit.
bool EjecutaAGR(Sesion& s, int n) {
    ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const CampoEdicion* destino = p.DestinoResuelto[i].data();
    const CampoEdicion* origen = p.OrigenResuelto[i].data();
    const auto& v = p.ValoresV[i];
    const size_t d = static_cast<size_t>(p.DestinoInstruccion[i][0]);
    const size_t fuentes = static_cast<size_t>(p.OrigenInstruccion[i][0]);
    const size_t valoresV = static_cast<size_t>(v[0]);
    const float vacio = static_cast<float>(ValorVacio);

    // The working list lives in the program, as long as it ever needs to be.
    std::vector<float>& trabajo = p.ListaTrabajo;
    // Each destination and each source or V value adds at most one entry, so the writes through
    // lista need no further bounds check.
    const size_t maximo = d + (fuentes > 0 ? fuentes : valoresV);
    if (trabajo.size() < maximo) trabajo.resize(maximo);
    // Taken after the resize, which may move the storage. The vector never shrinks, so largo, not
    // its size, tells how many entries belong to this case.
    float* lista = trabajo.data();
    size_t largo = 0;
    for (size_t j = 1; j <= d; ++j) {
        const float x = static_cast<float>(ValorCampo(s, destino[j]));
        if (x != vacio) lista[largo++] = x;
    }
    if (fuentes > 0) {
        // With sources, the V values only filter what is taken; without them, they are themselves
        // the codes to add.
        const bool conV = valoresV > 0;
        for (size_t k = 1; k <= fuentes; ++k) {
            const float x = static_cast<float>(ValorCampo(s, origen[k]));
            if (x != vacio && (!conV || EstaEnLista(v, x))) lista[largo++] = x;
        }
    } else {
        for (size_t k = 1; k <= valoresV; ++k) lista[largo++] = v[k];
    }

    // The codes already in the destination are recoded and scaled too, not just the new ones.
    for (size_t a = 0; a < largo; ++a)
        if (lista[a] != vacio) lista[a] = EscalaValor(p, n, RecodificaValor(p, n, lista[a]));

    // Compares after recoding, so different codes that became equal count as repeats. The first
    // one stays: 3, 5, 3 leaves 3 and 5.
    if (p.RepInstruccion[i] != 1) {
        for (size_t a = 0; a < largo; ++a) {
            if (lista[a] == vacio) continue;
            for (size_t b = a + 1; b < largo; ++b)
                if (lista[b] == lista[a]) lista[b] = vacio;
        }
    }

    size_t cuenta = 0;
    for (size_t a = 0; a < largo; ++a)
        if (lista[a] != vacio) ++cuenta;
    if (cuenta > d) {
        s.MensajeError = "Caso " + TextoEntero(s.Proyecto.CasoActual) +
                         "\n No alcanzan las variables en\n" + p.TextoInstruccion[i];
        return false;
    }

    const int16_t decimales = p.DecimalesInstruccion[i];
    size_t j = 1;
    for (size_t a = 0; a < largo; ++a)
        if (lista[a] != vacio) GrabaValorCampo(s, destino[j++], lista[a], decimales);
    // Blanks the destinations left over: 3 and 5 in three columns leave the third empty.
    for (; j <= d; ++j) GrabaValorCampo(s, destino[j], vacio, decimales);
    return true;
}

} // namespace orva
