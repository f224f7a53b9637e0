// UTILITARIOS > Exportar a Orva DOS: the open project under a new five-character
// code in the older DOS format: header and data copied, and the structure as the
// DOS programs read it (titles and labels in 50-byte slots, label counts and
// widths one byte per column, and the mention lists of the multiples).
#pragma once

#include <filesystem>
#include <string>

namespace orva {

struct Sesion;

// The three structure files of the DOS format, as bytes.
struct ArchivosDos {
    std::string N, E, L;
};

// Builds them from the structure in memory; false with MensajeError set when the
// labels of a column cannot be read.
bool ArmaArchivosDos(Sesion& s, ArchivosDos& archivos);

// Copies the header and the data and writes the three files into `carpeta` under
// `codigo`, each beside its place first and all put in place once whole, holding
// the code's claim from before its first byte to its last rename; false after a
// refusal or a failure was shown: the code already there ("Ya existe la
// encuesta"), also as a change of it left decided and not completed, claimed by
// another window's save or export, or a failure (what it had written is
// removed, and it says so). What a killed save or export of the code left
// hidden goes when the claim is taken.
bool GrabaProyectoDos(Sesion& s, const std::filesystem::path& carpeta, const std::string& codigo);

// The command: asks for the folder and code with a save dialog.
void MnuOpcionesUtilExportarDOS(Sesion& s);

} // namespace orva
