// The statistics package's data files (.sav): their dictionary (variables,
// labels, value labels, formats, missing values) and their cases, read and
// written with ReadStat. Text crosses as Windows-1252; the files hold UTF-8.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/texto_cercano.h"

namespace orva {

namespace fs = std::filesystem;

// One value: a number (or the system-missing value) of a numeric variable, or
// the text of a text variable. A number may be a NaN or an infinity: the
// package's HIGHEST and LOWEST are read as the infinities they stand for.
struct ValorSav {
    double numero = 0;
    bool perdidoSistema = false;
    std::string texto;

    static ValorSav Numero(double n) { return ValorSav{n, false, {}}; }
    static ValorSav Texto(std::string t) { return ValorSav{0, false, std::move(t)}; }
    static ValorSav Perdido() { return ValorSav{0, true, {}}; }
    bool operator==(const ValorSav&) const = default;
};

// A print format: its type ("F", "A", "COMMA", "DATE" ...), width and decimals.
struct FormatoSav {
    std::string tipo = "F";
    int ancho = 8;
    int decimales = 2;
    bool operator==(const FormatoSav&) const = default;
};

struct EtiquetaValorSav {
    ValorSav valor;
    std::string etiqueta;
    bool operator==(const EtiquetaValorSav&) const = default;
};

// A user-missing value (desde == hasta) or range of values.
struct PerdidoSav {
    ValorSav desde;
    ValorSav hasta;
    bool operator==(const PerdidoSav&) const = default;
};

struct VariableSav {
    std::string nombre;
    std::string etiqueta;                 // "" when it has none
    bool esTexto = false;
    int anchoTexto = 0;                   // bytes a text variable holds in the file
    FormatoSav formato;
    std::vector<EtiquetaValorSav> etiquetasValor;   // in the file's order
    std::vector<PerdidoSav> perdidos;
};

struct DiccionarioSav {
    std::string etiquetaArchivo;
    std::vector<VariableSav> variables;
    // As the header declares it or, when it leaves it unknown, as the data hold
    // them; -1 when still unknown (data compressed with zlib, or that end inside a case).
    long casos = -1;
    // Characters that Windows-1252 lacks, read as their closest letter.
    LetrasCambiadas cambiados;
    // What else the reading had to decide for the user to know (a character set named wrongly).
    std::vector<std::string> avisos;
};

// Receives each case, its values in the order of the variables; false stops the reading.
using RecibeCasoSav = std::function<bool(const std::vector<ValorSav>& valores)>;
// Fills the values of case `caso` (0-based), one per variable.
using DaCasoSav = std::function<void(long caso, std::vector<ValorSav>& valores)>;

// Reads the dictionary of a .sav file and, when `porCaso` is given, its cases in
// order. Returns "" or the reason it could not be read (Spanish).
std::string LeeSav(const fs::path& ruta, DiccionarioSav& diccionario, const RecibeCasoSav& porCaso = {});

// Writes a compressed .sav file of `casos` cases: written beside `ruta` and
// renamed over it only when complete. Returns "" or the reason (Spanish).
std::string GrabaSav(const fs::path& ruta, const DiccionarioSav& diccionario, long casos,
                     const DaCasoSav& daCaso);

// The text of a value as the package shows it: a number with the decimals of
// the variable's format ("3.00" for F8.2, "12" for F8.0), "" for the
// system-missing value, a text without its trailing blanks. Dates and times
// show as the number the file holds.
std::string TextoValorSav(const VariableSav& variable, const ValorSav& valor);

// The missing values of a variable in the package's syntax, as its MISSING
// VALUES command takes them: numbers, or a range "8 THRU 9" whose ends may be
// LO (LOWEST) and HI (HIGHEST), and one number more; or, of a text variable,
// texts between apostrophes (one doubled inside) or words without blanks; up
// to three values, parted by blanks or commas. "" gives none. False when the
// text is not that.
bool LeePerdidosSav(std::string_view texto, bool esTexto, std::vector<PerdidoSav>& perdidos);
// The same text (the range first): "8 THRU 9 1", "LO THRU 0", "'na' 'x'", or
// without `comillas` the texts as words ("na x"). Numbers in their shortest form.
std::string TextoPerdidosSav(const std::vector<PerdidoSav>& perdidos, bool esTexto, bool comillas = true);

// Reads a format text such as "F8.2", "A20" or "DATE11"; false when it is not one.
bool LeeFormatoSav(std::string_view texto, FormatoSav& formato);
// The text of a format ("F8.2", "A20", "DATE11").
std::string TextoFormatoSav(const FormatoSav& formato);

} // namespace orva
