#include "project/estructura_canonica.h"

#include <cmath>

#include "platform/rutas.h"
#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/escape_estructura.h"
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

void Bloque(const Sesion& s, std::string& t, int c) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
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

} // namespace

void GrabaEstructuraS(Sesion& s, const std::string& prefijo) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    std::string t = "-0 " + (e.TituloColumna.empty() ? std::string() : EscapaTextoEstructura(e.TituloColumna[0])) + "\r\n\r\n";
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
        Bloque(s, t, c);
    }
    const std::string ruta = prefijo + "S.QDX";
    std::string error = GrabaArchivoAvisando(s.UI, RutaDeTexto(ruta), t);
    if (!error.empty()) s.MensajeError = "No se pudo grabar " + ruta + "\n" + error;
}

} // namespace orva
