// Grids and sums of variables with equal categories: a head with the line's own
// clauses, then one item per variable, each loaded by the axis compiler.
#include <algorithm>
#include <vector>

#include "builder/carga_eje.h"
#include "builder/lineas_tabla.h"
#include "platform/interaccion.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "project/etiquetas.h"
#include "syntax/clausulas.h"
#include "tables/eje.h"
#include "tables/navegacion.h"
#include "tables/navegacion_filtros.h"
#include "tables/pasada.h"

namespace orva {

namespace {

// Appends to `texto`, the filters' text of `antes`, what that of `c` holds
// after it, where `c`'s blocks go on from those of `antes` (the items of a
// grid inside nested filters, each inside one more): the blocks `c` adds are
// read, not the thousands around them. False, `texto` as it was, elsewhere.
bool SigueFiltros(const ClausulaFiltros& c, const ClausulaFiltros& antes, std::string& texto) {
    if (!antes.tramo || texto.size() != antes.largo || c.largo < antes.largo) return false;
    std::vector<std::string_view> nuevas;   // innermost first
    ClausulaFiltros d = c;
    while (d.tramo && d.tramo != antes.tramo && d.tramo->antes.largo >= antes.largo) {
        nuevas.push_back(std::string_view(d.tramo->texto).substr(0, d.largo - d.tramo->antes.largo));
        d = d.tramo->antes;
    }
    // `antes` ends in the block `d` reached, which shares the blocks around it.
    if (d.tramo != antes.tramo || d.largo < antes.largo) return false;
    const size_t propio = antes.largo - antes.tramo->antes.largo;
    texto += std::string_view(d.tramo->texto).substr(propio, d.largo - antes.largo);
    for (auto p = nuevas.rbegin(); p != nuevas.rend(); ++p) texto += *p;
    return true;
}

// The head and the item commands of a grid or sum line: the line is cut before
// each ",Y" (or ",y"), and each item is made from its piece when it is loaded,
// so that a line of megabytes is not held again whole as its items. The line
// may be a navigation row's command whose filters' clauses are kept apart
// (FilaNavegacion::Filtros): each item then takes those that go into its piece.
struct LineaGrupo {
    std::string Cabeza;
    std::string_view Texto;
    std::vector<std::pair<size_t, size_t>> Piezas;   // [desde, hasta) in Texto, each after its ",Y"
    const std::vector<std::pair<size_t, ClausulaFiltros>>* Filtros = nullptr;
    std::vector<size_t> PrimerFiltro;   // of each piece, then one past the last
    size_t Items() const { return Piezas.size(); }
    std::string Item(size_t k) const {
        const auto [desde, hasta] = Piezas[k];
        const size_t primero = Filtros ? PrimerFiltro[k] : 0, ultimo = Filtros ? PrimerFiltro[k + 1] : 0;
        size_t largo = 1 + hasta - desde;
        for (size_t i = primero; i < ultimo; ++i) largo += 3 + (*Filtros)[i].second.largo;
        std::string r;
        r.reserve(largo);
        r += 'Y';
        size_t d = desde;
        for (size_t i = primero; i < ultimo; ++i) {
            const auto& [donde, clausula] = (*Filtros)[i];
            r += Texto.substr(d, donde - d);
            r += ",F ";
            AgregaFiltros(clausula, r);
            d = donde;
        }
        r += Texto.substr(d, hasta - d);
        return r;
    }
    // Item k as a command without its F clause, and that clause's value apart
    // (GeneraEjeConFiltro), where the two read as the item written out does:
    // one block of filters, which the list ends before and which ends where
    // the item or one of its clauses ends, and no F clause of the item's own.
    // Else false, and the item is written out.
    // `previo`: the filters' text of the item before given apart, and its
    // clause; `filtro` reads that text, trimmed, until the next item.
    bool ItemAparte(size_t k, std::string& comando, std::string_view& filtro,
                    std::pair<ClausulaFiltros, std::string>& previo) const {
        if (!Filtros || PrimerFiltro[k + 1] != PrimerFiltro[k] + 1) return false;
        const auto [desde, hasta] = Piezas[k];
        const auto& [donde, clausula] = (*Filtros)[PrimerFiltro[k]];
        if (donde <= desde || donde > hasta) return false;
        const std::string_view antes = Texto.substr(desde, donde - desde);
        if (donde < hasta && (Texto[donde] != ',' || antes.find(',') == std::string_view::npos)) return false;
        // The loader tells additional variables and sums by the item's first characters.
        const std::string inicio = Mayusculas(("Y" + std::string(antes) + ",F ").substr(0, 5));
        if (inicio == "Y@VAR" || Recorta(inicio.substr(0, 3)) == "YS,") return false;
        comando.assign(1, 'Y');
        comando += Texto.substr(desde, hasta - desde);
        if (!BuscaClausula(comando, "F").empty()) return false;
        auto& [anterior, texto] = previo;
        if (!SigueFiltros(clausula, anterior, texto)) {
            texto.clear();
            AgregaFiltros(clausula, texto);
        }
        anterior = clausula;
        // Trimmed where it stands: copying a clause of megabytes, each item's
        // a little longer, cost the square of the items.
        const size_t fin = texto.find_last_not_of(' ') + 1;
        const size_t primero = std::min(texto.find_first_not_of(' '), fin);
        filtro = std::string_view(texto).substr(primero, fin - primero);
        return true;
    }
};

LineaGrupo CortaLinea(std::string_view St) {
    auto corte = [St](size_t desde) {
        for (size_t p = St.find(',', desde); p != std::string_view::npos; p = St.find(',', p + 1))
            if (p + 1 < St.size() && (St[p + 1] == 'Y' || St[p + 1] == 'y')) return p;
        return std::string_view::npos;
    };
    size_t p = corte(0);
    LineaGrupo l{std::string(St.substr(0, p)), St, {}, nullptr, {}};
    while (p != std::string_view::npos) {
        const size_t q = corte(p + 2);
        l.Piezas.emplace_back(p + 2, q == std::string_view::npos ? St.size() : q);
        p = q;
    }
    return l;
}

// A grid row's command cut as its line written out would be: the clauses hold
// no comma, so the line's ",Y" are the command's. False where a clause goes
// into the head or holds a comma: the line is then written out.
bool CortaFila(const FilaNavegacion& fila, LineaGrupo& l) {
    l = CortaLinea(fila.Comando);
    l.Filtros = &fila.Filtros;
    l.PrimerFiltro.assign(l.Items() + 1, fila.Filtros.size());
    size_t i = 0;
    for (size_t k = 0; k < l.Items(); ++k) {
        l.PrimerFiltro[k] = i;
        for (; i < fila.Filtros.size() && fila.Filtros[i].first <= l.Piezas[k].second; ++i) {
            const auto& [donde, clausula] = fila.Filtros[i];
            if (donde < l.Piezas[k].first || (clausula.tramo && (clausula.tramo->marcas & kFiltrosConComa))) return false;
        }
    }
    return i == fila.Filtros.size();
}

// A clause of the head with its label macros expanded.
std::string Clausula(Sesion& s, const std::string& cabeza, const char* clave) {
    std::string valor = BuscaClausula(cabeza, clave);
    if (!valor.empty()) {
        const std::string previo = s.MensajeError;
        // The value is a label of the axes: what "@T" copies stays literal there.
        ResuelveReferenciasEje(s, valor);
        s.MensajeError = previo;
    }
    return valor;
}

void VaciaEjes(Sesion& s) {
    CargaEje(s, "", "X");
    CargaEje(s, "", "Y");
}

// A failed grid: the message, then both axes empty.
void FallaGrilla(Sesion& s, Icono icono) {
    s.UI->Mensaje(s.MensajeError, Botones::Aceptar, icono);
    VaciaEjes(s);
}

// The title of a list as the refusals show it.
std::string Titulo(const DatosEje& e) { return e.Elementos() >= 2 ? SinMarcasLiterales(e.Neje[2]) : std::string(); }

// The first refusal that tells two lists' categories apart, shared by grids and sums.
bool MismasCategorias(Sesion& s, const DatosEje& y, const DatosEje& a, bool recortando) {
    const int32_t n = y.Elementos();
    if (n != a.Elementos()) {
        s.MensajeError = Titulo(a) + "\nTIENE DISTINTA CANTIDAD DE CATEGORÍAS";
        return false;
    }
    for (int32_t i = 3; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        const bool iguales = recortando ? Recorta(y.Neje[k]) == Recorta(a.Neje[k]) : y.Neje[k] == a.Neje[k];
        if (!iguales) {
            s.MensajeError = SinMarcasLiterales(y.Neje[k] + "\n" + a.Neje[k]) + "\n\n" + Titulo(a) + "\nTIENE DISTINTAS CATEGORÍAS";
            return false;
        }
    }
    return true;
}

bool MismasFilasNumericas(Sesion& s, const DatosEje& y, const DatosEje& a) {
    if (y.Weje.Alto != a.Weje.Alto) {
        s.MensajeError = Titulo(a) + "\nTIENE DISTINTA CANTIDAD DE CATEGORÍAS NUMÉRICAS";
        return false;
    }
    for (int32_t r = 1; r <= y.Weje.Alto; ++r)
        if (y.Weje(r, 0) != a.Weje(r, 0)) {
            s.MensajeError = Titulo(a) + "\nTIENE DISTINTAS CATEGORÍAS NUMÉRICAS";
            return false;
        }
    return true;
}

} // namespace

void AgregarAenY(Sesion& s) {
    DatosEje& y = s.Constructor.EjeY;
    const DatosEje& a = s.Constructor.EjeA;
    if (!MismasCategorias(s, y, a, true) || !MismasFilasNumericas(s, y, a)) return;
    for (size_t i = 1; i < y.Meje.size(); ++i) y.Meje[i].Concatena(a.Meje[i]);
    const auto ly = static_cast<int32_t>(y.Meje[1].size());
    const auto la = static_cast<int32_t>(a.Meje[1].size());
    if (y.Weje.Alto < 1) return;
    Matriz<float> w;
    w.Redimensiona(y.Weje.Alto, ly);
    for (int32_t r = 0; r <= y.Weje.Alto; ++r) {
        for (int32_t p = 0; p <= std::min(y.Weje.Ancho, ly); ++p) w(r, p) = y.Weje(r, p);
        for (int32_t j = 1; j <= la && j <= a.Weje.Ancho; ++j) w(r, ly - la + j) = a.Weje(r, j);
    }
    y.Weje = std::move(w);
}

namespace {

void CargaGrupo(Sesion& s, const LineaGrupo& l) {
    PasadaInmediata inmediata(s);   // every item's masks are read as soon as it is loaded
    // Each item writes its steps to the panels (thousands of items, six texts each).
    const PanelesAgrupados agrupados(*s.UI);
    EstadoConstructor& c = s.Constructor;
    std::string tx = Clausula(s, l.Cabeza, "TX");
    std::string ty = Clausula(s, l.Cabeza, "TY");
    const std::string tr = Clausula(s, l.Cabeza, "TR");
    const bool cxy = !BuscaClausula(l.Cabeza, "CXY").empty();
    if (tx.empty()) tx = "VARIABLES";
    if (ty.empty()) ty = "DISTRIBUCIÓN";
    // Each item's base: inside nested filters, the titles of all of them,
    // kept once for all the items (each item's are those before and more).
    std::vector<TextoCompartido> bases;
    size_t largo = 0;
    std::string item;
    std::string_view filtro;
    std::pair<ClausulaFiltros, std::string> previo;
    for (size_t k = 0; k < l.Items(); ++k) {
        DatosEje& lista = k == 0 ? c.EjeY : c.EjeA;
        // An item inside thousands of nested filters is compiled with their
        // clause apart: each of its clauses was looked for across all of them.
        const bool aparte = k > 0 && l.ItemAparte(k, item, filtro, previo);
        if (aparte) {
            GeneraEjeConFiltro(s, item, filtro, c.EjeA);
        } else {
            item = l.Item(k);
            CargaEje(s, item, k == 0 ? "Y" : "A");
        }
        // The compiler's own failure comes first: the list it left is not this item's.
        if (!s.MensajeError.empty()) return FallaGrilla(s, Icono::Ninguno);
        if (!TieneTitulo(lista)) {
            // An item inside thousands of filters is long.
            s.MensajeError = CitaDeInstruccion(aparte ? l.Item(k) : item) + "\nVARIABLE SIN TÍTULO";
            return FallaGrilla(s, Icono::Exclamacion);
        }
        // A base that shares the filters' titles keeps sharing them.
        const TextoCompartido& base = lista.Neje[1];
        bases.push_back(base.Compartido() ? base
                                          : TextoCompartido::Sigue(bases.empty() ? TextoCompartido() : bases.back(), base.Vista()));
        if (k == 0) {
            largo = c.EjeY.Meje[1].size();
            DatosEje x;
            x.Aeje = c.EjeX.Aeje;
            x.Neje = {"", "TOTAL", tx, c.EjeY.Neje[2]};
            x.Feje = {"", "", "T", ""};
            x.Meje = {ConjuntoCasos(), ConjuntoCasos(largo, true), ConjuntoCasos(largo), ConjuntoCasos(largo, true)};
            c.EjeX = std::move(x);
            c.EjeY.Neje[2] = ty;
            continue;
        }
        AgregarAenY(s);
        if (!s.MensajeError.empty()) return FallaGrilla(s, Icono::Exclamacion);
        // Each item's column takes the positions of its block of the universe,
        // as long as all the items' blocks, and keeps only that block's words:
        // thousands of columns as long as thousands of blocks held the square
        // of the items (extending every column before it at each item cost it too).
        DatosEje& x = c.EjeX;
        x.Neje.push_back(c.EjeA.Neje[2]);
        x.Feje.emplace_back();
        x.Meje.push_back(ConjuntoCasos::Tramo(l.Items() * largo, k * largo + 1, (k + 1) * largo));
    }
    if (l.Items() > 1) {
        DatosEje& x = c.EjeX;
        const size_t total = l.Items() * largo;
        x.Meje[1].CambiaLargo(total, true);
        for (size_t e = 3; e < x.Meje.size(); ++e) x.Meje[e].CambiaLargo(total, false);
    }
    if (!tr.empty()) {
        c.EjeY.Neje[1] = tr;
    } else if (!bases.empty()) {
        if (std::all_of(bases.begin(), bases.end(), [&](const TextoCompartido& b) { return b == bases[0]; })) {
            c.EjeY.Neje[1] = bases[0].Copia();
        } else {
            c.EjeY.Neje[1].clear();
            for (size_t k = 0; k < bases.size() && k + 3 < c.EjeX.Neje.size(); ++k) {
                TextoCompartido& cabeza = c.EjeX.Neje[k + 3];
                cabeza = TextoCompartido::Antepone(cabeza.Copia() + '\n', bases[k]);
            }
        }
    }
    if (cxy) {
        // The filter chains stay with their axis; everything else changes sides.
        c.EjeA = c.EjeX;
        auto pasa = [](DatosEje& a, const DatosEje& d) {
            a.Neje = d.Neje;
            a.Feje = d.Feje;
            a.Meje = d.Meje;
            a.Weje = d.Weje;
            a.Peje = d.Peje;
        };
        pasa(c.EjeX, c.EjeY);
        pasa(c.EjeY, c.EjeA);
    }
}

} // namespace

void CargaGrilla(Sesion& s, const std::string& St) { CargaGrupo(s, CortaLinea(St)); }

void CargaGrilla(Sesion& s, const FilaNavegacion& fila) {
    LineaGrupo l;
    if (fila.Filtros.empty() || !CortaFila(fila, l)) return CargaGrilla(s, ComandoDeFila(fila));
    CargaGrupo(s, l);
}

void SumarAenY(Sesion& s) {
    DatosEje& y = s.Constructor.EjeY;
    const DatosEje& a = s.Constructor.EjeA;
    // An item the compiler left without title has nothing to be summed by.
    if (!TieneTitulo(a) || !TieneTitulo(y)) {
        s.MensajeError = "VARIABLE SIN TÍTULO";
        return;
    }
    if (y.Meje[1].size() != a.Meje[1].size()) {
        s.MensajeError = "VARIABLES DE UNIVERSOS DISTINTOS";
        return;
    }
    if (!MismasCategorias(s, y, a, false) || !MismasFilasNumericas(s, y, a)) return;
    // The bases overlap when a position is in both.
    const bool solapan = !Interseccion(y.Meje[1], a.Meje[1]).Ninguno();
    for (size_t i = 1; i < y.Meje.size() && i < a.Meje.size(); ++i) {
        const size_t largo = y.Meje[i].Largo();
        y.Meje[i].Une(a.Meje[i]).CambiaLargo(largo);
    }
    y.Neje[2] = y.Neje[2] + "/" + a.Neje[2];
    if (y.Weje.Alto >= 1 && solapan) {
        s.MensajeError = "NO SE PUEDEN SUMAR VARIABLES CON CATEGORÍAS NUMÉRICAS Y BASES NO EXCLUYENTES";
        return;
    }
    const int32_t n = y.Elementos();
    for (int32_t r = 1; r <= y.Weje.Alto; ++r) {
        const auto k = static_cast<int32_t>(a.Weje(r, 0));
        if (k < 1 || k > n) continue;
        const ConjuntoCasos& m = a.Meje[static_cast<size_t>(k)];
        for (int32_t p = 1; p <= y.Weje.Ancho && p <= a.Weje.Ancho && static_cast<size_t>(p) <= m.Largo(); ++p)
            if (m.Contiene(static_cast<size_t>(p))) y.Weje(r, p) = a.Weje(r, p);
    }
}

namespace {

// Restricts the sum's base to the base of the head's own "R" clause.
void RestringeBase(Sesion& s, const std::string& cabeza) {
    DatosEje& y = s.Constructor.EjeY;
    const DatosEje& a = s.Constructor.EjeA;
    const size_t coma = cabeza.find(',');
    CargaEje(s, "YN 4," + (coma == std::string::npos ? std::string() : cabeza.substr(coma + 1)) + " ", "A");
    y.Neje[1] = a.Neje[1];
    // An empty base could never be repeated up to the sum's length: the sum keeps its own.
    if (a.Meje[1].EsVacio()) return;
    ConjuntoCasos base;
    while (base.Largo() < y.Meje[1].Largo()) base.Concatena(a.Meje[1]);
    base.CambiaLargo(y.Meje[1].Largo());
    y.Meje[1] = base;
    // Every element loses the positions outside the base; past its length nothing changes.
    for (size_t e = 2; e < y.Meje.size(); ++e) {
        ConjuntoCasos dentro = base;
        const size_t largo = y.Meje[e].Largo();
        if (dentro.Largo() < largo) dentro.Extiende(largo - dentro.Largo(), true);
        dentro.CambiaLargo(largo);
        y.Meje[e].Intersecta(dentro);
    }
}

// Base labels without repeats, joined by " [y/o] ".
std::string UneBases(const std::vector<std::string>& bases) {
    std::vector<std::string> vistas;
    std::string r;
    for (const std::string& b : bases) {
        const std::string t = Recorta(b);
        if (std::find(vistas.begin(), vistas.end(), t) != vistas.end()) continue;
        vistas.push_back(t);
        if (t.empty()) continue;
        r += (r.empty() ? "" : " [y/o] ") + b;
    }
    return r;
}

} // namespace

void CargaSuma(Sesion& s, const std::string& St, const std::string& Eje) {
    PasadaInmediata inmediata(s);   // every item's masks are read as soon as it is loaded
    EstadoConstructor& c = s.Constructor;
    const bool enY = Eje == "Y";
    if (!enY) c.EjeResguardo = c.EjeY;
    const LineaGrupo l = CortaLinea(St);
    auto falla = [&] {
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
        if (enY) CargaEje(s, "", "Y");
        else c.EjeY = c.EjeResguardo;
        s.MensajeError.clear();
    };
    std::vector<std::string> bases;
    for (size_t k = 0; k < l.Items(); ++k) {
        CargaEje(s, l.Item(k), k == 0 ? "Y" : "A");
        if (!s.MensajeError.empty()) return falla();
        bases.push_back((k == 0 ? c.EjeY : c.EjeA).Neje[1]);
        if (k == 0) continue;
        SumarAenY(s);
        if (!s.MensajeError.empty()) return falla();
    }
    // A line without items has nothing to deliver: the lists stay as they were.
    if (l.Items() == 0) {
        if (!enY) c.EjeY = c.EjeResguardo;
        return;
    }
    if (!Recorta(BuscaClausula(l.Cabeza, "R")).empty()) {
        RestringeBase(s, l.Cabeza);
        if (!s.MensajeError.empty()) return falla();
    } else {
        c.EjeY.Neje[1] = UneBases(bases);
    }
    const std::string titulo = Clausula(s, l.Cabeza, "T");
    if (!Recorta(titulo).empty() && c.EjeY.Elementos() >= 2) c.EjeY.Neje[2] = titulo;
    if (enY) return;
    DatosEje* destino = Eje == "X" ? &c.EjeX : Eje == "F" ? &c.EjeF : Eje == "E" ? &c.EjeE : Eje == "A" ? &c.EjeA : nullptr;
    if (destino) *destino = c.EjeY;
    c.EjeY = c.EjeResguardo;
}

} // namespace orva
