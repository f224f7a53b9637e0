// State of the table output that the other subsystems read or reset.
#pragma once

#include <string>

namespace orva {

struct EstadoSalida {
    std::string HistorialExcel;
};

} // namespace orva
