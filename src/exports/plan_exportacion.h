// The reading of an export syntax, shared by every export: the frame and the
// statements, the edition blocks, the global statements, the rotation and the
// filter of the data passes, the local statements of the selection with their
// kinds and subcommands, and the names of the exported variables. Each export
// calls these phases in the order of its own checks and gives its own messages
// through the forms below. Every refusal is shown in a message box here, and
// the phase returns false.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/rotaciones.h"

namespace orva {

struct Sesion;

// The statements of one run, as the preprocessor made them.
struct SentenciasExportacion {
    std::vector<std::string> Comandos;   // 1.. the statements
    int16_t Primera = 0;                 // the selection marks: the selected
    int16_t Ultima = 0;                  //   statements lie strictly between them
};

// Where an export's syntax comes from and how it is prepared.
struct FormaExportacion {
    // The Exportación box with its selection (the whole box when nothing is
    // selected; a blank box ends the run silently), or, when set, this text whole
    // (a definition file), all of it selected.
    const std::string* Especificacion = nullptr;
    // Keep "!" and cut every statement at its first "!" (the Excel data export);
    // otherwise "!" starts a comment, like "¡".
    bool CortaEnExclamacion = false;
    // Every statement through ResuelveNombres (quoted multiples to their columns).
    bool ResuelveNombres = true;
    // Cut out and run the EDO blocks first (the Edición syntax when there are none);
    // a failure is shown after `PrefijoEdo` and a CR.
    bool CorreEdo = true;
    std::string PrefijoEdo = "Problema en EDO: ";
};

// The value that the structure gives the field of zeros of a data column (the
// code 10 to the power of its width, which the new-project imports give a
// labelled zero, apart from 10) in the E clause of its mother's default
// clauses (PPD): the exports write that value for it, as the tables count it.
// None when the structure gives none.
std::optional<double> ValorCampoCeros(const Sesion& s, int16_t columna);

// The codes that the E clause of the mother's default clauses (PPD) of a data
// column leaves without a value ("-"), as written: the values its statistics
// leave out, which the SPSS exports declare missing.
std::vector<float> CodigosSinValor(const Sesion& s, int16_t columna);
// Those codes (recoded as exported) as the missing values of an SPSS syntax:
// up to three as they are; more, as the range of the first two written and at
// most one code outside it (the form in which the imports write a source's
// range); "" when there are none or they fit no such form.
std::string PerdidosSpss(const std::vector<float>& codigos);

// The missing values that the default clause VP of the mother's default
// clauses (PPD) of a data column declares (as an SPSS import keeps the
// source's, ranges as ranges), written for the syntax (" 8 THRU 9 1",
// " 'na' 'x'" for a text variable); "" when there is none it can read.
std::string PerdidosDeclarados(const Sesion& s, int16_t columna, bool texto);

// Shows a refusal in a message box and leaves it in MensajeError; returns false.
bool RechazaExportacion(Sesion& s, const std::string& mensaje);

// Runs an export, turning an unexpected failure (a record that cannot be read, a
// disk that fills up) into the message "Error en la exportación: " and its reason.
void ProtegeExportacion(Sesion& s, const std::function<void()>& exporta);

// Frames, preprocesses and prepares the statements. Empties MensajeError first.
bool PreparaSentencias(Sesion& s, const FormaExportacion& forma, SentenciasExportacion& sentencias);

// The value of a global statement: the last statement of all (selected or not, the
// Inicio's included) whose upper-cased text begins with `palabra` ("NOMBRE ",
// "ROTAR", "FILTRO", "ARCHIVO" ...), from the character after it, trimmed. "" when
// there is none; `hay` tells whether there was one.
std::string ValorGlobal(const SentenciasExportacion& sentencias, std::string_view palabra, bool* hay = nullptr);

// RotacionActual 1 and the rotation tables of a ROTAR value (CR written as a clause
// of the value); an empty value gives one rotation, whatever a table had set.
bool PreparaRotaciones(Sesion& s, const std::string& texto, MensajesRotacion estilo);

// The filter of the data passes: the FILTRO value with its quoted multiples
// resolved, compiled as filter 1 (an empty value lets every case pass).
bool PreparaFiltro(Sesion& s, const std::string& texto);

// The file an ARCHIVO value names, its escaped backslashes restored ("\\'" is an
// apostrophe): a bare name lies in the project folder, a relative path is taken
// from there ("\\" or "/").
std::filesystem::path RutaArchivoExportacion(const Sesion& s, const std::string& archivo);

// "<CarpetaTrabajo>/<code> <n>": the stem of a result file of the work folder, n
// drawn from 0 to 999999.
std::filesystem::path BaseArchivoTrabajo(Sesion& s);

// How the local statements (those of the selection that begin with "Y") read.
struct FormaLocales {
    // The kind is the first two characters with a blank appended ("Y ", "YS" ...)
    // and the list runs from the third character; otherwise the kind is the first
    // word and the list follows it (the Excel data export).
    bool ClaseDeDosCaracteres = true;
    std::vector<std::string> Clases;       // the kinds accepted, upper case
    std::string MensajeClase;              // a refused kind; "{E}" stands for the statement
    // The subcommand names accepted, upper case, each between blanks (" NOM T VP ");
    // any other name, the empty one included, is refused with the statement, LF,
    // the name as written and " no es un subcomando válido". Empty: subcommands are
    // only looked up by their keys, and any other piece after a comma is ignored
    // (a title cut at its comma, a trailing comma).
    std::string Subcomandos;
    std::vector<std::pair<std::string, std::string>> Pistas;   // name -> a line added to its refusal
};

struct EnunciadoLocal {
    std::string Enunciado;   // the statement as read
    std::string Clase;       // its kind, upper case ("Y ", "YS" ... or "Y", "YA" ...)
    std::string Lista;       // its variable or column list, up to the first comma, trimmed
    int Ordinal = 0;         // 1.. among the local statements
};

// The local statements in order: the kinds of all are checked first, then their
// subcommands.
bool LeeEnunciadosLocales(Sesion& s, const SentenciasExportacion& sentencias, const FormaLocales& forma,
                          std::vector<EnunciadoLocal>& locales);

// A subcommand's value: "" when absent, a blank when written without a value, else
// the value trimmed and followed by a blank (BuscaClausula).
std::string Subcomando(const EnunciadoLocal& local, std::string_view clave);

// How the exported variables are named.
struct ReglaNombres {
    std::string Patron;              // the NOMBRE value: "<p>COL", "<p>ORD", "...TITULO..."
    bool ReglaTitulo = true;         // "TITULO": the first word of the variable's title
    bool OmiteAlmohadilla = true;    // a structure name that begins with "#" is no name
    bool NombresPropios = false;     // special variables by their own names, temporaries as written
    bool EspecialesPropios = false;  // special variables by their own names (Caso, Peso ...)
};

// The name of a local statement's variable whose first column is `columna`: "c"
// and the column, its structure name, the NOMBRE rule, a NOM subcommand, then its
// macros resolved. False when a title or macro lookup failed (already shown).
// `nombreEspecial`, when given, tells whether the name is a special variable's own name
// that no rule and no NOM replaced.
bool NombraVariable(Sesion& s, const ReglaNombres& regla, const EnunciadoLocal& local, int16_t columna,
                    std::string& nombre, bool* nombreEspecial = nullptr);

// The checks of the names given so far in one run.
struct ControlNombres {
    bool Blancos = true;                 // a name with a blank is refused
    bool Duplicados = true;              // a name given before (case aside) is refused
    std::vector<std::string> Dados;      // the names accepted, in order
};

// Refuses an empty name, a blank in it, a first digit, a final ".", more than 64
// characters and (as the control says) a name given before; keeps it otherwise.
bool CompruebaNombre(Sesion& s, ControlNombres& control, const std::string& nombre, const std::string& enunciado);

} // namespace orva
