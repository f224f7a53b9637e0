// The finish of an axis's labels: label macros, renaming by REN, translation
// through the phrase dictionary, and doubled quotes.
#include <string>
#include <vector>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "project/etiquetas.h"
#include "project/traduccion.h"
#include "syntax/clausulas.h"
#include "tables/eje_pasos.h"

namespace orva {

namespace {

std::string Une(const std::vector<std::string>& partes, const std::string& separador) {
    std::string r;
    for (size_t i = 0; i < partes.size(); ++i) r += (i ? separador : "") + partes[i];
    return r;
}

std::string SinBlancosMayusculas(const std::string& t) { return Mayusculas(Reemplaza(t, " ", "")); }

void RenombraEtiquetas(DatosEje& eje) {
    const std::string ren = BuscaClausula(eje.Peje, "REN");
    if (ren.empty()) return;
    std::vector<std::string> piezas = Divide(Reemplaza(ren, ")", " "), "(");
    // Each piece after the first is "old label=new label"; a piece without "=" renames nothing.
    std::vector<std::pair<std::string, std::string>> cambios;
    for (size_t i = 1; i < piezas.size(); ++i) {
        const size_t igual = piezas[i].find('=');
        if (igual != std::string::npos)
            cambios.emplace_back(SinBlancosMayusculas(piezas[i].substr(0, igual)), piezas[i].substr(igual + 1));
    }
    for (size_t k = 1; k < eje.Neje.size(); ++k) {
        // The label as shown is what the user names.
        const std::string clave = SinBlancosMayusculas(SinMarcasLiterales(eje.Neje[k]));
        for (const auto& [viejo, nuevo] : cambios) {
            if (clave == viejo) {
                eje.Neje[k] = nuevo;
                break;
            }
        }
    }
}

// A sentence that starts with a code in brackets ("[ 2 ]", "[ - ]") keeps it as written.
std::string TraduceFrase(Sesion& s, const std::string& frase) {
    const size_t cierra = frase.find(']');
    if (!frase.empty() && frase[0] == '[' && cierra != std::string::npos) {
        const std::string codigo = Recorta(frase.substr(1, cierra - 1));
        if (codigo == "-" || EsNumerico(codigo)) return frase.substr(0, cierra + 1) + TraduceTexto(s, frase.substr(cierra + 1));
    }
    return TraduceTexto(s, frase);
}

std::string TraduceEtiqueta(Sesion& s, const std::string& etiqueta) {
    if (Recorta(etiqueta).empty()) return etiqueta;
    std::vector<std::string> lineas = Divide(etiqueta, "\n");
    for (std::string& linea : lineas) {
        if (Recorta(linea).empty()) continue;
        std::vector<std::string> frases = Divide(linea, ". ");
        for (std::string& frase : frases) frase = TraduceFrase(s, frase);
        linea = Une(frases, ". ");
    }
    return Une(lineas, "\n");
}

} // namespace

// A label without "@" holds no macro, and one without quotes none to double:
// such a label is left as it is kept (a base that shares the titles of
// thousands of nested filters is not copied to be read).
void TerminaEtiquetas(Sesion& s, DatosEje& eje) {
    for (size_t k = 1; k < eje.Neje.size(); ++k)
        if (eje.Neje[k].Contiene('@')) ResuelveReferenciasEje(s, eje.Neje[k]);
    RenombraEtiquetas(eje);
    if (s.Ventana.Diccionario[0].size() > 1)
        for (size_t k = 1; k < eje.Neje.size(); ++k) eje.Neje[k] = TraduceEtiqueta(s, eje.Neje[k]);
    for (size_t k = 1; k < eje.Neje.size(); ++k)
        if (eje.Neje[k].Contiene('"')) eje.Neje[k] = Reemplaza(eje.Neje[k], "\"", "\"\"");
}

} // namespace orva
