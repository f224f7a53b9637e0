// The tablet-survey update: PROYECTO > Actualizar Datos de Tablets runs the
// Survey To Go exporter with the clauses of the Inicio syntax's BASE STG
// statement, reads the workbooks it leaves in its output folder and replaces
// all cases of the project with them; UTILITARIOS > Survey To Go only starts
// the exporter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

struct Sesion;
class LibroPorFilas;
class RegistrosAdelantados;

// The exporter's command line from the clauses (",user u,pass p,..."): its
// arguments, one each, and what it reads on its standard input. The password
// never goes on the command line: "/pass=-" tells the exporter to read it as the
// first line of its input. `excel` is false when the output is left to the user.
struct LlamadaExportador {
    std::vector<std::string> argumentos;
    std::string entrada;
    bool excel = true;
};
LlamadaExportador ArgumentosExportador(const std::string& clausulas, const fs::path& salida);

// A column of an exported sheet named in row 1 (the first column is never read).
struct ColumnaExportada {
    int columna = 0;          // in the sheet
    std::string nombre;       // its name, trimmed and upper-cased, without its "_Ok"
    long mencion = 1;         // the mention its name addresses
    int16_t variable = 0;     // the structure's variable of that name (0: none, the column is not read)
    size_t mayor = 0;         // the longest of its values as written into a record
};

// The first sheet of one exported workbook, measured a row at a time: row 1
// names the columns, the following rows are one interview each up to the last
// that holds a value; column 1 holds the interview's identifier. Nothing of
// the rows is kept but what aligns the workbooks.
struct HojaExportada {
    fs::path ruta;
    // The workbook, open: its first walk is kept for the walks after it.
    std::shared_ptr<LibroPorFilas> libro;
    std::string archivo;                     // its file name, for the messages
    std::string primera;                     // cell A1 as shown
    std::vector<ColumnaExportada> columnas;  // in the order of row 1
    size_t filas = 0;                        // interviews
    // For a workbook that is not the last: the record of each interview (its
    // row in the last workbook, which gives the order), from AlineaHojas.
    std::vector<uint32_t> registros;
    // For the only workbook of an export: its records, written as it was measured.
    std::shared_ptr<RegistrosAdelantados> registrosAdelantados;
};

// Opens every file of the output folder as a workbook and measures its first
// sheet (the values of each column as the variable its name addresses takes
// them): "" or the message that stops the run. With `registros`, an export of
// one workbook has its records written in the same walk, for ImportaRegistros.
std::string LeeHojasExportadas(const fs::path& carpeta, std::vector<HojaExportada>& hojas, Sesion& s,
                               bool registros = false);

// Puts the interviews of every workbook in the order of the last one's
// identifiers (a walk of each workbook): "" or why the sheets cannot be put
// together (unequal row counts, an identifier missing, extra or repeated).
std::string AlineaHojas(std::vector<HojaExportada>& hojas);

// The viewer's lines of the columns that do not fit the structure ("" when all fit).
std::string ProblemasRegistros(Sesion& s, const std::vector<HojaExportada>& hojas);

// Writes one record of NumColumnas characters per interview into `datos`, a
// line each, walking the workbooks again: "" or why not.
std::string GrabaRegistros(Sesion& s, const std::vector<HojaExportada>& hojas, const fs::path& datos);

// Replaces every case of the project with the interviews, as ImportarTextoDirecto
// does (its messages, MensajeError): the records GrabaRegistros wrote at `datos`,
// or those of the only workbook, written beside the data file as it was measured.
void ImportaRegistros(Sesion& s, const std::vector<HojaExportada>& hojas, const fs::path& datos);

// The menu commands.
void MnuProyectoActualizarDatosSTG(Sesion& s);
void MnuSTG(Sesion& s);

} // namespace orva
