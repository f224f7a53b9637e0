// The commands of the edition language behind one dispatch table, and the steps
// they share (recoding and scaling of a value, the restricted-version prompt).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/valores.h"
#include "sesion/estado_sintaxis.h"

namespace orva {

struct Sesion;

// A command runs instruction n on the current case. It returns false when the run
// must stop at once (MensajeError holds why, or is empty after a cancelled prompt);
// true otherwise, possibly leaving an error text for the loop's next check.
using ComandoEdicion = bool (*)(Sesion& s, int n);

// The command of a command word ("COL" for POR, MAS and REC); nullptr when none.
ComandoEdicion BuscaComandoEdicion(std::string_view palabra);

// Recoding of a value by the E pairs and the value after "*" of instruction n.
// (These three run for every value of every case: inline.)
inline float RecodificaValor(const ProgramaEdicion& p, int n, float valor) {
    const auto& e = p.ValoresE[static_cast<size_t>(n)];
    const size_t cuenta = static_cast<size_t>(e[0]);
    for (size_t k = 1; k + 1 <= cuenta; k += 2)
        if (e[k] == valor) return e[k + 1];
    if (p.HayOtrosE[static_cast<size_t>(n)] == 1) return p.ValorOtrosE[static_cast<size_t>(n)];
    return valor;
}
// Scaling: factor times value plus addend; the empty value stays empty.
inline float EscalaValor(const ProgramaEdicion& p, int n, float valor) {
    if (valor == static_cast<float>(ValorVacio)) return valor;
    return p.FactorInstruccion[static_cast<size_t>(n)] * valor + p.SumandoInstruccion[static_cast<size_t>(n)];
}

// True when one of the values of a list (count at [0]) equals `valor`.
inline bool EstaEnLista(const std::vector<float>& lista, float valor) {
    const size_t cuenta = static_cast<size_t>(lista[0]);
    for (size_t k = 1; k <= cuenta; ++k)
        if (lista[k] == valor) return true;
    return false;
}

// The prompt for a feature restricted to projects of version 6.12.27 or later, asked
// in the table modes while the project's version is older. `enunciado` is the
// statement quoted, `restriccion` and `aceptacion` the two lines of the question.
// Returns false when the user cancelled. Marks the edition stale whenever it asks.
bool AceptaVersionRestringida(Sesion& s, const std::string& enunciado,
                              const std::string& restriccion, const std::string& aceptacion);

// The commands of this unit set.
bool EjecutaAGR(Sesion& s, int n);
bool EjecutaCAT(Sesion& s, int n);

// Steps shared by the value commands (pasos.cpp).
// False, with the message set, when the W list of instruction n has values but fewer
// than the instruction's sources: the weight of the sources past its end is unknown.
bool PesosCompletos(Sesion& s, int n);

// Field text commands (cmd_texto.cpp).
bool EjecutaDER(Sesion& s, int n);
bool EjecutaIZQ(Sesion& s, int n);
bool EjecutaBAJ(Sesion& s, int n);
bool EjecutaEXN(Sesion& s, int n);
// Value commands (cmd_valores.cpp).
bool EjecutaVAL(Sesion& s, int n);
bool EjecutaCOL(Sesion& s, int n);
bool EjecutaSUM(Sesion& s, int n);
bool EjecutaMED(Sesion& s, int n);
// Position commands (cmd_posiciones.cpp).
bool EjecutaFIJ(Sesion& s, int n);
bool EjecutaBIN(Sesion& s, int n);
// Quotient, product and interpolation (cmd_cociente.cpp).
bool EjecutaCOC(Sesion& s, int n);
bool EjecutaPRO(Sesion& s, int n);
bool EjecutaYPL(Sesion& s, int n);
// Maximum commands (cmd_maximos.cpp).
bool EjecutaMXM(Sesion& s, int n);
bool EjecutaMAX(Sesion& s, int n);

} // namespace orva
