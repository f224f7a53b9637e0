// The appearance settings of the main window: the font and colours of the
// syntax boxes and the table grid, and whether the button bar shows. They are
// read from the settings store every time they are applied.
#pragma once

#include <string>

namespace orva {

struct Sesion;

// The text settings as they apply; each `hay...` false when its setting is empty.
struct AparienciaTexto {
    std::string nombre;   // "" = keep the box's font
    bool hayTamano = false;
    int tamano = 9;       // points, the stored real rounded half to even
    bool hayNegrita = false;
    bool negrita = false;
    bool hayColorFuente = false;
    long colorFuente = 0;  // Windows colour numbers
    bool hayColorFondo = false;
    long colorFondo = 16777215;
    bool hayColorFondoSegundo = false;
    long colorFondoSegundo = 15396590;
};
AparienciaTexto LeeAparienciaTexto(Sesion& s);

// A truth value as the settings write it ("True", "False", a number).
bool LeeVerdad(const std::string& texto);

// OPCIONES > Botones: "1" becomes "0", anything else "1". The caller lays out.
void AlternaBotones(Sesion& s);
// Apariencia > Restaurar: the six text settings go back to their defaults.
void RestauraAparienciaTexto(Sesion& s);
// Apariencia > Botones > Restaurar.
void RestauraColorBotones(Sesion& s);
// A colour command: the colour chooser starts at the setting's colour; the
// choice is stored as its decimal number. False when cancelled (nothing changes).
bool EligeColorParametro(Sesion& s, const std::string& clave);
// Apariencia > Fuente: the chooser starts at the stored font and the given
// text colour; name, size (a real, C locale) and bold are stored. False when cancelled.
bool EligeFuenteTexto(Sesion& s, long colorTexto);

} // namespace orva
