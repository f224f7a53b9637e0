/*
 * Finds and counts the cases that meet a filter condition. The condition is compiled once into the
 * session, then each case tried is loaded as the current record and tested against condition 1.
 * PreparaBusqueda must therefore succeed before a search or count, and the compiled filter must
 * still be in place when the editor moves to the case found, because its column comes from there.
 */
#include "dataeditor/busqueda_casos.h"

#include <cmath>
#include <exception>

#include "dataeditor/pantalla.h"
#include "dataeditor/teclas.h"
#include "platform/numeros.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/condiciones.h"
#include "syntax/referencias.h"

namespace orva {

namespace {


// The first column of the first term of condition 1; 0 when it names none.
int32_t PrimeraColumnaCondicion(const Sesion& s) {
    const CondicionesCompiladas& f = s.Sintaxis.FiltroCompilado;
    if (f.L < 1) return 0;
    const size_t i = f.Columna(1, 1, 1);
    // Slot 0 must hold at least 1 before slot 1 is taken as a column.
    if (i >= f.ColumnasCondicion.size() || f.ColumnasCondicion[f.Columna(1, 1, 0)] < 1) return 0;
    return static_cast<int32_t>(RedondeaPar(f.ColumnasCondicion[i]));
}

} // namespace

bool PreparaBusqueda(Sesion& s, const std::string& condicion) {
    std::string texto = condicion;
    // An error left from earlier would otherwise block compilation here and make every evaluation
    // return -1.
    s.MensajeError.clear();
    ResuelveNombres(s, texto);
    if (s.MensajeError.empty()) CompilaFiltros(s, texto);
    // A condition that does not compile would find nothing and look like an empty filter: say why.
    if (!s.MensajeError.empty()) {
        const std::string mensaje = s.MensajeError;
        s.MensajeError.clear();
        s.UI->Mensaje(mensaje, Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    return true;
}

// Returns 1 when the case meets the condition, 0 when not, and -1 on an error, whose text stays in
// MensajeError.
int EvaluaCasoBusqueda(Sesion& s, int32_t k) {
    LeeRegistro(s, k);
    const bool cumple = EvaluaFiltro(s, 1);
    if (!s.MensajeError.empty()) return -1;
    return cumple ? 1 : 0;
}

void VaACasoEncontrado(Sesion& s, int32_t k) {
    s.Datos.CasoEditor = k;
    s.Datos.ColumnaActual = PrimeraColumnaCondicion(s);
    s.Datos.BufferEdicion.clear();
    MuestraDatos(s);
}

// Tests `desde` itself and stops at the last case without wrapping.
Hallazgo BuscaDesde(Sesion& s, int32_t desde) {
    const int32_t casos = s.Proyecto.Casos();
    for (int32_t k = std::max(desde, 1); k <= casos; ++k) {
        const int r = EvaluaCasoBusqueda(s, k);
        if (r < 0) return {0, true};
        if (r > 0) return {k, false};
    }
    return {};
}

// Starts after `desde` and tests it last: with 5 cases and `desde` 3, the order is 4, 5, 1, 2, 3,
// with a beep before 1.
Hallazgo BuscaConVuelta(Sesion& s, int32_t desde) {
    const int32_t casos = s.Proyecto.Casos();
    int32_t k = desde;
    for (int32_t intento = 1; intento <= casos; ++intento) {
        ++k;
        if (k > casos) {
            k = 1;
            s.UI->Pita();
        }
        const int r = EvaluaCasoBusqueda(s, k);
        if (r < 0) return {0, true};
        if (r > 0) return {k, false};
    }
    return {};
}

std::optional<int32_t> CuentaCasos(Sesion& s) {
    const int32_t casos = s.Proyecto.Casos();
    int32_t n = 0;
    for (int32_t k = 1; k <= casos; ++k) {
        const int r = EvaluaCasoBusqueda(s, k);
        if (r < 0) return std::nullopt;
        // Errors have already returned, so r is 0 or 1 here.
        n += r;
    }
    return n;
}

std::string TextoCuenta(int32_t n) {
    if (n == 0) return "NO HAY CUESTIONARIOS EN ESTE FILTRO";
    return "HAY " + TextoEntero(n) + " CUESTIONARIOS EN ESTE FILTRO";
}

void MnuFiltroSiguiente(Sesion& s) {
    if (CambiosNoGrabados(s)) return;
    Hallazgo h;
    try {
        if (!PreparaBusqueda(s, s.Datos.MeFiltro)) return;
        h = BuscaDesde(s, s.Datos.CasoEditor + 1);
    } catch (const std::exception&) {
        s.MensajeError.clear();
        s.UI->Mensaje("Error en la definición del filtro");
        return;
    }
    if (h.error) return;
    if (h.caso == 0) {
        s.UI->Mensaje("Cuestionario no encontrado");
        return;
    }
    VaACasoEncontrado(s, h.caso);
}

} // namespace orva
