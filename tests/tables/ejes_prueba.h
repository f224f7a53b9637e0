// Element lists and accumulators written by hand for the table tests.
#pragma once

#include <string>
#include <vector>

#include "sesion/estado_constructor.h"
#include "sesion/estado_tablas.h"

namespace orva::prueba {

// The value a numeric row holds for a position without one.
inline constexpr float Ausente = -10000001.0f;

inline void EjeDeMascaras(DatosEje& e, const std::vector<std::string>& mascaras) {
    e = DatosEje{};
    e.Meje.insert(e.Meje.end(), mascaras.begin(), mascaras.end());
    e.Neje.resize(e.Meje.size(), "e");
    e.Feje.resize(e.Meje.size(), "");
}

// An element list of the given labels and kinds (element 0 left empty).
inline void EjeDeEtiquetas(DatosEje& e, const std::vector<std::string>& etiquetas,
                           const std::vector<std::string>& tipos) {
    e.Neje = {""};
    e.Feje = {""};
    e.Neje.insert(e.Neje.end(), etiquetas.begin(), etiquetas.end());
    e.Feje.insert(e.Feje.end(), tipos.begin(), tipos.end());
}

// Count cells by [Y element - 1][X element - 1]; weighted counts are `peso` times them.
inline void LlenaCasilleros(Acumuladores& c, const std::vector<std::vector<double>>& n, double peso = 1) {
    const auto nY = static_cast<int32_t>(n.size()), nX = static_cast<int32_t>(n[0].size());
    c.Redimensiona(nX, nY);
    for (int32_t y = 1; y <= nY; ++y)
        for (int32_t x = 1; x <= nX; ++x) {
            c(0, x, y) = 1;
            c(1, x, y) = n[y - 1][x - 1];
            c(2, x, y) = n[y - 1][x - 1] * peso;
        }
}

} // namespace orva::prueba
