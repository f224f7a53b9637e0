/*
 * Helps the axis generators turn the text of an axis into elements, recodes and conditions.
 * GeneraEjeP, for one, takes the item list off its type word, reads and cuts a title per column
 * and, once its elements are added, sets their depth and writes their conditions for
 * CompilaFiltros. The title functions return an empty string both for a failure and for a column
 * without texts, so the caller has to look at MensajeError after each call.
 */
#include "tables/eje_tipos.h"

#include <algorithm>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "project/etiquetas.h"
#include "records/valores.h"
#include "syntax/listas.h"

namespace orva {

std::string ListaDelEje(const std::string& xl) {
    const size_t blanco = xl.find(' ');
    return blanco == std::string::npos ? Medio(xl, 2) : xl.substr(blanco + 1);
}

float Recodificacion::Aplica(float v) const {
    // Pairs are tried before Resto, so a named value wins even when "*" comes first; of two pairs
    // with the same value, the first applies.
    for (size_t i = 0; i < Desde.size(); ++i)
        if (Desde[i] == v) return Hasta[i];
    return HayResto ? Resto : v;
}

bool LeeRecodificacion(Sesion& s, const std::string& valor, Recodificacion& r) {
    r = Recodificacion{};
    if (valor.empty()) return true;
    const std::vector<double> v = ValoresLista(s, 2, valor);
    if (v.size() % 2 != 0) {
        s.UI->Mensaje(Recorta(valor) + " Debe tener un número par de valores", Botones::Aceptar);
        return false;
    }
    const auto cualquiera = static_cast<float>(ValorCualquiera);
    for (size_t i = 0; i < v.size(); i += 2) {
        const auto desde = static_cast<float>(v[i]), hasta = static_cast<float>(v[i + 1]);
        if (desde == cualquiera && !r.HayResto) {
            r.HayResto = true;
            r.Resto = hasta;
        }
        r.Desde.push_back(desde);
        r.Hasta.push_back(hasta);
    }
    return true;
}

float Escala(const Sesion& s, float v) {
    // The empty value is a marker; scaled, it would pass for an ordinary number.
    if (v == static_cast<float>(ValorVacio)) return v;
    return v * s.Tablas.FactorEF + s.Tablas.DesplazamientoEF;
}

bool ColumnaPosible(Sesion& s, double columna, const std::string& escrito) {
    if (ColumnaDeLista(s, columna, VariablesLista::ConEspeciales)) return true;
    s.MensajeError = ValorNombrado(escrito, FormatoNumero(RedondeaPar(columna), "0")) + ": Columna fuera de rango";
    s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
    return false;
}

std::string CorteMostrado(const std::string& etiqueta, double desde, double hasta) {
    const double tope = static_cast<double>(etiqueta.size()) + 1;
    // Both limits are brought within reach of the label before the casts, because converting a
    // double too large for size_t is undefined. For "Marca", 2 to 4 gives start 2 and length 3,
    // "arc".
    const double inicio = std::clamp(desde, 1.0, tope), fin = std::min(hasta, tope);
    if (!(fin >= inicio)) return "";
    return MedioMostrado(etiqueta, static_cast<size_t>(inicio), static_cast<size_t>(fin - inicio + 1));
}

std::string TituloColumna(Sesion& s, double columna) {
    std::vector<std::string> textos;
    if (!ColumnaPosible(s, columna, "")) return "";
    EtiquetasColumna(s, 0, static_cast<long>(columna), textos);
    if (!s.MensajeError.empty() || textos.empty()) return "";
    return textos[0];
}

std::string TituloEje(Sesion& s, double columna, const std::string& escrito) {
    std::vector<std::string> textos;
    if (!ColumnaPosible(s, columna, escrito)) return "";
    EtiquetasEje(s, 0, static_cast<long>(columna), textos);
    if (!s.MensajeError.empty() || textos.empty()) return "";
    return textos[0];
}

std::string CondicionesContables(const DatosEje& eje) {
    std::string r;
    for (size_t k = 0; k < eje.Feje.size(); ++k) {
        const bool titulo = Mayusculas(Recorta(eje.Feje[k])) == "T";
        // A title keeps its line, as dropping it would shift the conditions after it onto other
        // elements.
        r += (k ? "\n" : "") + (titulo ? std::string("+") : eje.Feje[k]);
    }
    return r;
}

// Call it once all elements are added, since the rows are sized from their number on entry.
void UnNivelBajoLaBase(DatosEje& eje) {
    const int32_t n = eje.Elementos();
    eje.Aeje.Redimensiona(n, 1);
    for (int32_t e = 1; e <= n; ++e) eje.Aeje(e, 0) = eje.Aeje(e, 1) = 1;
}

} // namespace orva
