// State of the cleaning: the rule tables read from the cleaning syntax, their
// compiled conditions and edition blocks, and what the last reading saw (so
// that an unchanged syntax is not read again after every answer typed).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sesion/estado_sintaxis.h"

namespace orva {

// The rule tables: entries (m, k) for part m = 0..D and rule k = 0..C.
struct ReglasLimpieza {
    int32_t D = 2;
    int32_t C = 0;
    std::vector<std::string> TipoRegla;
    std::vector<std::string> TextoRegla;
    std::vector<std::string> MensajeRegla;
    std::vector<std::string> ColumnaRegla;
    std::vector<int16_t> CondicionRegla;
    std::vector<int32_t> InicioColumnasRegla;
    std::vector<int32_t> FinColumnasRegla;
    std::vector<int32_t> InicioCodigosRegla;
    std::vector<int32_t> FinCodigosRegla;
    std::vector<float> ListasLimpieza{0.0f};            // element 0 unused
    std::vector<std::string> TextosCondicionLimpieza{""};

    size_t I(int32_t m, int32_t k) const { return static_cast<size_t>(m) * static_cast<size_t>(C + 1) + static_cast<size_t>(k); }

    // Empty tables for parts 0..d and rules 0..c.
    void Dimensiona(int32_t d, int32_t c) {
        D = d;
        C = c;
        const size_t n = static_cast<size_t>(d + 1) * static_cast<size_t>(c + 1);
        TipoRegla.assign(n, "");
        TextoRegla.assign(n, "");
        MensajeRegla.assign(n, "");
        ColumnaRegla.assign(n, "");
        CondicionRegla.assign(n, 0);
        InicioColumnasRegla.assign(n, 0);
        FinColumnasRegla.assign(n, 0);
        InicioCodigosRegla.assign(n, 0);
        FinCodigosRegla.assign(n, 0);
        ListasLimpieza.assign(1, 0.0f);
        TextosCondicionLimpieza.assign(1, "");
    }
};

// What the last reading of the cleaning syntax saw.
struct LecturaLimpieza {
    std::string TextoLeido;
    long InicioSeleccionLeido = 0;
    long LargoSeleccionLeido = 0;
    std::string ComandosLeidos;
    int16_t MarcaInicioLeida = 0;
    int16_t MarcaFinLeida = 0;
    std::string ComandosCompilados;   // "" = the tables in place are not valid
};

// How the weighting finds the cell of each case of a grouping whose conditions
// read nothing but field bytes: once per combination of those bytes, kept in a
// table, where its measured cost says that spares work (the program); always
// or never through the table (the benchmarks and tests that set the two ways
// against each other). The cells are the same either way.
enum class TablaCeldas { PorCosto, Siempre, Nunca };

struct CeldasPonderacion {
    TablaCeldas Tabla = TablaCeldas::PorCosto;
    long Evaluadas = 0;   // the cases whose conditions the last weighting run evaluated, in all its groupings
};

struct EstadoLimpieza {
    ReglasLimpieza Reglas;
    CondicionesCompiladas CondicionesLimpieza;
    std::string EdoLimpieza;
    LecturaLimpieza Lectura;
    bool EnCurso = false;   // a cleaning run is going (a second one is refused)
    CeldasPonderacion Ponderacion;
    // Shows the report's workbook ("" or why not); empty: the desktop's program.
    std::function<std::string(const std::filesystem::path&)> MuestraInforme;
};

} // namespace orva
