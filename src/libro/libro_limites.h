// What a reading of a workbook keeps and the bounds it reads within: the
// request that AbreLibro takes and hands to the reader of the file's format.
#pragma once

#include "libro/hoja_celdas.h"
#include "libro/libro.h"
#include "libro/presupuesto_libro.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace orva {

// The most XML a reader of .xlsx holds at once (a part read whole, the part of a
// sheet outside its rows, one row): a part that inflates past it is refused
// before it takes more memory than the cells the program can hold.
inline constexpr size_t kXmlRetenido = size_t{128} << 20;
// The most a sheet's part may inflate to: 64 bytes of XML for each of the
// kCeldasHoja cells the program reads of a sheet (a cell of the largest sheet
// takes about 40). A part past it is refused, before it is inflated when the
// package gives its size.
inline constexpr size_t kXmlHoja = size_t{kCeldasHoja} * 64;
// The most the texts of the cells read may cost (each distinct text of a
// workbook's shared table once, and each text of a cell of its own with the
// room of its string): what the workbook's budget lets it keep at all, so that
// a sheet past it is refused naming the row.
inline constexpr size_t kTextosRetenidos = kGuardadoLibro;

// What a reader keeps of a workbook: every sheet is named; the cells are read of
// every sheet, of none (a list of the sheets), of one by position, or of the one
// active when the workbook opens. Sheets whose values reach past kCeldasHoja
// cells from A1 (those read, together) are refused at the first row that
// reaches past them, before its cells are kept; the message names the sheet,
// the workbook and the cell. So are texts that cost more than kTextosRetenidos,
// and a text longer than a cell holds (kLargoCelda). An empty cell is not kept,
// whatever its format.
struct LecturaLibro {
    static constexpr size_t kTodas = SIZE_MAX, kNinguna = SIZE_MAX - 1, kActiva = SIZE_MAX - 2;
    LecturaLibro() = default;
    explicit LecturaLibro(size_t leida) : hoja(leida) {}
    size_t hoja = kTodas;
    size_t xmlRetenido = kXmlRetenido;
    size_t xmlHoja = kXmlHoja;
    size_t textosRetenidos = kTextosRetenidos;
    // The budget of the whole use of the workbook, when its user charges its
    // own copies too (else the reading has one of its own): what the reading
    // inflates, parses and keeps is charged to it, and its message stops it.
    PresupuestoLibro* presupuesto = nullptr;
    // A reader's own rule for each row, checked once the row is read (its cells
    // are in `hoja`) and before the bound of cells: a message stops the reading
    // with it, before the rows after it are kept.
    std::function<std::string(const Hoja& hoja, int fila)> fila;
};

} // namespace orva
