// PROYECTO > SPSS: a new project from a .sav data file, its dictionary turned
// into the record layout and the structure text; and UTILITARIOS > Listar
// variables SPSS, the dictionary as a plain-text listing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "imports/codigos_importados.h"
#include "platform/archivos.h"

namespace orva {

struct Sesion;

// One variable of the file as the conversion completes it.
struct VariableImportada {
    std::string nombre;
    std::string etiqueta;
    // The value labels: the value as the file gives it (its code once
    // FijaCodigosImportados has run), and its label.
    std::vector<std::pair<std::string, std::string>> etiquetas;
    std::string textoEtiquetas;   // "value label" lines (CR LF): equal texts share one code list
    int ancho = 2;
    int inicio = 0;               // first record column
    size_t gemela = 0;            // the first variable with the same value labels (itself when none)
    long cabeza = -1;             // for a member of a multiple-response group, its first variable
    std::string menciones;        // for a group's first variable: its start column, "/" and that of its last member
    ValoresVariable valores;      // of a numeric variable: its values with decimals
    bool ceros = false;           // a zero carries a label: the field holds it as zeros
    // The values the source declares missing, as the structure lists them: each
    // range by its bounds and the values of the data inside it, then the single values.
    std::vector<double> perdidos;
    // The same as the source declares them, ranges as ranges ("8 THRU 9 1",
    // "na x"), for the exports to declare them again (the default clause VP).
    std::string declarados;
    std::string ppd;              // the default clauses, set by EstructuraImportada
};

// Label twins, shared widths, groups (when `multiples`), start columns: the
// layout of the record. Returns the number of columns.
long DisponeVariables(std::vector<VariableImportada>& v, bool multiples);

// The codes of the labels at the widths of the layout (the shared code rule):
// a label that no code can hold is left out and `avisos` names it.
void FijaCodigosImportados(Sesion& s, std::vector<VariableImportada>& v, std::vector<std::string>& avisos);

// The structure text: general title, then one block per variable that is not a group member.
// A name that the structure would read as another gets a free one, told in `avisos`.
std::string EstructuraImportada(const Sesion& s, std::vector<VariableImportada>& v, const std::string& archivo,
                                std::vector<std::string>& avisos);

// The text of a value of the file as the program writes it into a field: a
// number in its shortest form, a text without outer blanks (control characters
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
