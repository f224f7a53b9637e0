// What the data editor shows: the cases around the current one as lines of the
// current group of the entry sequence, their identifiers, the labels panel of the
// current field with its highlighted code, and the labels beside them. The texts
// and highlights go to Datos.Pantalla; the window paints them (hook PintaDatos).
#pragma once

#include <cstdint>
#include <string>

namespace orva {

struct Sesion;

// The characters the panes draw with: a rule around the current case, and the
// mark of a blank inside a field.
inline constexpr char kRaya = '\x97';       // em dash
inline constexpr char kPuntos = '\x85';     // horizontal ellipsis

// Loads BufferEdicion when it is "": the stored case, or blanks for the new case.
void CargaBufferEdicion(Sesion& s);

// The display line of entries desde..hasta of the sequence for a record's column
// characters (character c is column c): a field's characters (blanks drawn as
// the ellipsis), a blank for a blank entry, a separator's character in mode 1
// and a blank in any other mode. One character per entry.
std::string ArmaLineaRegistro(const Sesion& s, const std::string& columnas, int32_t desde, int32_t hasta,
                              int16_t modo);

// Redraws the editor from the state: loads the buffer, moves ColumnaActual into
// the sequence, builds every pane, and has the window paint them.
void MuestraDatos(Sesion& s);

// The labels panel: Delta 0 highlights the field's own code (red and bold), 1 the
// next labelled code, -1 the previous one (bold).
void CargaEtiquetas(Sesion& s, int16_t Delta);

// The first column of the field that holds column c.
int32_t PrimeraColumnaCampo(const Sesion& s, int32_t c);

// The editor's caption: folder, project code and study title; the title alone
// for a project without a folder of its own.
std::string TituloDatos(const Sesion& s);

} // namespace orva
