/*
 * Answers questions about a process mode from one constant table. The readers that take a session
 * look up ProcesoActual at each call, so a mode change needs no refresh, and ModoDeCaja searches
 * the same rows by box.
 */
#include "sesion/procesos.h"

#include <array>

#include "sesion/sesion.h"

namespace orva {

namespace {

// The mode 0 row must stay first, since DefinicionDe falls back on it; the searches compare
// values, not positions.
constexpr std::array<DefinicionProceso, 11> kProcesos{{
    {ProcesoNinguno, "", 0, ""},
    {ProcesoTablas, "Tablas", 1, "tab"},
    {ProcesoInicio, "Inicio", 2, "uno"},
    {ProcesoExportacion, "Exportación", 3, "exp"},
    {ProcesoEdicion, "Edición", 4, "edo"},
    {ProcesoNavegacion, "Navegación", 0, ""},
    {ProcesoLimpieza, "Limpieza", 6, "lim"},
    {ProcesoImportacion, "Importación", 5, "imp"},
    {ProcesoPonderacion, "Ponderación", 7, "pnd"},
    {ProcesoSecuenciador, "Secuenciador", 8, "scd"},
    {ProcesoMultivariados, "Multivariados", 9, "mul"},
}};

} // namespace

const DefinicionProceso& DefinicionDe(int16_t modo) {
    for (const DefinicionProceso& p : kProcesos)
        if (p.modo == modo) return p;
    return kProcesos[0];
}

std::string ProcesoNombre(const Sesion& s) { return DefinicionDe(s.Ventana.ProcesoActual).nombre; }
int16_t ProcesoTexto(const Sesion& s) { return DefinicionDe(s.Ventana.ProcesoActual).caja; }
std::string ProcesoExtension(const Sesion& s) { return DefinicionDe(s.Ventana.ProcesoActual).extension; }

// Box and mode numbers differ: box 5 gives mode 7.
int16_t ModoDeCaja(int16_t caja) {
    if (caja < 1) return ProcesoNinguno;
    for (const DefinicionProceso& p : kProcesos)
        if (p.caja == caja) return p.modo;
    return ProcesoNinguno;
}

} // namespace orva
