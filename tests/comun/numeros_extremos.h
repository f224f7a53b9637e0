// Numbers that their cell's format takes past the largest double (1e308 as a
// percent) or below its smallest step (a denormal over its power of ten), and
// the engineering format, as openpyxl writes them into a sheet, with what the
// sheet shows of each.
#pragma once

#include <string>
#include <vector>

namespace orva::prueba {

struct CeldaExtrema {
    std::string python;   // the number as Python writes it
    std::string formato;
    std::string mostrado;
};

inline std::vector<CeldaExtrema> CeldasExtremas() {
    return {
        {"1e308", "0%", "1" + std::string(310, '0') + "%"},
        {"-5.4e307", "0.00%", "-54" + std::string(308, '0') + ".00%"},
        {"5e-324", "0.00E+00", "4.94E-324"},
        {"1e-322", "##0.0E+0", "98.8E-324"},   // 1e-322 is held as 9.88131291682493E-323
        {"1749560", "##0.0E+0", "1.7E+6"},
        {"12", "##0.0E+0", "12.0E+0"},
    };
}

// Python lines that put the cells into openpyxl's sheet `ws`, one below
// another from row `fila` of column `columna`.
inline std::string CeldasExtremasEnPython(int fila, int columna) {
    std::string p;
    for (const CeldaExtrema& c : CeldasExtremas())
        p += "ws.cell(" + std::to_string(fila++) + ", " + std::to_string(columna) + ", " + c.python +
             ").number_format = '" + c.formato + "'\n";
    return p;
}

} // namespace orva::prueba
