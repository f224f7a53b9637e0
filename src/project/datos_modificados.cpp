#include "project/datos_modificados.h"

#include <algorithm>
#include <cmath>

#include "sesion/sesion.h"

namespace orva {

void MarcaDatosModificados(Sesion& s, int32_t caso) {
    s.Datos.DatosSinExportar = 1;
    s.Proyecto.TablasDesactualizadas = 1;
    std::vector<bool>& calculado = s.Sintaxis.Temp.CasoCalculado;
    if (caso > 0 && static_cast<size_t>(caso) < calculado.size()) {
        calculado[static_cast<size_t>(caso)] = false;
        return;
    }
    s.Proyecto.EdicionDesactualizada = -1;
    // The marks follow the number of cases; those of new cases are off.
    const auto casos = static_cast<size_t>(std::max(0L, std::lround(s.Proyecto.NumCasos)));
    calculado.resize(casos + 1, false);
}

} // namespace orva
