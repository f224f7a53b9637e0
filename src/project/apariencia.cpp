/*
 * Turns the appearance settings, stored as text under one key each, into typed values and back.
 * Lee fetches the raw text, LeeColor and LeeVerdad convert it, and LeeAparienciaTexto gathers the
 * results. The chooser commands start from the stored values and write the new ones. No function
 * keeps state between calls.
 */
#include "project/apariencia.h"

#include "platform/interaccion.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/parametros.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

// RestauraAparienciaTexto removes exactly these keys; a text setting added to LeeAparienciaTexto
// has to be listed here too, or restoring would leave it.
constexpr const char* kClavesTexto[] = {"Orvawin_NombreFuenteTexto", "Orvawin_BoldFuenteTexto",
                                        "Orvawin_ColorFuenteTexto", "Orvawin_ColorFondoTexto",
                                        "Orvawin_TamañoFuenteTexto", "Orvawin_ColorFondoTextoSegundo"};

std::string Lee(Sesion& s, const std::string& clave) {
    std::string v;
    LeeParametro(s, clave, v);
    return v;
}

// A colour setting; false when empty, or a number no colour can be (as if empty).
bool LeeColor(Sesion& s, const std::string& clave, long& color) {
    const std::string v = Recorta(Lee(s, clave));
    if (v.empty()) return false;
    const std::optional<long> n = EnteroSiCabe<long>(Val(v));
    // Without a usable number `color` is left untouched, so the caller's default stands.
    if (!n) return false;
    color = *n;
    return true;
}

} // namespace

// Outer blanks and case do not matter. A text that is none of the words is taken as a number, so
// "-1" is true and "0" false.
bool LeeVerdad(const std::string& texto) {
    const std::string t = Mayusculas(Recorta(texto));
    if (t == "TRUE" || t == "VERDADERO") return true;
    if (t == "FALSE" || t == "FALSO" || t.empty()) return false;
    return Val(t) != 0;
}

AparienciaTexto LeeAparienciaTexto(Sesion& s) {
    AparienciaTexto a;
    a.nombre = Recorta(Lee(s, "Orvawin_NombreFuenteTexto"));
    // A size no font can take leaves the size alone, as an empty setting does.
    if (const std::string t = Recorta(Lee(s, "Orvawin_TamañoFuenteTexto")); !t.empty()) {
        // A stored 8.5 gives 8, and 9.5 gives 10.
        if (const std::optional<int> n = EnteroSiCabe<int>(RedondeaPar(Val(t)))) {
            a.hayTamano = true;
            a.tamano = *n;
        }
    }
    // Emptiness is tested before LeeVerdad, which gives false for an empty text as well as for
    // "False".
    if (const std::string b = Recorta(Lee(s, "Orvawin_BoldFuenteTexto")); !b.empty()) {
        a.hayNegrita = true;
        a.negrita = LeeVerdad(b);
    }
    a.hayColorFuente = LeeColor(s, "Orvawin_ColorFuenteTexto", a.colorFuente);
    a.hayColorFondo = LeeColor(s, "Orvawin_ColorFondoTexto", a.colorFondo);
    a.hayColorFondoSegundo = LeeColor(s, "Orvawin_ColorFondoTextoSegundo", a.colorFondoSegundo);
    return a;
}

void AlternaBotones(Sesion& s) {
    GrabaParametro(s, "Orvawin_MostrarBotones", Lee(s, "Orvawin_MostrarBotones") == "1" ? "0" : "1");
}

void RestauraAparienciaTexto(Sesion& s) {
    for (const char* clave : kClavesTexto) BorraParametro(s, clave);
}

void RestauraColorBotones(Sesion& s) { BorraParametro(s, "Orvawin_ColorFondoBotones"); }

bool EligeColorParametro(Sesion& s, const std::string& clave) {
    long actual = 0;
    // The result is not needed: a setting without a usable colour leaves 0 as the start.
    LeeColor(s, clave, actual);
    long elegido = 0;
    if (!s.UI->EligeColor(actual, elegido)) return false;
    return GrabaParametro(s, clave, TextoEntero(elegido)).empty();
}

// The three writes are chained with &&, so one runs only if the one before it succeeded; false
// means cancelled or a failed write.
bool EligeFuenteTexto(Sesion& s, long colorTexto) {
    Fuente inicial;
    inicial.nombre = Lee(s, "Orvawin_NombreFuenteTexto");
    inicial.tamano = Val(Lee(s, "Orvawin_TamañoFuenteTexto"));
    inicial.negrita = LeeVerdad(Lee(s, "Orvawin_BoldFuenteTexto"));
    inicial.color = colorTexto;
    Fuente elegida;
    if (!s.UI->EligeFuente(inicial, elegida)) return false;
    // Colour, italic, underline and strike-out of the chooser are not kept.
    return GrabaParametro(s, "Orvawin_NombreFuenteTexto", elegida.nombre).empty() &&
           GrabaParametro(s, "Orvawin_TamañoFuenteTexto", TextoReal(static_cast<float>(elegida.tamano))).empty() &&
           GrabaParametro(s, "Orvawin_BoldFuenteTexto", elegida.negrita ? "True" : "False").empty();
}

} // namespace orva
