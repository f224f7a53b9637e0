// The tablet-survey update: PROYECTO > Actualizar Datos de Tablets runs the
// Survey To Go exporter with the clauses of the Inicio syntax's BASE STG
// statement, reads the workbooks it leaves in its output folder and replaces
// all cases of the project with them; UTILITARIOS > Survey To Go only starts
// the exporter.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

struct Sesion;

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

// The first sheet of one exported workbook: row 1 names, then one interview per
// row; column 1 holds the interview's identifier.
struct HojaExportada {
    std::string archivo;                     // its file name, for the messages
    // By row (0 = names) and column: the identifier first, then the columns
    // named in row 1 in their order (the unnamed ones are not kept).
    std::vector<std::vector<std::string>> celdas;
};

// Opens every file of the output folder as a workbook: "" or the message that
// stops the run.
std::string LeeHojasExportadas(const fs::path& carpeta, std::vector<HojaExportada>& hojas, Sesion& s);

// Puts the rows of every sheet in the order of the last one's identifiers:
// "" or why the sheets cannot be put together (unequal row counts, an
// identifier missing, extra or repeated).
std::string AlineaHojas(std::vector<HojaExportada>& hojas);

// Builds one record of NumColumnas characters per interview from the aligned
// sheets. Returns the viewer's lines of the columns that do not fit the
// structure ("" when all fit).
std::string ArmaRegistros(Sesion& s, const std::vector<HojaExportada>& hojas, std::vector<std::string>& registros);

// The menu commands.
void MnuProyectoActualizarDatosSTG(Sesion& s);
void MnuSTG(Sesion& s);

} // namespace orva
