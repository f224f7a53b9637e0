// FIJ and BIN: a list of codes laid out with one destination column per code.
#include "records/codificacion.h"
#include "records/valores.h"
#include "sesion/sesion.h"
#include "edition/comandos.h"

namespace orva {

namespace {


// FIJ writes each code into its column, BIN writes 1 there. A refused write is left
// in MensajeError for the loop: the command goes on with its other writes.
bool Coloca(Sesion& s, int n, bool binario) {
    const ProgramaEdicion& p = s.Sintaxis.Edicion;
    const size_t i = static_cast<size_t>(n);
    const auto& destino = p.DestinoInstruccion[i];
    const auto& origen = p.OrigenInstruccion[i];
    const auto& v = p.ValoresV[i];
    const size_t d = static_cast<size_t>(destino[0]);
    const size_t m = static_cast<size_t>(v[0]);
    if (m > 0 && m != d) {
        s.MensajeError = p.SentenciaInstruccion[i] +
                         " : NO COINCIDEN CANTIDADES DE COLUMNAS DE DESTINO Y CANTIDADES DE VALORES";
        return false;
    }
    // Without sources the destinations' own values are the codes, read before any write.
    const auto& lectura = origen[0] > 0 ? origen : destino;
    std::vector<float> codigos;
    for (size_t k = 1; k <= static_cast<size_t>(lectura[0]); ++k)
        codigos.push_back(static_cast<float>(ValorColumna(s, static_cast<int16_t>(lectura[k]))));

    for (size_t j = 1; j <= d; ++j) GrabaValorColumna(s, destino[j], ValorVacioReal, 0);
    for (float codigo : codigos) {
        if (codigo == ValorVacioReal) continue;
        for (size_t j = 1; j <= d; ++j) {
            const float propio = m > 0 ? v[j] : static_cast<float>(j);
            if (propio != codigo) continue;
            GrabaValorColumna(s, destino[j], binario ? 1.0f : codigo, 0);
            break;
        }
    }
    return true;
}

} // namespace

bool EjecutaFIJ(Sesion& s, int n) { return Coloca(s, n, false); }

bool EjecutaBIN(Sesion& s, int n) { return Coloca(s, n, true); }

} // namespace orva
