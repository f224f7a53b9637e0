// Whole cases as lines of plain text: the export of all cases or of listed
// positions, the import that appends the lines of a file as new cases, the
// record-length change and the typing of a text into the current field.
//
// A case text file holds one line per case: the record's columns 1..NumColumnas
// as stored (no weight, no extra zone), each line ended by CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// Writes the lines of the records `posiciones` (in that order, repeats
// included) to a file written aside and renamed over `ruta`. Returns "" or the
// text of the failure (the file is then left as it was); a file in place that
// only the disk did not confirm is told and gives "".
std::string EscribeTextoCasos(Sesion& s, const fs::path& ruta, const std::vector<int32_t>& posiciones);

// The lines of a case text file: a line ends at CR LF, CR or LF (files made on
// Linux); a last line without an end is a line too.
std::vector<std::string_view> LineasTextoCasos(std::string_view contenido);

// The project is one of the user's folders (not the remote data-entry folder
// nor this window's own, where new and network projects live).
bool ProyectoLocal(const Sesion& s);

// Datos > Importar texto, Datos > Exportar texto, Estructura > Longitud de
// cuestionario, Columna > Texto.
void MnuDatosCargar(Sesion& s);
void MnuDatosGuardar(Sesion& s);
void MnuEstructuraLongitud(Sesion& s);
void MnuColumnaTexto(Sesion& s);

// The export of questionnaires in a dialog: the proposed output file, the
// project's <code>.TXT for a local project, "" otherwise.
std::string ArchivoTextoPropuesto(const Sesion& s);
// Aceptar of that dialog: all cases (`todos`) or the positions of `lista` to
// the file named by `archivo`. True when it wrote the file (the dialog closes).
bool ExportaTextoParcial(Sesion& s, bool todos, const std::string& lista, const std::string& archivo);

} // namespace orva
