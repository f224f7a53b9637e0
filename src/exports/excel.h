// SALIDA EXCEL, the default export: the cases of the project with the names,
// titles and code lists of the chosen variables, in one workbook with the sheets
// "Matriz", "Etiquetas1", "Etiquetas2" and "Lista". Three steps: the plan read
// from the export syntax, the matrix of texts built in memory, the workbook.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exports/plan_exportacion.h"
#include "libro/libro.h"
#include "libro/libro_flujo.h"

namespace orva {

struct Sesion;
namespace fs = std::filesystem;

// One Y, YS or YA statement of the selection.
struct VariableExcel {
    std::string Enunciado;                 // as read (after the cut at "!")
    bool Textual = false;                  // YA: the field's characters
    std::string Variable;                  // the reference written after the kind
    std::vector<int16_t> Columnas;         // one per mention column
    bool Etiquetas = false;                // ETI: the code labels instead of the values
    std::vector<std::pair<double, std::string>> Recodificacion;   // REC: from -> to text
    int16_t Multiple = 2;                  // 1: one sheet column per column
    std::string Titulo;                    // TIT ("" = the variable's own title)
    std::string Nombre;
};

struct OpcionesExportacionExcel {
    std::string Filtro;
    std::string Rotacion;
    std::string Separador = "_";
    int16_t Multiple = 2;
    int16_t Formato = -1;      // key columns of "Lista"; -1: only "Matriz"
    int16_t Blancos = 1;       // 0: blank values are left out of "Lista"
    std::string Patron;        // NOMBRE
};

struct PlanExcel {
    SentenciasExportacion Sentencias;
    OpcionesExportacionExcel Opciones;
    std::vector<VariableExcel> Variables;
};

// One column of the "Matriz" sheet. Categories: "code = label" lines, each ended
// by the character of code 1.
struct ColumnaSalida {
    std::string Nombre, Titulo, Categorias;
    bool Numerica = true;      // a Y column: its cells that read as numbers are numbers
};

struct MatrizDatos {
    size_t Filas = 0, Columnas = 0;
    std::vector<std::string> Celdas;   // row by row
    const std::string& Celda(size_t fila, size_t columna) const { return Celdas[fila * Columnas + columna]; }
};


// The plan: the statement check, the local statements and their subcommands, the
// rotation, the filter and the global options. False after the refusal was shown
// (or silently for a blank Exportación box).
bool LeePlanExcel(Sesion& s, PlanExcel& plan);

// The sheet columns, the number of rows and what the rows are made from.
struct MatrizExcel {
    std::vector<ColumnaSalida> Columnas;
    size_t Filas = 0;                                // the cases and rotations that pass the filter
    std::vector<std::vector<std::string>> Textos;    // per variable: its title and code labels, translated
    size_t Ancho = 0;                                // the longest list of labels
};

// The row count, the checks of the columns (FORMATO, a first name "ID..."), the
// texts, names, titles and code lists. False after the refusal was shown.
bool PreparaMatrizExcel(Sesion& s, const PlanExcel& plan, MatrizExcel& m);

// The data pass: each row of texts, in order, handed to `porFila` as it is made
// (false from it stops the pass). False when a value was refused (shown).
bool RecorreFilasExcel(Sesion& s, const PlanExcel& plan, const MatrizExcel& m,
                       const std::function<bool(const std::vector<std::string>&)>& porFila);

// Both, with every row kept.
bool ConstruyeMatrizExcel(Sesion& s, const PlanExcel& plan, std::vector<ColumnaSalida>& columnas,
                          MatrizDatos& matriz);

// The workbook, written as the rows come so that no sheet is held in memory:
// the headings of the "Matriz" sheets and the label sheets first, then each row
// into "Matriz" and its lines into "Lista", new sheets begun at the limits (the
// rows of "Matriz" go on in further "Matriz" sheets, each with the three
// heading rows, placed before the label sheets).
class EscritorLibroExcel {
public:
    EscritorLibroExcel(const Sesion& s, const std::vector<ColumnaSalida>& columnas, size_t filas,
                       const OpcionesExportacionExcel& opciones, const LimitesLibro& limites = {});
    ~EscritorLibroExcel();
    void Fila(const std::vector<std::string>& celdas);
    // The workbook at `ruta`: "" or why it failed; `reemplazado` as ReemplazaArchivo's.
    std::string Cierra(const fs::path& ruta, bool* reemplazado = nullptr);
    // The texts cut to what a cell holds, for the run's notice.
    const TextosCortados& Cortados() const;

private:
    struct Hojas;
    std::unique_ptr<Hojas> h_;
};

// The whole export: the workbook is saved in the work folder as
// "<code> <n>.xlsx" and shown.
void ExportarExcel(Sesion& s);

} // namespace orva
