/*
 * Turns the entry sequence into a list of text items, tells what a typed reference stands for, and
 * searches that list by beginning or by content. Listing and describing read the structure and
 * sequence held in the session, while the two searches work only on the items handed to them.
 * Column numbers start at 1, so entry 0 of the column arrays is passed over throughout.
 * MensajeError serves as a scratch channel here: it is read or dropped, then left empty. The
 * window's place is read and written by a pair of functions that share one text layout.
 */
#include "dataeditor/columna_buscar.h"

#include <algorithm>
#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/referencias.h"

namespace orva {

namespace {

// Centred on both axes: rows run from 0.2 to 0.8 of the screen and columns from 0.3 to 0.7.
const std::array<double, 4> kGeometriaPredeterminada = {0.2, 0.6, 0.3, 0.4};

std::string Nombre(const Sesion& s, int32_t c) {
    const auto& n = s.Proyecto.Estructura.NombreColumna;
    return c >= 0 && static_cast<size_t>(c) < n.size() ? Recorta(n[static_cast<size_t>(c)]) : std::string();
}

// A column beyond the end of the position array counts as not shown, and so do zero and negative
// references.
bool EnSecuencia(const Sesion& s, int32_t c) {
    const auto& pos = s.Datos.Secuencia.PosicionEnSecuencia;
    return c >= 1 && static_cast<size_t>(c) < pos.size() && pos[static_cast<size_t>(c)] > 0;
}

} // namespace

std::vector<std::string> ItemsBuscarColumna(Sesion& s) {
    const EstructuraColumnas& e = s.Proyecto.Estructura;
    size_t ancho = 0;
    // The width is taken over all named columns, also those the sequence leaves out, so it does
    // not change with the sequence. A longest name of 8 characters gives 9, and short names give
    // at least 6.
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i)
        ancho = std::max(ancho, Nombre(s, e.ColumnasConNombre[i]).size());
    ancho = std::max<size_t>(6, ancho + 1);
    std::vector<std::string> items;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        const int32_t c = e.ColumnasConNombre[i];
        if (!EnSecuencia(s, c)) continue;
        std::string item = Nombre(s, c);
        if (item.empty()) item = TextoEntero(c);
        // The larger of the two sizes is used so that padding never cuts an item.
        item.resize(std::max(ancho, item.size()), ' ');
        const bool multiple = static_cast<size_t>(c) < e.ListaMenciones.size() &&
                              !e.ListaMenciones[static_cast<size_t>(c)].empty();
        item += multiple ? "\"" : " ";
        item += "  ";
        std::vector<std::string> etiquetas;
        EtiquetasColumna(s, 0, c, etiquetas);
        // A failed title lookup costs the item only its title; its message must not reach the next
        // reader of MensajeError.
        s.MensajeError.clear();
        if (!etiquetas.empty()) item += Recorta(etiquetas[0]);
        items.push_back(item);
    }
    return items;
}

ReferenciaColumna DescribeReferencia(Sesion& s, const std::string& referencia) {
    ReferenciaColumna r;
    std::vector<int16_t> columnas;
    // Cleared first, because any text found after the call is taken as the failure of this
    // reference.
    s.MensajeError.clear();
    LeeColumnaMencion(s, referencia, columnas);
    if (!s.MensajeError.empty()) {
        r.veredicto = r.texto = s.MensajeError;
        s.MensajeError.clear();
        return r;
    }
    // The list that is read carries its columns from index 1 on, so a list of one entry holds
    // none.
    if (columnas.size() > 1) r.columnas.assign(columnas.begin() + 1, columnas.end());
    if (r.columnas.empty()) {
        r.veredicto = r.texto = "No hay variables definidas";
        return r;
    }
    const int32_t c = r.columnas[0];
    // Only the first column decides the verdict, since that is where the editor would go. The
    // order of the tests matters: additional and negative columns would otherwise be reported as
    // missing from the sequence.
    if (c > NumColumnasEntero(s)) r.veredicto = "Variable adicional";
    else if (c < 0) r.veredicto = "Variable especial";
    else if (!EnSecuencia(s, c)) r.veredicto = TextoEntero(c) + " no está en la secuencia";
    for (int16_t x : r.columnas) r.texto += (r.texto.empty() ? "" : " ") + TextoEntero(x);
    return r;
}

std::string TextoColumnaActual(const Sesion& s, int32_t columna) {
    std::string n = Nombre(s, columna);
    return n.empty() ? TextoEntero(columna) : n;
}

int ItemQueEmpieza(const std::vector<std::string>& items, const std::string& texto) {
    // An empty or blank text becomes an empty prefix, which the first item matches.
    const std::string t = Mayusculas(Recorta(texto));
    for (size_t i = 0; i < items.size(); ++i)
        if (Mayusculas(items[i]).rfind(t, 0) == 0) return static_cast<int>(i);
    return -1;
}

int ItemQueContiene(const std::vector<std::string>& items, const std::string& palabra, int desde) {
    const std::string p = Mayusculas(palabra);
    if (items.empty()) return -1;
    int i = desde < 0 ? 0 : desde;
    // The item at the start is tested too, so a search for the next hit has to pass the index
    // after the last one. With 5 items and a start of 3 it tests 3, 4, then 0 to 4, and gives up
    // at the second end.
    for (int vueltas = 0; vueltas < 2;) {
        if (i >= static_cast<int>(items.size())) {
            i = 0;
            ++vueltas;
            continue;
        }
        if (Mayusculas(items[static_cast<size_t>(i)]).find(p) != std::string::npos) return i;
        ++i;
    }
    return -1;
}

std::array<double, 4> GeometriaBuscarColumna(const std::string& ajuste) {
    std::vector<std::string> campos = Divide(ajuste, " ");
    std::array<double, 4> g{};
    for (size_t i = 0; i < 4; ++i) {
        // The text begins with a blank, so the field before it is empty and the four numbers sit
        // at 1 to 4. A single field that is absent or unreadable discards the whole place.
        const std::optional<double> v = i + 1 < campos.size() ? LeeNumero(campos[i + 1]) : std::nullopt;
        if (!v || !std::isfinite(*v)) return kGeometriaPredeterminada;
        g[i] = *v;
    }
    // Kept on screen and of a size that can be used.
    const bool valida = g[1] >= 0.05 && g[3] >= 0.05 && g[0] >= 0 && g[2] >= 0 && g[0] + g[1] <= 1.0001 &&
                        g[2] + g[3] <= 1.0001;
    // The slack of 0.0001 in the sums accepts a window that reaches the edge of the screen when
    // rounding puts its total just above 1.
    return valida ? g : kGeometriaPredeterminada;
}

std::string TextoGeometriaBuscarColumna(const std::array<double, 4>& g) {
    std::string t;
    // The blank goes before each number, the first included, as GeometriaBuscarColumna expects.
    for (double v : g) t += " " + TextoReal(static_cast<float>(v));
    return t;
}

} // namespace orva
