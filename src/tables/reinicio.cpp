#include "tables/reinicio.h"

#include <cmath>

#include "tables/conteo.h"
#include "tables/eje.h"
#include "tables/filtros_eje.h"
#include "tables/muestra_tabla.h"
#include "tables/navegacion.h"
#include "sesion/procesos.h"

namespace orva {

namespace {


// Bounds taken from the 4-byte real counts are rounded to the nearest whole number.
int32_t RedondeaEntero(double v) { return static_cast<int32_t>(std::lround(v)); }

} // namespace

void ReiniciaCasos(Sesion& s) {
    EstadoTablas& t = s.Tablas;
    const int32_t casos = std::max(0, RedondeaEntero(s.Proyecto.NumCasos));
    s.Proyecto.TablasDesactualizadas = 0;
    s.Sintaxis.Temp.CasoCalculado.assign(static_cast<size_t>(casos) + 1, false);
    t.RotacionActual = 1;
    const int32_t variables =
        RedondeaEntero(static_cast<double>(s.Sintaxis.Temp.NumTemporarias) + s.Proyecto.NumColumnas);
    t.IndiceRotado.assign(static_cast<size_t>(std::max(0, variables)) + 1, 0);
    t.TablaRotaciones.assign(2, std::vector<int16_t>(2, 0));
    t.EtiquetasRotacion.assign(2, "");
    // Every case is in the table in the one rotation there is: no axis filter,
    // and (until a table names one) no weights, every case weighing 1.
    QuitaFiltroEje(t.Universo);
    const auto rotaciones = static_cast<int32_t>(t.TablaRotaciones.size()) - 1;
    s.Proyecto.CasoActual = casos + 1;
    t.RotacionActual = static_cast<int16_t>(rotaciones + 1);

    t.Universo.Pesos.clear();
    t.ColumnaPonderacion = 0;
    t.Filtros = PilaFiltros{};
    s.Sintaxis.FiltroTexto.clear();
    s.Sintaxis.FiltroInvalido = 0;
    t.PropiedadesTabla.clear();
    t.OpcionesGenerales.clear();
    s.Ventana.AnchosPredeterminados = -1;

    // The empty command gives the empty axis in each of the four lists.
    EstadoConstructor& k = s.Constructor;
    for (DatosEje* eje : {&k.EjeX, &k.EjeY, &k.EjeF, &k.EjeE}) GeneraEje(s, "", *eje);
    ProcesaTabla(s);
    MuestraTabla(s);
    if (s.Hooks.MuestraVariableEditada) s.Hooks.MuestraVariableEditada(s);
    if (s.Hooks.FormResize) s.Hooks.FormResize(s);
    if (s.Ventana.ProcesoActual == ProcesoNavegacion) GeneraMenuNavegacion(s);
}

} // namespace orva
