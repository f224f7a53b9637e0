// PROYECTO > Exportar Proyecto: the project's export definition (a syntax file
// in the project folder) written as an SPSS syntax file and its data file.
#pragma once

#include <filesystem>

namespace orva {

namespace fs = std::filesystem;

struct Sesion;

// The project's export definition: the last file of the project folder (in the
// order the folder lists them) whose name begins with the project code and ends
// with "SPS.EXP", case aside; empty when there is none (the command is then off).
fs::path BuscaEspecificacionProyecto(const Sesion& s);

// The command: the choice of the .SPS file (the .DAT beside it), the definition
// read as the SPSS exports read their syntax, both files written, and the report.
void MnuProyectoExportar(Sesion& s);

} // namespace orva
