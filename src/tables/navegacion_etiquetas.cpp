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

// Statements kept by their title, at most: past them, the rows' statements are all different.
constexpr size_t kSentenciasVistas = 4096;

// The title of the statement's first variable in place of `StL`, its list; false when its lookup failed.
// A title found (the list read without a failure, the title of a data column
// with none) is kept in `vistos`, when given: what the lookup left is then
// known, MensajeError cleared by the title's lookup.
bool TituloVariable(Sesion& s, const std::string& St, std::string& StL, TitulosDeVariables* vistos) {
    if (vistos) {
        if (const auto v = vistos->porSentencia.find(St); v != vistos->porSentencia.end()) {
            s.MensajeError.clear();
            StL = v->second;
            return true;
        }
        if (vistos->sinColumna.count(St)) return true;
    }
    std::vector<double> valores;
    const std::string previo = s.MensajeError;
    LeeLista(s, 1, StL, valores);
    s.MensajeError = previo;   // a list that names no column keeps its text as label
    if (valores.empty() || valores[0] < 1) return true;
    const double v = valores[1];
    const double tope = static_cast<double>(s.Proyecto.NumColumnas) + s.Sintaxis.Temp.NumTemporarias;
    if (!(v > 0 && v <= tope)) {
        if (vistos && vistos->sinColumna.size() < kSentenciasVistas) vistos->sinColumna.insert(St);
        return true;
    }
    const auto columna = static_cast<long>(v);
    const bool guarda = vistos && v <= static_cast<double>(s.Proyecto.NumColumnas);
    const std::string* visto = nullptr;
    if (guarda)
        if (const auto t = vistos->porColumna.find(columna); t != vistos->porColumna.end()) visto = &t->second;
    if (visto) {
        s.MensajeError.clear();
        StL = *visto;
    } else {
        std::vector<std::string> titulo;
        EtiquetasColumna(s, 0, columna, titulo);
        if (!s.MensajeError.empty() || titulo.empty()) return false;
        StL = ProtegeReferencias(RecortaIzquierda(titulo[0])) + " ";
        if (guarda) vistos->porColumna.emplace(columna, StL);
    }
    const std::string niv = BuscaClausula(St, "NIV");
    if (!niv.empty()) StL += " Escenario: " + niv;
    if (guarda && vistos->porSentencia.size() < kSentenciasVistas) vistos->porSentencia.emplace(St, StL);
    return true;
}

// What follows the first character of a label kept apart: the piece of the
// command; or the characters before the filters' text, the text, the rest;
// `destino` up to `largo`.
void AgregaEtiquetaAparte(const FilaNavegacion& fila, std::string& destino, size_t largo) {
    const std::string& e = fila.Etiqueta;
    if (fila.EtiquetaEnComando != std::string::npos) {
        const size_t n = std::min(fila.LargoEtiquetaEnComando, largo - std::min(largo, destino.size()));
        destino.append(fila.Comando, fila.EtiquetaEnComando, n);
        return;
    }
    const size_t antes = std::min(fila.EtiquetaAntes, e.size() - 1);
    destino.append(e, 1, std::min(antes, largo - std::min(largo, destino.size())));
    if (destino.size() < largo)
        AgregaFiltrosDesde(fila.EtiquetaFiltros, fila.EtiquetaDesde, destino, largo - destino.size());
    if (destino.size() < largo) destino.append(e, 1 + antes, largo - destino.size());
}

// Whether the label is kept elsewhere than in Etiqueta.
bool EtiquetaAparte(const FilaNavegacion& fila) {
    return !fila.Etiqueta.empty() && (fila.EtiquetaFiltros.tramo || fila.EtiquetaEnComando != std::string::npos);
}

} // namespace

std::string EtiquetaDeFila(const FilaNavegacion& fila, size_t largo) {
    const std::string& e = fila.Etiqueta;
    if (!EtiquetaAparte(fila)) return e.substr(0, largo);
    std::string r;
    if (largo == 0) return r;
    r += e[0];
    AgregaEtiquetaAparte(fila, r, largo);
    return r;
}

std::string EtiquetaConSangria(const FilaNavegacion& fila, size_t blancos, size_t largo) {
    const std::string& e = fila.Etiqueta;
    if (fila.Sangria <= 0 || e.empty()) return EtiquetaDeFila(fila, largo);
    std::string r;
    const size_t n = std::min(static_cast<size_t>(fila.Sangria), blancos);
    if (!EtiquetaAparte(fila)) r.reserve(std::min(e.size() + n, largo));
    r += e[0];
    r.append(n, ' ');
    if (EtiquetaAparte(fila)) AgregaEtiquetaAparte(fila, r, largo);
    else r.append(e, 1, largo - std::min(largo, r.size()));
    r.resize(std::min(r.size(), largo));
    return r;
}

bool EtiquetaDeTitulosEnFiltros(TitulosDeFiltros& titulos, std::string_view e, std::string_view rotacion,
                                const ClausulaFiltros& c, std::string& cabeza, ClausulaFiltros& compartida,
                                std::string& cola) {
    const size_t marca = e.find(kMarcaFiltros);
    if (marca == std::string_view::npos || marca == 0 || e[marca - 1] != ',') return false;
    if (!c.tramo || c.largo <= kFiltrosEnFila ||
        (c.tramo->marcas & (kFiltrosConAdmiracion | kFiltrosConComillas | kFiltrosConArroba)))
        return false;
    const std::string_view propio = e.substr(0, marca - 1);
    const std::string tras = std::string(e.substr(marca + 1)) + std::string(rotacion);
    const std::string_view ajenos("!\"@\x05", 4);
    if (propio.find_first_of(ajenos) != std::string_view::npos || tras.find_first_of(ajenos) != std::string::npos)
        return false;
    // GeneraEtiqueta's way to the marks: no title clause, and a "(" before the first ",".
    const std::string conClausula = std::string(propio) + ",F";
    for (const char* clave : {"TG", "TY", "T"})
        if (!BuscaClausula(conClausula + tras, clave).empty()) return false;
    const size_t parentesis = propio.find('(');
    if (parentesis == std::string_view::npos || parentesis >= std::min(propio.find(','), propio.size())) return false;
    if (!(c.tramo->marcas & kFiltrosConMarcaT)) {
        // No mark in the filters' text: a mark after it reads that text from
        // its last ")" on, and none before it; the label is the statement's.
        std::string final;
        if (Mayusculas(std::string(propio) + tras).find("(T)") == std::string::npos || !FinalTrasParentesis(c, final))
            return false;
        cabeza = TextosMarcados(conClausula.substr(1) + " " + final + tras);
        compartida = {};
        cola.clear();
        return true;
    }
    std::shared_ptr<const std::string> primera;
    std::string_view pieza;
    if (!titulos.Marcas(c, primera, compartida, pieza) || !compartida.tramo) return false;
    // The marks up to the clause's first are read as ever; those after it give
    // the text shared; those after the clause read on from its last.
    cabeza = TextosMarcados(conClausula.substr(1) + " " + *primera);
    cola.clear();
    const std::string final = std::string(pieza) + tras;
    if (Mayusculas(final).find("(T)") != std::string::npos) cola = " - " + TextosMarcados(final);
    return true;
}

void GeneraEtiqueta(Sesion& s, const std::string& St, std::string& StC, std::string& StL, size_t* enComando,
                    TitulosDeVariables* vistos) {
    StL.clear();
    if (enComando) *enComando = std::string::npos;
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
                if (!TituloVariable(s, St, StL, vistos)) return;
                // A list kept as the label, where the command is the statement.
                if (enComando && &StC == &St && StL.size() == lista.size() && StL.find('@') == std::string::npos &&
                    StL == lista)
                    *enComando = static_cast<size_t>(lista.data() - St.data());
            }
            const char clase = StL.size() == 1 ? MayusculaCp1252(StL[0]) : '\0';
            if (clase == 'G') StL = "GRILLA";
            if (clase == 'T') StL = "TABLA";
        }
    }
    ResuelveReferencias(s, StL);
}

} // namespace orva
