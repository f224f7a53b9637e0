// The plan of the SPSS exports (the syntax and data files, the run through the
// statistics package and the project export): the Y statements of the export
// syntax read into exported variables with their names, titles, missing values
// and recodes, after the rotation and the filter of the data passes are set up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exports/plan_exportacion.h"

namespace orva {

struct Sesion;

// Kinds of exported variables.
enum : int16_t { ClaseY = 1, ClaseYS = 2, ClaseYA = 3, ClaseYB = 4 };

// One Y statement of the selection.
struct VariableExportada {
    std::string Enunciado;                    // as read (for messages)
    int16_t Clase = ClaseY;
    std::vector<int16_t> Columnas;            // columns, temporaries or special variables, in list order
    std::vector<int16_t> CodigosEtiquetados;  // YB: the labelled codes of the first column, ascending
    std::string Nombre;                       // base name of its fields
    bool NombreEspecial = false;              // a special variable's own name (Caso, Peso ...), which yields to the user's
    std::string Titulo;                       // variable label of its fields
    std::string ValoresPerdidos;              // as written into the syntax ("" none)
    std::vector<float> Recodificacion;        // from, to, from, to ...
    // Filled by the widths pass: the width of each field; empty when no record passed.
    std::vector<int32_t> Anchos;
};

struct PlanSpss {
    SentenciasExportacion Sentencias;
    std::string Nombre;     // the NOMBRE value
    std::string Archivo;    // the ARCHIVO value
    std::vector<VariableExportada> Variables;
};

// Reads the export syntax: the statements, the EDO blocks, NOMBRE, ROTAR, FILTRO,
// ARCHIVO, the rotation and the filter, then the Y statements phase by phase
// (kinds and subcommands, columns, names, titles, missing values, recodes). False
// after the refusal was shown (or silently for a blank Exportación box).
bool LeePlanSpss(Sesion& s, const FormaExportacion& forma, PlanSpss& plan);

// A value recoded by the first pair whose "from" equals it.
float Recodifica(const VariableExportada& v, float valor);

} // namespace orva
