// The direct import of fixed-width text and card images into the open project:
// the one entry point of the callers that bring cases as a text file (the data
// editor's card import, the new projects from a sheet or an SPSS file, the
// tablet and web-data updates).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orva {

struct Sesion;

// Loads the text file `Arc` (a path as text; "" asks the user with the file
// dialog and receives the chosen one) into the data file. `Modo` 0 replaces the
// cases from case 1 on (the data file is cut at the new count); any other value
// appends after the last case. `Cues1` > 0 reads the file as card images: the
// questionnaire number at characters Cues1..Cues2, the card number (1..300) at
// Tar1..Tar2; the cards of each questionnaire are assembled into one record in
// an intermediate file of the work folder, which `Arc` names afterwards.
//
// The whole file is checked before the first record is written: on a refusal
// the message is shown, left in MensajeError, and the data and header are as
// they were. A cancelled dialog leaves "Cancela" in MensajeError, silently.
// MensajeError is not cleared on entry.
void ImportarTextoDirecto(Sesion& s, std::string& Arc, int16_t Modo, int16_t Cues1 = 0, int16_t Cues2 = 0,
                          int16_t Tar1 = 0, int16_t Tar2 = 0);

// Why line `n` (from 1) of a file to import cannot be a record of `columnas`
// columns (a control character, more characters than columns): the refusal
// the import shows, or "" when it can.
std::string RechazoLineaImportada(long n, std::string_view linea, int32_t columnas);

// ImportarTextoDirecto(s, Arc, 0) of records its caller wrote aside and
// checked as it wrote them: `lineas` records, `rechazo` the
// RechazoLineaImportada of the first one refused ("" when none was);
// `reemplaza` puts them in place of the cases as one change, throwing on
// failure. The same messages, and the cases as they were on a refusal or a failure.
void ImportarRegistrosVerificados(Sesion& s, long lineas, const std::string& rechazo,
                                  const std::function<void()>& reemplaza);

} // namespace orva
