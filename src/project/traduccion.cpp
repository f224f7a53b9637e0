/*
 * Looks a title or label up in two parallel lists of the session, phrases and translations, paired
 * by index from 1 on. A text with no match comes back unchanged, and its phrase joins a list of
 * missing ones, once for each phrase whatever its case.
 */
#include "project/traduccion.h"

#include <algorithm>

#include "platform/texto.h"
#include "project/escape_estructura.h"

namespace orva {

namespace {

constexpr std::string_view MarcaNeto = "@neto";

// The search starts at index 1 because element 0 is the empty placeholder TraduceTexto adds; clave
// must arrive trimmed and in capitals.
bool Contiene(const std::vector<std::string>& lista, const std::string& clave) {
    return std::any_of(lista.begin() + (lista.empty() ? 0 : 1), lista.end(),
                       [&](const std::string& f) { return Mayusculas(Recorta(f)) == clave; });
}

} // namespace

bool HayTraducciones(const Sesion& s) {
    return std::min(s.Ventana.Diccionario[0].size(), s.Ventana.Diccionario[1].size()) > 1;
}

std::string TraduceTexto(Sesion& s, const std::string& texto) {
    auto& v = s.Ventana;
    const auto& frases = v.Diccionario[0];
    const auto& traducciones = v.Diccionario[1];
    const size_t filas = std::min(frases.size(), traducciones.size());
    if (!HayTraducciones(s)) return texto;
    std::string recortado = Recorta(texto);
    if (recortado.empty()) return texto;
    if (recortado.find(' ') == std::string::npos &&
        recortado.find_first_of("0123456789") != std::string::npos)
        return texto;

    // Leading blanks and the marker stay out of the comparison and are put back around the
    // translation: "  Total @neto" looks up "Total" and returns two blanks, its translation and "
    // @neto".
    size_t blancos = texto.find_first_not_of(' ');
    bool neto = texto.find(MarcaNeto) != std::string::npos;
    // The phrase as shown: a literal "@" of an axis label compares as the "@" it is.
    const std::string frase = Recorta(SinMarcasLiterales(Reemplaza(texto, MarcaNeto, "")));
    std::string clave = Mayusculas(frase);
    for (size_t i = 1; i < filas; ++i)
        if (Mayusculas(Recorta(frases[i])) == clave)
            return std::string(blancos, ' ') + traducciones[i] + (neto ? " @neto" : "");

    if (!clave.empty() && !Contiene(v.FrasesSinTraduccion, clave) && !Contiene(v.FrasesFaltantes, clave)) {
        if (v.FrasesFaltantes.empty()) v.FrasesFaltantes.emplace_back();
        v.FrasesFaltantes.push_back(frase);
    }
    return texto;
}

} // namespace orva
