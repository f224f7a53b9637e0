// State of the syntax engine: the temporaries of the edition language and the
// global filter cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

struct Temporarias {
    int16_t NumTemporarias = 0;
    std::vector<std::string> TitulosTemporarias{""};      // 0..NumTemporarias
    // ValoresTemporarias[t][case], t 0..NumTemporarias, case 0..NumCasos.
    std::vector<std::vector<float>> ValoresTemporarias{std::vector<float>{}};
    std::vector<std::string> NombresTemporarias{""};      // 0..k+1, k+1 the empty sentinel
    std::vector<int16_t> InicioTemporaria{0};             // 0..k+1
    std::vector<bool> CasoCalculado;                      // 0..NumCasos
};

struct EstadoSintaxis {
    Temporarias Temp;
    std::string FiltroTexto;
    int16_t FiltroInvalido = 0;
};

} // namespace orva
