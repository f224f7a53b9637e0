// PROYECTO > SPSS: a new project from a .sav data file, its dictionary turned
// into the record layout and the structure text; and UTILITARIOS > Listar
// variables SPSS, the dictionary as a plain-text listing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// One variable of the file as the conversion completes it.
struct VariableImportada {
    std::string nombre;
    std::string etiqueta;
    // The value labels: the value as the data fields hold it, and its label.
    std::vector<std::pair<std::string, std::string>> etiquetas;
    std::string textoEtiquetas;   // "value label" lines (CR LF): equal texts share one code list
    int ancho = 2;
    int inicio = 0;               // first record column
    size_t gemela = 0;            // the first variable with the same value labels (itself when none)
    long cabeza = -1;             // for a member of a multiple-response group, its first variable
    std::string menciones;        // for a group's first variable: its start column, "/" and that of its last member
};

// Label twins, shared widths, groups (when `multiples`), start columns: the
// layout of the record. Returns the number of columns.
long DisponeVariables(std::vector<VariableImportada>& v, bool multiples);

// "" when every code of every variable can be written (the shared code rule),
// otherwise the refusal naming the variable.
std::string VerificaCodigosImportados(Sesion& s, const std::vector<VariableImportada>& v);

// The structure text: general title, then one block per variable that is not a group member.
std::string EstructuraImportada(std::vector<VariableImportada>& v, const std::string& archivo);

// The text of a value of the file as the program writes it into a field: a
// number in its shortest form, a text without outer blanks (line breaks and TAB
// as blanks), the system-missing value as "".
struct VariableSav;
struct ValorSav;
std::string TextoValorImportado(const VariableSav& variable, const ValorSav& valor);

// The command PROYECTO > SPSS.
void MnuProyectoSPSS(Sesion& s);
// The project built from `sav` once the file is chosen (`multiples`: detect
// multiple-response groups). Reports through message boxes.
void ImportaProyectoSav(Sesion& s, const fs::path& sav, bool multiples);

// UTILITARIOS > Listar variables SPSS; ListaVariablesSav writes the listing of a
// chosen file and returns its path ("" after a failure, shown).
void MnuOpcionesUtilVariablesSpss(Sesion& s);
fs::path ListaVariablesSav(Sesion& s, const fs::path& sav);

} // namespace orva
