#include "project/estructura_canonica.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/rutas.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/compilador_estructura.h"
#include "project/escape_estructura.h"
#include "project/estructura_diferencias.h"
#include "records/valores.h"

namespace orva {

namespace {

// The code token of a category line. A code that is not a whole number is
// written as stored, and a two-column code from 110 to 369 in its letter form
// ("X0" .. "Z9"): the zero-padded form would not give the code back. Nor would
// a one-column code whose character the list parser upper-cases into another
// code (š, œ, ž, à .. ê) or the preprocessor takes for a comment (¡): those go
// by number, after the width line.
std::string TokenCodigo(const Sesion& s, const std::string& codigo, int ancho) {
    auto v = LeeNumero(codigo);
    if (!v || *v != std::floor(*v)) return codigo;
    if (ancho == 1 && *v >= 1 && *v <= LargoAlfabeto) {
        const char c = s.Ventana.AlfabetoCodigos[static_cast<size_t>(*v) - 1];
        if (MayusculaCp1252(c) != c || c == '¡') return TextoEntero(static_cast<long long>(*v));
    }
    if (ancho == 2 && *v >= 110 && *v <= 369) {
        int n = static_cast<int>(*v);
        return std::string(1, s.Ventana.AlfabetoCodigos[static_cast<size_t>(n / 10 - 1)]) +
               static_cast<char>('0' + n % 10);
    }
    return FormateaCodigo(s, static_cast<float>(*v), std::string(static_cast<size_t>(ancho), '0'));
}

// The list of valid codes as written: each value after a blank, a range as low/high.
std::string TextoRango(const std::string& rango) {
    std::vector<std::string> v = Divide(rango, "\x01");
    std::string r;
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i] == "/" && i + 2 < v.size()) {
            r += " " + v[i + 1] + "/" + v[i + 2];
            i += 2;
        } else {
            r += " " + v[i];
        }
    }
    return r;
}

void Bloque(const Sesion& s, const EstructuraColumnas& e, std::string& t, int c) {
    auto linea = [&t](const std::string& x) { t += x + "\r\n"; };
    if (!Recorta(e.PpdColumna[c]).empty()) linea(" ppd " + e.PpdColumna[c]), linea("");
    if (!Recorta(e.ListaMenciones[c]).empty()) linea(" lis " + e.ListaMenciones[c]), linea("");
    if (!Recorta(e.NombreColumna[c]).empty()) linea(" nom " + e.NombreColumna[c]), linea("");
    if (!Recorta(e.RangoColumna[c]).empty()) linea(" num " + TextoRango(e.RangoColumna[c])), linea("");

    const int ancho = e.LongitudColumna[c];
    const int madre = e.ColumnaMadre[c];
    const std::string lon = " lon " + std::to_string(ancho);
    if (!Recorta(e.CodigosColumna[c]).empty()) {
        std::vector<std::string> codigos = Divide(e.CodigosColumna[c], "\x01");
        std::vector<std::string> etiquetas = Divide(e.EtiquetasCodigos[c], "\x01");
        std::string lineas;
        size_t primero = 0;
        for (size_t k = 1; k < codigos.size(); ++k) {
            std::string token = TokenCodigo(s, codigos[k], ancho);
            if (k == 1) primero = token.size();
            lineas += " " + token + " " + (k < etiquetas.size() ? etiquetas[k] : std::string()) + "\r\n";
        }
        // The first code token gives the field its width on loading; when it
        // cannot, the width goes first.
        if (primero != static_cast<size_t>(ancho)) linea(lon), linea("");
        t += lineas;
        linea("");
        return;
    }
    // Without categories the field takes its mother's width, or 1.
    const int supuesto = madre != c ? e.LongitudColumna[madre] : 1;
    if (ancho != supuesto) linea(lon);
    if (ancho > 1 || ancho != supuesto) linea("");
}

// What no definition line carries: the mention lists and the widths of columns
// that no definition line opens, in the list and width sections after the last
// variable. A column that is a mention of a multiple takes its width from it on
// loading (its mother is its multiple's), as the inner columns of a field take 1.
void SeccionesSinDefinicion(const EstructuraColumnas& e, std::string& t) {
    const size_t n = e.ColumnaMadre.size();
    std::vector<bool> definida(n, false);
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) definida[static_cast<size_t>(e.ColumnasConNombre[i])] = true;
    std::string listas, anchos;
    for (size_t c = 1; c < n; ++c) {
        if (definida[c]) continue;
        if (!Recorta(e.ListaMenciones[c]).empty()) listas += " lis " + e.ListaMenciones[c] + "\r\n";
        if (static_cast<size_t>(e.ColumnaMadre[c]) == c && (e.LongitudColumna[c] != 1 || e.GrupoMultiple[c] != 0))
            anchos += " " + std::to_string(c) + " " + std::to_string(e.LongitudColumna[c]) + "\r\n";
    }
    if (!listas.empty()) t += "-lis\r\n" + listas + "\r\n";
    if (!anchos.empty()) t += "-lon\r\n" + anchos + "\r\n";
}

// The NOMBRES text of a structure whose columns that dialect can hold (each its
// own mother, no multiple, no field over another, every variable named): a
// column each, with its width, name and title. Its categories, PPD text and
// valid codes come from the defaults, which change where the next column keeps
// the new text, or are the column's own.
std::string TextoNombres(const EstructuraColumnas& e) {
    const size_t n = e.ColumnasConNombre.size();
    // Per variable: the category pairs, the PPD text and the valid codes as written.
    std::vector<std::array<std::string, 3>> textos(n);
    for (size_t i = 1; i < n; ++i) {
        const auto c = static_cast<size_t>(e.ColumnasConNombre[i]);
        std::vector<std::string> codigos = Divide(e.CodigosColumna[c], "\x01");
        std::vector<std::string> etiquetas = Divide(e.EtiquetasCodigos[c], "\x01");
        std::string& pares = textos[i][0];
        for (size_t k = 1; k < codigos.size(); ++k)
            pares += (k > 1 ? " " : "") + codigos[k] + "=" + (k < etiquetas.size() ? etiquetas[k] : std::string());
        textos[i][1] = e.PpdColumna[c];
        textos[i][2] = Recorta(TextoRango(e.RangoColumna[c]));
    }
    static const char* const kPropia[] = {"CAT", "PPD", "NUM"};
    static const char* const kDefecto[] = {"CAT.D", "PPD.D", "NUM.D"};
    std::array<std::string, 3> vigente;   // the defaults as they stand
    std::string t = "-0 " + EscapaTituloGeneral(e.TituloColumna[0]) + "\r\n";
    for (size_t i = 1; i < n; ++i) {
        const auto c = static_cast<size_t>(e.ColumnasConNombre[i]);
        const int ancho = e.LongitudColumna[c];
        t += "COL " + std::to_string(c) + (ancho != 1 ? "(" + std::to_string(ancho) + ")" : "") + "\r\n";
        t += "NOM " + e.NombreColumna[c] + "\r\n";
        if (!e.TituloColumna[c].empty()) t += "TIT " + e.TituloColumna[c] + "\r\n";
        for (size_t k = 0; k < 3; ++k) {
            const std::string& texto = textos[i][k];
            if (texto == vigente[k]) continue;
            // An empty text can only come from the default.
            if (!texto.empty() && (i + 1 == n || textos[i + 1][k] != texto)) {
                t += std::string(kPropia[k]) + " " + texto + "\r\n";
                continue;
            }
            vigente[k] = texto;
            t += std::string(kDefecto[k]) + (texto.empty() ? "" : " " + texto) + "\r\n";
        }
    }
    return t;
}

constexpr size_t kDiferenciasMostradas = 20;

// "" when `texto` loads, on `columnas` columns, to `e`; else why not: the first
// difference, or with `todas` each one (the first kDiferenciasMostradas, then
// how many more), a line each.
std::string CargaIgual(Sesion& s, const std::string& texto, const EstructuraColumnas& e, int32_t columnas,
                      int desplazamiento, bool todas = false) {
    EstructuraColumnas cargada;
    const std::string fallo = PruebaEstructura(s, texto, columnas, &cargada);
    if (!fallo.empty()) return "No se cargaría:\n" + fallo;
    if (!todas) return DiferenciaEstructura(e, cargada, desplazamiento);
    std::string lineas;
    size_t cuantas = 0;
    DiferenciasEstructura(e, cargada, desplazamiento, [&lineas, &cuantas](std::string d) {
        if (++cuantas <= kDiferenciasMostradas) lineas += (lineas.empty() ? "" : "\n") + d;
        return true;
    });
    if (cuantas > kDiferenciasMostradas)
        lineas += "\n... y " + TextoEntero(static_cast<long long>(cuantas - kDiferenciasMostradas)) + " más";
    return lineas;
}

} // namespace

std::string TextoEstructuraS(const Sesion& s, const EstructuraColumnas& e) {
    std::string t = "-0 " + (e.TituloColumna.empty() ? std::string() : EscapaTituloGeneral(e.TituloColumna[0])) + "\r\n\r\n";
    const auto& lista = e.ColumnasConNombre;
    bool grupo = false;
    for (size_t i = 1; i < lista.size(); ++i) {
        const int c = lista[i];
        const int madre = e.ColumnaMadre[c];
        if (i > 1 && e.ColumnaMadre[lista[i - 1]] != madre && grupo) {
            t += "-toma\r\n\r\n";
            grupo = false;
        }
        if (i + 1 < lista.size() && e.ColumnaMadre[lista[i + 1]] == madre && !grupo) {
            t += "-toma " + std::to_string(madre) + "\r\n\r\n";
            grupo = true;
        }
        t += "-" + std::to_string(c) + " " + e.TituloColumna[c] + "\r\n";
        if (madre != c && !grupo) t += "=" + std::to_string(madre) + "\r\n";
        t += "\r\n";
        Bloque(s, e, t, c);
    }
    if (!e.ColumnaMadre.empty()) SeccionesSinDefinicion(e, t);
    return t;
}

std::string GrabaEstructuraS(Sesion& s, const std::string& prefijo) {
    const std::string ruta = prefijo + "S.QDX";
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    const std::string texto = TextoEstructuraS(s, e);
    if (std::string error = GrabaArchivoAvisando(s.UI, RutaDeTexto(ruta), texto); !error.empty()) {
        s.MensajeError = "No se pudo grabar " + ruta + "\n" + error;
        return "";
    }
    // The file is read back as a structure to find what the column form left out.
    if (e.TituloColumna.empty()) return "";
    const std::string faltas = CargaIgual(s, texto, e, static_cast<int32_t>(e.TituloColumna.size()) - 1, 0, true);
    if (faltas.empty()) return "";
    return "Se grabó " + ruta + ", pero la forma de columnas no guarda todo lo de la estructura. Leído de nuevo "
           "como estructura:\n" + faltas;
}

std::string EstructuraQueCarga(Sesion& s, const EstructuraColumnas& e, int32_t columnas, int desplazamiento,
                               std::string& texto) {
    texto = TextoEstructuraS(s, e);
    const std::string causa = CargaIgual(s, texto, e, columnas, desplazamiento);
    // A structure written in NOMBRES loaded with its version question answered.
    if (causa.empty() || e.ColumnasConNombre.size() < 2 || NombresRestringidos(s)) return causa;
    std::string nombres = TextoNombres(e);
    if (!CargaIgual(s, nombres, e, columnas, desplazamiento).empty()) return causa;
    texto = std::move(nombres);
    return "";
}

} // namespace orva
