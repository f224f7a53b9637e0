// State of the cross-tabulation engine that the lower layers read: the
// rotation mapping, the automatic coding of text fields and the weight variable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct EstadoTablas {
    int16_t RotacionActual = 1;
    std::vector<int16_t> IndiceRotado;                    // 0..NumColumnas+NumTemporarias
    std::vector<std::vector<int16_t>> TablaRotaciones;    // [rotation][slot]
    std::vector<std::string> EtiquetasRotacion{""};       // 0..R

    // Automatic coding of open text fields.
    int16_t AnchoAutomatico = 0;
    std::vector<int16_t> ColumnasAutomaticas;             // 1..NumColumnas, -1 = coded
    std::string TextosAutomaticos;

    int16_t ColumnaPonderacion = 0;
};

} // namespace orva
