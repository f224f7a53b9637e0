// Element lists written by hand for the table tests: one element per mask.
#pragma once

#include <string>
#include <vector>

#include "sesion/estado_constructor.h"

namespace orva::prueba {

inline void EjeDeMascaras(DatosEje& e, const std::vector<std::string>& mascaras) {
    e = DatosEje{};
    e.Meje.insert(e.Meje.end(), mascaras.begin(), mascaras.end());
    e.Neje.resize(e.Meje.size(), "e");
    e.Feje.resize(e.Meje.size(), "");
}

} // namespace orva::prueba
