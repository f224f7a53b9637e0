// PROYECTO > Excel: a new project from a project sheet (row 1 names, row 2
// titles, row 3 categories, row 4 PPD texts, one case per row from row 5 on).
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "imports/codigos_importados.h"
#include "platform/archivos.h"

namespace orva {

struct Sesion;

struct VariableHoja {
    std::string nombre;
    std::string titulo;
    std::string categorias;
    std::string ppd;
    bool texto = false;
    int menciones = 1;
    int ancho = 1;
    int inicio = 0;   // first record column, set by the writer
    bool ceros = false;   // a zero carries a label: the field holds it as zeros
};

// A case cell holding a number that the sheet's date or time format shows as no number ("03/01/2026").
struct CeldaFormateada {
    int fila = 0, columna = 0;
    std::string texto;   // as shown
};

struct HojaProyecto {
    std::vector<VariableHoja> variables;
    int32_t casos = 0;
    fs::path libro;                                 // its file name is the study title
    std::vector<std::string> avisos;                // labels left out, told after the import
    long columnas = 0;                              // set by DisponeHoja
    std::string estructura;                         // the structure text, set by DisponeHoja
    // Where the reading stopped, for telling the user what it left out.
    size_t columnaEnBlanco = 0;   // sheet column of the blank name that ended the variables (0: none)
    size_t nombresSinLeer = 0;    // names in row 1 after it
    size_t filaEnBlanco = 0;      // sheet row of the blank row that ended the cases (0: the sheet's end)
    size_t filasSinLeer = 0;      // rows holding something after it
    // The cleaned case cells, one case a line (cells parted by TAB), written by
    // LeeHojaProyecto beside the sheet's text and read again by the writer: no
    // case is held in memory.
    fs::path archivoCasos;
    // Case cells (sheet row and column) whose text is not the one the sheet
    // shows, in a file beside the text, a line each in the order of the rows
    // ("row TAB column TAB kind TAB number", set before the reading; empty: none):
    // kind "x", a General number of more than 15 digits, taken whole; kind "f",
    // a number that its format shows as another number or as none ("12%",
    // "1,200"), which a numeric variable takes as the number the cell holds and
    // a text variable as the sheet shows it.
    fs::path numeros;
    // Dates and times shown as no number, the first of each column (set before
    // the reading): their variables are read as text, and told.
    std::vector<CeldaFormateada> formateadas;
    // Set by the walk of a workbook, which cleans the cases as it reads them:
    // the variables measured (kind, width, mentions), `casos`, `archivoCasos`,
    // where the cases end and what follows, and the values of each variable
    // (for the codes of its labels). The sheet's text then holds rows 1 to 4.
    bool casosLeidos = false;
    std::vector<ValoresVariable> valoresCasos;
};

// The case cells of a project sheet cleaned (double quotes and control
// characters blanks; outside a text variable each value whole, one blank
// between them, every number as its field reads it back), each variable
// measured, and written to the cases file a case a line, cells parted by TAB.
class LimpiezaCasos {
public:
    // Opens `h.archivoCasos`. The kind of each variable is read from
    // `h.variables` cell by cell; a variable of `conCategorias` keeps its numbers.
    bool Abre(HojaProyecto& h, const std::vector<bool>& conCategorias);
    // The cell of the next variable of the case at hand (the variables in order,
    // each once). Its longest run between the characters that part values (a
    // text variable's: its trimmed length) when the cleaning measured it, else -1.
    long Celda(std::string_view celda);
    // Ends the case at hand.
    void FinCaso();
    // Closes the file: false when it could not be written.
    bool Cierra();

    std::vector<ValoresVariable> valores;

private:
    HojaProyecto* h_ = nullptr;
    std::vector<bool> conCategorias_;
    std::ofstream casos_;
    std::string bloque_;
    size_t j_ = 0;
};

// Whether a sheet's number format shows its number as a date or a time: a
// token of year, month, day, hour, minute or second (y m d h s, either case),
// AM/PM or A/P, or elapsed time ("[h]", "[mm]"), outside quoted text, escaped
// and padding characters and the brackets of a colour, condition or locale.
bool FormatoDeFecha(std::string_view formato);

// Whether a PPD text (row 4) makes its variable a text variable: it holds the item A.
bool PpdDeTexto(std::string_view ppd);

// Reads the sheet saved as tab-separated text (rows end at CR; a lone LF stays
// inside a cell) a row at a time and checks it: rows 1 to 4 are kept, the
// cases are cleaned and measured (each variable's kind, mentions and width)
// and written to `hoja.casos`. Returns "" or the message to show; the checks of
// names, titles, categories and references stop at the first failure.
std::string LeeHojaProyecto(Sesion& s, const fs::path& texto, HojaProyecto& hoja);

// The cells of a row of the sheet's text as the reading keeps them: row 1
// whole (`variables` SIZE_MAX); a later row up to the variables (the cells
// before the first blank name of row 1) and, when a cell after them is not
// blank, that one cell more, which is all the reading asks of them (whether
// the row is blank). Views of `linea`.
void CeldasFilaHoja(std::string_view linea, size_t variables, std::vector<std::string_view>& celdas);
// The same for every row of a whole text (rows end at a CR, cells at a TAB).
std::vector<std::vector<std::string>> FilasHojaProyecto(const std::string& contenido);

// The workbook's active sheet written as the sheet's text at `texto` and read
// as the project's sheet, within one budget for the workbook: "" or why not,
// naming the file. `combinadas` receives the merged block holding the blank
// name that ended the variables ("B1:C1"; "" when none), `formulas` the notice
// of formula cells read empty. Nothing of the session changes but the work
// folder's files.
std::string LeeLibroProyecto(Sesion& s, const fs::path& libro, const fs::path& texto, HojaProyecto& hoja,
                             std::string& combinadas, std::string& formulas);

// Lays the variables out in the record and builds the structure text: "" or
// the refusal (too many columns, a structure that would not load). Run before
// the open project is left.
std::string DisponeHoja(Sesion& s, HojaProyecto& hoja);
// What the reading of the sheet left out, for the user once the project is
// built: how many variables and cases were read and why each list stopped,
// when anything was left behind. `combinadas` is the merged block holding the
// blank name ("B1:C1"; "" when none); `formulas` the notice of formula cells
// read empty. "" when nothing was left out.
std::string AvisoLecturaHoja(const HojaProyecto& hoja, const std::string& combinadas, const std::string& formulas);

// Builds the sheet's project (record layout, cases, structure text) beside the
// open project and puts it in place of this window's project NUEVO, which is
// opened with its default tables syntax. The open project is left only for the
// finished one: a failure leaves it as it was (MensajeError says why).
void GrabaProyectoHoja(Sesion& s, HojaProyecto& hoja);

// The menu command: leaves the project, asks for the workbook and builds the project.
void MnuProyectoExcel(Sesion& s);

} // namespace orva
