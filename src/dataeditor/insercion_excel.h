// The insertion of worksheet columns into the cases: the state of its dialog
// (frmInsertarExcel) as the procedures read and write it, the conversion of a
// sheet into a matrix of text cells, and the two procedures: Importar writes
// the sheet's columns into existing columns, matching the cases by the
// project's identifier; Importar3 adds new columns at the end of every record
// with their structure lines, matching the cases by the identifier columns typed
// in the dialog.
#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orva {

struct Sesion;
class LibroPorFilas;

// What the dialog holds. Texts are Windows-1252; the path is the path text.
struct DialogoInsercion {
    int16_t Modo = 0;                       // 1 by identifier, 3 new columns (2 does nothing)
    std::string Texto_archivo;              // the chosen workbook; "" none
    std::string Texto_IDs;                  // identifier columns of mode 3
    std::vector<std::string> Lista_hojas;   // worksheet names, in workbook order
    std::vector<bool> Seleccionadas;        // parallel to Lista_hojas
    std::string Texto_mensajes;             // progress texts and the report (CR LF lines)
    std::string Caption = "Insertar datos de planilla Excel";
    // The window shows Texto_mensajes and Caption now (progress during a run).
    std::function<void()> Refresca;
};

// One worksheet as text cells: Celda(k, r), sheet column k 1..h (the non-blank
// cells of the header line), row r 1..m (a walk keeps row 1 alone).
struct MatrizHoja {
    std::string Nombre;
    int32_t h = 0;
    std::vector<std::vector<std::string>> Filas;   // Filas[r - 1][k - 1]
    std::vector<std::string> Titulos;              // per column, from "#" lines (mode 3); index k - 1
    std::string Aviso;                             // for the report: formula cells read empty ("" none)

    int32_t m() const { return static_cast<int32_t>(Filas.size()); }
    const std::string& Celda(int32_t k, int32_t r) const;
};

// The worksheet names of a workbook (.xlsx or .xls); "" or the failure.
std::string LeeHojasLibro(const std::string& archivo, std::vector<std::string>& hojas);

// Converts the sheet at position `k` (0-based) of the dialog's workbook a row
// at a time: cells as the spreadsheet shows them, trimmed, line breaks and
// tabs read as blanks; rows whose every cell is blank are skipped; the first
// other row is the header line; a row is stored when its first cell is not
// blank. With `titulos`, rows whose first cell starts with "#" are title lines
// instead. `fila` gets each stored row (r from 1; one cell per header column)
// and returns false to stop. `matriz` receives the sheet's name, its columns
// (h) and row 1, and once the walk is done the titles and the notice of
// formulas read empty: no row is kept. "" or the failure.
std::string RecorreHojaInsercion(LibroPorFilas& libro, size_t k, bool titulos, MatrizHoja& matriz,
                                 const std::function<bool(int32_t r, const std::vector<std::string_view>& fila)>& fila);
// The dialog's workbook opened for its sheets to be walked (each procedure
// takes a sheet in one walk): "" or the failure.
std::string AbreLibroInsercion(const DialogoInsercion& d, LibroPorFilas& libro);
// The same walk with every row kept in `matriz` (a small sheet, as a test looks
// at it). Progress texts go through `progreso` (the row's number).
std::string ConvierteHoja(const DialogoInsercion& d, size_t k, bool titulos, MatrizHoja& matriz,
                          const std::function<void(int32_t fila)>& progreso = {});

// The positions of the selected sheets, in list order; none: the message "No
// hay hojas seleccionadas" and false.
bool HojasSeleccionadas(Sesion& s, const DialogoInsercion& d, std::vector<size_t>& hojas);

// The keys of a sheet's rows met so far, to tell a repeated one: a key that a
// case holds is marked on that case (what this keeps is bounded by the cases),
// any other is kept as a hash of it (a row that no case takes costs a hash).
class ClavesVistas {
public:
    explicit ClavesVistas(int32_t casos) : deCaso_(static_cast<size_t>(std::max(casos, 0)) + 1, false) {}
    // True the first time `clave` is met; `caso` is the case that holds it (0: none).
    bool Nueva(std::string_view clave, int32_t caso);

private:
    std::vector<bool> deCaso_;
    std::unordered_set<size_t> otras_;
};

// The separator line of the reports.
inline const std::string kSeparadorInforme = std::string(200, '-') + "\r\n";

// The buttons "Informar errores" (Index 0) and "Importar" (Index 1) by Modo.
void EjecutaInsercion(Sesion& s, DialogoInsercion& d, int16_t Index);

// Insert by identifier (Modo 1).
void Importar(Sesion& s, DialogoInsercion& d, int16_t Index);
// Insert of new columns (Modo 3).
void Importar3(Sesion& s, DialogoInsercion& d, int16_t Index);

// The names of the variables that the columns of an inserted sheet become, one
// per sheet column (consecutive columns under one header, whatever its case,
// are one multiple variable and share it): each header named by the imports'
// one naming routine, free of the project's names and of each other; each
// change told in `avisos`.
std::vector<std::string> NombresInsertados(const Sesion& s, const MatrizHoja& matriz, std::vector<std::string>& avisos);

// The block of structure lines of one inserted sheet (see Importar3): `nombres`
// those of NombresInsertados, `inicio` the first new column, `anchoId` the
// width of the first `p` columns, `ancho` of the others.
std::string BloqueEstructura(const MatrizHoja& matriz, const std::vector<std::string>& nombres, int32_t p,
                             int32_t inicio, int32_t anchoId, int32_t ancho);

} // namespace orva
