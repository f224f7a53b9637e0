// The translation dictionary of OPCIONES > Diccionario: a one-sheet workbook of
// phrases (first column) and their translations (second column) loaded into
// the session, closed, and listed (the entries, and the labels the tables met
// that it does not know).
#pragma once

#include <string>
#include <vector>

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// The entries of a dictionary read from a sheet: phrases and translations from
// index 1, and the phrases without a translation from index 1 (index 0 empty).
struct DiccionarioLeido {
    std::vector<std::string> frases{""};
    std::vector<std::string> traducciones{""};
    std::vector<std::string> sinTraduccion{""};
};

// Opens the workbook and reads its sheet a row at a time: a sheet without any
// translated row still gives one empty entry, so that the dictionary counts as
// open; a row with a third non-empty column, or with a translation and no
// phrase, stops the reading (its cells, a line of each, and the message). When
// the whole sheet reads, its dictionary takes the place of the session's one
// (the missing phrases start again). Any refusal is shown and leaves the
// dictionary in use as it was. True when loaded.
bool CargaDiccionario(Sesion& s, const fs::path& ruta);

// True when a dictionary is open (at least one entry, even an empty one).
bool HayDiccionario(const Sesion& s);

// Abrir: chooses the workbook (the project's folder first), loads it, and in
// Navegación rebuilds the navigation list.
void MnuDiccionarioAbrir(Sesion& s);
// Cerrar: the dictionary goes, the lists stay.
void MnuDiccionarioCerrar(Sesion& s);

// The texts Completar and Mostrar put into the viewer; "" and the message
// "No ha abierto ningún diccionario" shown when no dictionary is open.
bool TextoFrasesFaltantes(Sesion& s, std::string& texto);
bool TextoDiccionario(Sesion& s, std::string& texto);

// The caption of Completar's viewer.
inline constexpr const char* kTituloFrasesFaltantes = "Frases que no están en el diccionario";

} // namespace orva
