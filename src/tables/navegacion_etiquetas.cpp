// Navigation labels: a label the user wrote, the title clauses, the texts a
// statement marks with "(T)", or the title of its first variable.
#include <algorithm>
#include <vector>

#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "project/etiquetas.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "tables/navegacion.h"
#include "tables/navegacion_filtros.h"

namespace orva {

namespace {

// The texts marked "(T)", in order, joined by " - "; `texto` lacks its axis letter.
std::string TextosMarcados(const std::string& texto) {
    const std::string mayus = Mayusculas(texto);
    std::string etiqueta;
    size_t desde = 0;
    for (size_t marca = mayus.find("(T)"); marca != std::string::npos; marca = mayus.find("(T)", desde)) {
        // The piece runs from the last ")" before the mark, or from where the last mark ended.
        size_t inicio = desde;
        const size_t cierre = marca == 0 ? std::string::npos : texto.rfind(')', marca - 1);
        if (cierre != std::string::npos && cierre >= desde) inicio = cierre + 1;
        etiqueta += Recorta(texto.substr(inicio, marca - inicio)) + " - ";
        desde = marca + 3;
    }
    if (etiqueta.size() >= 3) etiqueta.erase(etiqueta.size() - 3);
    return etiqueta;
}

// The title of the statement's first variable in place of `StL`, its list; false when its lookup failed.
bool TituloVariable(Sesion& s, const std::string& St, std::string& StL) {
    std::vector<double> valores;
    const std::string previo = s.MensajeError;
    LeeLista(s, 1, StL, valores);
    s.MensajeError = previo;   // a list that names no column keeps its text as label
    if (valores.empty() || valores[0] < 1) return true;
    const double v = valores[1];
    const double tope = static_cast<double>(s.Proyecto.NumColumnas) + s.Sintaxis.Temp.NumTemporarias;
    if (!(v > 0 && v <= tope)) return true;
    std::vector<std::string> titulo;
    EtiquetasColumna(s, 0, static_cast<long>(v), titulo);
    if (!s.MensajeError.empty() || titulo.empty()) return false;
    StL = ProtegeReferencias(RecortaIzquierda(titulo[0])) + " ";
    const std::string niv = BuscaClausula(St, "NIV");
    if (!niv.empty()) StL += " Escenario: " + niv;
    return true;
}

} // namespace

std::string EtiquetaDeFila(const FilaNavegacion& fila, size_t largo) {
    const std::string& e = fila.Etiqueta;
    if (!fila.EtiquetaFiltros.tramo || e.empty()) return e.substr(0, largo);
    std::string r;
    if (largo == 0) return r;
    r += e[0];
    AgregaFiltrosDesde(fila.EtiquetaFiltros, fila.EtiquetaDesde, r, largo - 1);
    r.append(e, 1, largo - std::min(largo, r.size()));
    return r;
}

std::string EtiquetaConSangria(const FilaNavegacion& fila, size_t blancos, size_t largo) {
    const std::string& e = fila.Etiqueta;
    if (fila.Sangria <= 0 || e.empty()) return EtiquetaDeFila(fila, largo);
    std::string r;
    const size_t n = std::min(static_cast<size_t>(fila.Sangria), blancos);
    if (!fila.EtiquetaFiltros.tramo) r.reserve(std::min(e.size() + n, largo));
    r += e[0];
    r.append(n, ' ');
    if (fila.EtiquetaFiltros.tramo && r.size() < largo)
        AgregaFiltrosDesde(fila.EtiquetaFiltros, fila.EtiquetaDesde, r, largo - r.size());
    r.append(e, 1, largo - std::min(largo, r.size()));
    r.resize(std::min(r.size(), largo));
    return r;
}

void GeneraEtiqueta(Sesion& s, const std::string& St, std::string& StC, std::string& StL) {
    StL.clear();
    // The statement is read in place (it may be megabytes long, and be StC itself).
    if (size_t admiracion = St.find('!'); admiracion != std::string::npos) {
        StL = RecortaVista(std::string_view(St).substr(admiracion + 1));
        StC.assign(St, 0, admiracion);
    } else {
        if (&StC != &St) StC = St;
        std::string titulo = BuscaClausula(St, "TG");
        if (titulo.empty()) titulo = BuscaClausula(St, "TY");
        if (titulo.empty()) titulo = BuscaClausula(St, "T");
        if (!titulo.empty()) {
            StL = titulo;
        } else {
            const std::string_view texto = RecortaVista(St);
            const size_t parentesis = std::min(texto.find('('), texto.size());
            const size_t coma = std::min(texto.find(','), texto.size());
            if (parentesis < coma) {
                if (Mayusculas(texto).find("(T)") == std::string::npos)
                    StL = Recorta(Medio(texto.substr(0, parentesis), 2));
                else
                    StL = TextosMarcados(Medio(texto, 2));
            } else {
                std::string_view lista = texto.substr(0, coma);
                if (size_t blanco = lista.find(' '); blanco != std::string::npos)
                    lista = RecortaVista(lista.substr(blanco + 1));
                StL = lista;
                if (!TituloVariable(s, St, StL)) return;
            }
            const char clase = StL.size() == 1 ? MayusculaCp1252(StL[0]) : '\0';
            if (clase == 'G') StL = "GRILLA";
            if (clase == 'T') StL = "TABLA";
        }
    }
    ResuelveReferencias(s, StL);
}

} // namespace orva
