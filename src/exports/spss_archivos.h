// The output side of the SPSS exports: a widths pass over the exported records
// (every case in every rotation that passes the filter), the field list and the
// dictionary of the syntax, a data pass that writes one fixed-width line per
// record, and the two files, both written aside and put in place together at
// the end, so that a failure leaves neither a new data file nor a new syntax.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "exports/spss_plan.h"

namespace orva {

namespace fs = std::filesystem;

struct Sesion;

// What differs between the exports that write the files.
struct FormaArchivosSpss {
    fs::path Datos;                    // the data file
    fs::path Sintaxis;                 // the syntax file
    fs::path DatosEnSintaxis;          // how the DATA LIST line names the data file
    bool Progreso = false;             // panel 4 counts the cases and variables
    bool EstadoEtiquetas = true;       // panel 3 "Etiquetas..." while the dictionary is built
    std::string EstadoDatos = "Datos...";
    std::string EstadoSintaxis;        // panel 3 while the syntax is written ("" keeps the last)
    std::string Final;                 // a last command after the syntax, without a line end
    // Labels longer than this are cut to it, and told (0: written whole).
    size_t LargoEtiquetas = 0;
};

// One field as the syntax defines it, for the reading of what the package kept.
struct CampoSpss {
    std::string Nombre;
    bool Texto = false;                    // a YA field
    std::string Etiqueta;                  // its variable label, as written between apostrophes
    std::string Perdidos;                  // its missing values, as written ("" none)
    // Its value labels: the value as written ("1", "-2.5") and the label.
    std::vector<std::pair<std::string, std::string>> Valores;
    // Its columns in the data line (from 1).
    int32_t Desde = 0, Hasta = 0;
};

// What the passes wrote.
struct ResultadoArchivosSpss {
    long Registros = 0;                    // the lines of the data file
    std::vector<std::string> Recortadas;   // the labels cut: "SEXO", "SEXO, valor 1" ...
    std::vector<std::string> Renombradas;  // the notice of each name given otherwise than asked
    // The texts written with a blank for each control byte or byte without a
    // character in Windows-1252 ("CIUDAD, caso 5", "SEXO, valor 1"): the first
    // ones, and how many there were.
    std::vector<std::string> Blanqueados;
    long TotalBlanqueados = 0;
    std::vector<CampoSpss> Campos;         // every field, in the order of the data
};

// What the user is told of the texts the files hold otherwise than the project
// ("" when nothing), each list after an empty line.
std::string AvisoArchivosSpss(const ResultadoArchivosSpss& r);

// Runs the passes and writes both files. False after the failure was shown; both
// files are then as they were.
bool GrabaArchivosSpss(Sesion& s, PlanSpss& plan, const FormaArchivosSpss& forma,
                       ResultadoArchivosSpss* resultado = nullptr);

// A path as the syntax names it: between apostrophes (each one doubled) when
// Windows-1252 text of characters the package reads on one line names that very
// path, else as the hexadecimal string of its bytes, which the package takes as
// they are.
std::string RutaEnSintaxisSpss(const fs::path& ruta);

// The syntax text from its parts (exposed for the tests of its layout).
std::string TextoSintaxisSpss(const fs::path& datosEnSintaxis, const std::string& campos,
                              const std::string& diccionario, const std::string& final);

} // namespace orva
