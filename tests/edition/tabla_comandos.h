// A table of edition instructions run one by one over a fresh copy of a small
// project, each row checking the temporaries, the data columns or the refusal.
#pragma once

#include <string>
#include <vector>

#include "proyecto_edicion.h"

namespace orva::prueba {

struct FilaComando {
    std::string edicion;      // run after "DEC R(12)", so R is columns 31..42 of 30
    std::string temporales;   // R(1), R(2) ... as numbers, "-" for empty ("" = not checked)
    std::string datos;        // the first columns of case 1 afterwards ("" = not checked)
    std::string error;        // the whole MensajeError ("" = none expected)
};

class ConTablaComandos : public ConProyectoEdicion {
protected:
    // Makes the project the rows run over (30 columns, one case).
    virtual void Proyecto() = 0;
    void CorreTabla(const std::vector<FilaComando>& filas);
    // The first n temporaries of case 1, as FilaComando::temporales writes them.
    std::string Temporales(size_t n);
};

} // namespace orva::prueba
