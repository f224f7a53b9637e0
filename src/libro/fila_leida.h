// A row of a sheet as the readers hand it over (libro_filas.h), and as the
// rows travel as bytes (libro_filas_binarias.h): its cells with something in
// them, each a view of the text the reading keeps.
#pragma once

#include "libro/libro.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// A cell that holds something: a number, a text, or a formula saved without
// its computed value (read as empty: `texto` holds the formula).
struct CeldaLeida {
    int columna = 0;
    TipoValor tipo = TipoValor::Vacio;
    double numero = 0;
    std::string_view texto;
    // The cell's number format ("" General): a number is shown through it.
    std::string_view formato;
    // Its number counts dates from 1904, as its workbook does (Hoja::fechas1904).
    bool fechas1904 = false;
    // For the readers: the text's place in the workbook's shared table (kPropio: none).
    static constexpr uint32_t kPropio = UINT32_MAX;
    uint32_t compartido = kPropio;

    // The cell as the sheet shows it: a number through its format (written into
    // `numero`, which the view then shows), a text as it is, a formula as empty.
    std::string_view Mostrado(std::string& numeroMostrado) const;
};

// One row: its number and its cells with something in them, by column.
struct FilaLeida {
    int numero = 0;
    double alto = -1;   // a height of its own, in points (-1: none)
    std::vector<CeldaLeida> celdas;
};

} // namespace orva
