// The navigation list: every table that the selected lines of the tables syntax
// prepare, one row each, with the blocks they stand in written into their
// commands; and, from the whole syntax, the general options and the parameters.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "sesion/sesion.h"

namespace orva {

// Colours of the rows by the kind of their statement (Windows order).
inline constexpr int32_t ColorEjeX = 255;
inline constexpr int32_t ColorFiltroBase = 16711680;
inline constexpr int32_t ColorTablaGrilla = 16711935;
inline constexpr int32_t AltoFilaNavegacion = 350;   // twips

// Rebuilds s.Tablas.Navegacion from the Inicio box and the selected lines of the
// Tablas box (all of it when nothing is selected), with OpcionesGenerales and
// ParametrosP from the whole text. A failure is shown and left in MensajeError.
void GeneraMenuNavegacion(Sesion& s);

// Column 0 of a row as shown: the label's first character, its indentation
// in blanks, no more than `blancos` of them (as many as the place that shows
// it can show), then the rest of the label. kSangriaMaxima is the most a label
// ever held, which what is written out of the rows keeps. At most `largo`
// characters of it: a place that shows a few never copies a label of megabytes.
inline constexpr size_t kSangriaMaxima = 32767;
std::string EtiquetaConSangria(const FilaNavegacion& fila, size_t blancos = kSangriaMaxima,
                               size_t largo = std::string::npos);

// A row's label without its indentation, at most `largo` characters of it.
std::string EtiquetaDeFila(const FilaNavegacion& fila, size_t largo = std::string::npos);

// Column 1 of a row: its command, with the clauses of the filter blocks around
// it that it keeps apart put back; at most `maximo` characters of it.
std::string ComandoDeFila(const FilaNavegacion& fila, size_t maximo = std::string::npos);
// What the grid keeps of a command in its hidden column (never shown; what is
// loaded is ComandoDeFila): its start, where deep filter blocks or a
// continuation make it long.
inline constexpr size_t kLargoComandoMostrado = 256;

// The titles of variables that GeneraEtiqueta has read, kept for the labels
// made after it: the rows of thousands of filters on one variable read its
// title once. By the statement whose label is the title, and by the column.
struct TitulosDeVariables {
    std::unordered_map<std::string, std::string> porSentencia;
    std::unordered_map<long, std::string> porColumna;
    // Statements whose list, read without a failure, names no column: they keep it as their label.
    std::unordered_set<std::string> sinColumna;
};

// Splits a prepared statement into the command `StC` and the label `StL` of its
// row (they may be one string: the statement becomes its command in place). A
// failed title lookup leaves MensajeError set and the label unfinished.
// `enComando` (when given) takes where the label lies in the command, when it
// is a piece of it (the statement's list), else npos. `vistos` (when given):
// the titles read for the labels before, which this one adds to.
void GeneraEtiqueta(Sesion& s, const std::string& St, std::string& StC, std::string& StL,
                    size_t* enComando = nullptr, TitulosDeVariables* vistos = nullptr);

} // namespace orva
