// The files of the nine process syntaxes: their stored form with its integrity
// value, the reader every loader uses, the writer, and the core of the Archivo
// commands and of typing in the syntax boxes (boxes 1..9 of s.Ventana.Cajas).
// A file is named by its path as text (Windows-1252), as the boxes' file names
// are shown and kept (ArchivoSintaxis).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sesion/sesion.h"

namespace orva {

// Integrity value of a syntax text: its CRC-32 as a signed 4-byte integer. The
// empty text gives 0, the value a file without header counts as.
int32_t ControlSintaxis(std::string_view texto);

// The stored form: TAB, ControlSintaxis (4 bytes, little-endian), the text.
std::string FormatoSintaxis(std::string_view texto);

// The file names these routines take, and the names of the boxes' files
// (ArchivoSintaxis), are paths as TextoExactoDeRuta writes them: a file whose name
// Windows-1252 cannot write is still the file the user chose.

// Reads a syntax file, stored form or plain text. Over 32000 bytes it is refused
// ("ARCHIVO MAYOR DE 32K", shown and left in MensajeError) unless aceptaGrande;
// a text whose integrity value differs from the stored one loads with a warning.
// Sets MensajeError on failure and never clears it; `texto` is changed only on success.
void LeeArchivoSintaxis(Sesion& s, const std::string& archivo, std::string& texto, bool aceptaGrande);
// Whether a text of `largo` characters, stored as a syntax file, is read back
// by that reader without aceptaGrande (a program that writes one checks here).
bool CabeEnArchivoSintaxis(size_t largo);
// The most bytes such a file may have.
inline constexpr size_t kMaximoArchivoSintaxis = 32000;

// Writes the stored form over `archivo` (beside it, then renamed), so a failed
// save keeps the old file. Returns "" or the text of the failure. With `ui`, a
// save that only the disk did not confirm (the file holds the text) is told
// there and returns "".
std::string GrabaArchivoSintaxis(const std::string& archivo, std::string_view texto, Interaccion* ui = nullptr);

// File extension of a box's process syntax ("tab", "uno" ... "mul"); "" for another index.
std::string ExtensionCaja(int caja);

// True when the text is empty or holds only blanks (line breaks count as text).
bool SintaxisVacia(std::string_view texto);

// The core of the Archivo commands, called by the window once its dialogs are done.
// Asks "¿ Desea perder los cambios de ..." when the box changed; true to go on.
bool ConfirmaPerderCambios(Sesion& s, int caja);
// Asks "¿ Desea sobreescribir ..." when the file exists; true to go on.
bool ConfirmaSobreescribir(Sesion& s, const std::string& archivo);
// Abrir once a file is chosen: asks about unsaved changes, reads the file (shows a
// refusal in a message box, the box keeping its text) and puts it into the box.
void AbreArchivoEnCaja(Sesion& s, int caja, const std::string& archivo);
// Guardar once a file name is chosen and confirmed: writes the box, clears its flag
// and remembers the path. A failure is shown and left in MensajeError.
void GrabaCajaEnArchivo(Sesion& s, int caja, const std::string& archivo);
// Nuevo: empties the box unless the user keeps its changes (MensajeError "Cancelar").
void VaciaCaja(Sesion& s, int caja);

// Sets a box's text as the program does (selection at the start) and tells the window.
void PoneTextoCaja(Sesion& s, int caja, const std::string& texto);
// The change handler of a box: its text changed, by typing or by the program.
void MarcaCajaModificada(Sesion& s, int caja);
// The character a box receives for a typed one: in boxes 1 to 7 "ª" becomes "~"
// and "ç", "Ç" become "@"; boxes 8 and 9 take every character as typed.
char RemapeaTecla(char tecla, int caja);

} // namespace orva
