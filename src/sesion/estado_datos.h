// State of the data editor that the other subsystems read or set.
#pragma once

#include <cstdint>
#include <string>

namespace orva {

struct EstadoDatos {
    int32_t CasoEditor = 1;
    int32_t ColumnaActual = 1;
    int16_t DatosSinExportar = 0;
    std::string Label3;   // caption of the editor's message label
};

} // namespace orva
