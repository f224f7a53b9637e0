// State of the table output that the other subsystems read or reset.
#pragma once

#include <string>

namespace orva {

struct EstadoSalida {
    std::string HistorialExcel;
    std::string HistorialPPT;   // the history presentation of the generator's script; kept across projects
};

} // namespace orva
