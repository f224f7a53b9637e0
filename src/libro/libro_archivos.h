// Workbook files: .xlsx written and read, .xls read, delimited text opened and
// saved, a sheet appended to a workbook already on disk, and a finished workbook
// shown with the desktop's default program. Texts are Windows-1252 in the model
// and UTF-8 in the .xlsx files. Every routine returns "" on success or a
// Spanish text saying what failed; none throws.
#pragma once

#include "libro/hoja_celdas.h"
#include "libro/libro.h"
#include "libro/libro_limites.h"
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

// Writes the workbook as .xlsx (written aside and renamed into place, after
// what saves of it cut short left beside it goes); texts cut to what a cell
// holds are noted in `cortados` (when given); `reemplazado` as ReemplazaArchivo's.
std::string GrabaLibro(const Libro& libro, const fs::path& ruta, TextosCortados* cortados = nullptr,
                       bool* reemplazado = nullptr);
// The same, telling the user through `ui` what was cut, and a workbook in place
// whose folder's flush failed as FallaDeGrabacion tells it; "" or why it failed.
std::string GrabaLibroAvisando(Interaccion* ui, const Libro& libro, const fs::path& ruta);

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
// sheet becomes the active one. The file is written aside and renamed; one
// append at a time, and what appends cut short left beside it goes first.
// `agregada`, when given, tells whether the workbook holds the new sheet (a
// failure then came from the flush of its folder afterwards).
std::string AnexaHojaALibro(const fs::path& ruta, const Hoja& hoja, std::string_view quitaPrimera = "",
                            std::string* nombreDado = nullptr, bool* agregada = nullptr);

// True when a spreadsheet program's lock file stands beside the workbook
// (".~lock.<name>#" or "~$<name>"): the program may still hold it open.
bool LibroAbiertoEnOtroPrograma(const fs::path& ruta);

// Shows a saved workbook to the user with the desktop's default program (xdg-open).
std::string MuestraLibro(const fs::path& ruta);

} // namespace orva
