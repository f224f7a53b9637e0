// Workbook files: .xlsx written and read, .xls read, delimited text opened and
// saved, a sheet appended to a workbook already on disk, and a finished workbook
// shown with the desktop's default program. Texts are Windows-1252 in the model
// and UTF-8 in the .xlsx files. Every routine returns "" on success or a
// Spanish text saying what failed; none throws.
#pragma once

#include "libro/hoja_celdas.h"
#include "libro/libro.h"
#include "libro/presupuesto_libro.h"

#include <filesystem>
#include <functional>
#include <string>

namespace orva {

namespace fs = std::filesystem;

class Interaccion;

// Texts the writers cut to what a cell holds (kLargoCelda characters): how
// many, and where the first was ("Matriz!C3").
struct TextosCortados {
    size_t celdas = 0;
    std::string primera;
};
// A cell's text as the writers write it: at most kLargoCelda characters, a
// longer one cut and noted in `cortados` (when given) at that cell.
std::string_view TextoParaCelda(std::string_view texto, TextosCortados* cortados, std::string_view hoja, int fila,
                                int columna);
// The sentence telling the user what was cut ("" when nothing was).
std::string AvisoTextosCortados(const TextosCortados& cortados);

// A cell's number as the writers write it into `b` (room for 32 characters):
// the digits a double needs to read back as itself, a whole number as its
// digits up to where the spreadsheet goes over to the exponent. 0 characters
// for an infinity or a NaN, which the format has not: the writers put the
// error value #NUM! in the cell instead.
size_t NumeroXlsx(char* b, double valor);

// Writes the workbook as .xlsx (written aside and renamed into place); texts
// cut to what a cell holds are noted in `cortados` (when given).
std::string GrabaLibro(const Libro& libro, const fs::path& ruta, TextosCortados* cortados = nullptr);
// The same, telling the user through `ui` what was cut; "" or why it failed.
std::string GrabaLibroAvisando(Interaccion* ui, const Libro& libro, const fs::path& ruta);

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

// True when `texto` holds at `i` the form "_xHHHH_" that .xlsx files give a
// character: a writer escapes the "_" of a literal one ("_x005F_"), so that
// readers keep the text as it is.
bool EscapeXlsxEn(std::string_view texto, size_t i);

// Opens an .xlsx or .xls workbook (told apart by their contents): values,
// number formats, merges, widths, heights and the active sheet. Whatever the
// file holds, the reading ends in a message naming it: past the budget, and
// when memory runs out or a length is refused on the way.
std::string AbreLibro(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura = {});

// The spreadsheet's "open text": one sheet named after the file. Lines end at
// CR LF, CR or LF; with a text qualifier, a field in quotes may hold separators
// and line breaks ("" is a quote inside it).
struct OpcionesTexto {
    char separador = '\t';
    bool calificador = true;       // '"' encloses fields
    bool numerosComoNumeros = true; // a field that reads as a number in the C locale becomes a number
};
std::string AbreTexto(const fs::path& ruta, Libro& libro, const OpcionesTexto& opciones = {});

// The spreadsheet's "save as tab-separated text" of one sheet (default the
// active one): every row from 1 to the last used, every cell from column A to
// the last used column followed by TAB between cells, each row ended by CR;
// cells as shown (numbers through their format); a line feed inside a cell
// stays in it, a CR inside a cell becomes a line feed and a TAB a blank so that
// rows and columns keep their places. Bytes are the model's Windows-1252.
std::string GrabaTexto(const Libro& libro, const fs::path& ruta, size_t hoja = SIZE_MAX);
// A cell as that text holds it, appended to `salida`: a TAB inside it would
// move the cells after it and a CR would end the row, so they become a blank
// and a line feed.
void AgregaCeldaTexto(std::string& salida, std::string_view celda);

// Appends `hoja` as the last sheet of the .xlsx workbook at `ruta`, working on
// the package itself so that the other sheets, charts and everything else of
// the file stay as they are. When the first sheet is named `quitaPrimera`
// (non-empty) and the workbook has another, that sheet is removed. The sheet is
// renamed when its name is taken; `nombreDado` receives its final name. The new
// sheet becomes the active one. The file is written aside and renamed.
std::string AnexaHojaALibro(const fs::path& ruta, const Hoja& hoja, std::string_view quitaPrimera = "",
                            std::string* nombreDado = nullptr);

// True when a spreadsheet program's lock file stands beside the workbook
// (".~lock.<name>#" or "~$<name>"): the program may still hold it open.
bool LibroAbiertoEnOtroPrograma(const fs::path& ruta);

// Shows a saved workbook to the user with the desktop's default program (xdg-open).
std::string MuestraLibro(const fs::path& ruta);

} // namespace orva
