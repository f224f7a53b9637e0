/*
 * Holds in memory the cells, styles, sizes, merges and links of a sheet, and the ordered sheets of
 * a workbook. A cell stores indices: its text lies in textos_ and its style in estilos_. Each row
 * keeps a dense block of cells from column 1, and cells far past that block go to lejanas_, sorted
 * by column. The Pon methods reach a cell through CeldaPara, which makes it when missing; readers
 * use CeldaEn, which makes none. A cell without a style of its own follows its row, then its
 * column, then the sheet.
 */
#include "platform/libro.h"

#include "platform/colores.h"
#include "platform/libro_formato.h"
#include "platform/numeros.h"
#include "platform/texto.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace orva {

namespace {

// Mixes one value into the running hash. The result depends on the order of the calls, so equal
// styles must be fed field by field in the same order.
void MezclaHash(size_t& h, size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

bool Valida(int fila, int columna) {
    return fila >= 1 && fila <= kFilasHoja && columna >= 1 && columna <= kColumnasHoja;
}

} // namespace

// Serves the index that Interna searches. Styles that compare equal must hash equal, so only
// fields that take part in the comparison belong here; leaving one out costs collisions, not
// correctness.
size_t HashEstilo::operator()(const Estilo& e) const {
    size_t h = std::hash<std::string>()(e.fuente);
    MezclaHash(h, std::hash<double>()(e.tamano));
    // One bit per flag, so no two combinations coincide: bold and underlined give 1 + 4 = 5.
    MezclaHash(h, (e.negrita ? 1u : 0u) | (e.cursiva ? 2u : 0u) | (e.subrayado ? 4u : 0u) |
                   (e.ajustaTexto ? 8u : 0u) | (e.reduceHastaAjustar ? 16u : 0u));
    MezclaHash(h, static_cast<size_t>(e.colorLetra));
    MezclaHash(h, static_cast<size_t>(e.colorFondo));
    for (const auto& b : e.bordes) MezclaHash(h, static_cast<size_t>(b.linea) * 31 + static_cast<size_t>(b.color));
    MezclaHash(h, static_cast<size_t>(e.horizontal) * 7 + static_cast<size_t>(e.vertical));
    // The 100 keeps negative angles down to -100 from wrapping round: indent 2 with orientation
    // -90 gives 2000 + 10 = 2010.
    MezclaHash(h, static_cast<size_t>(e.sangria) * 1000 + static_cast<size_t>(e.orientacion + 100));
    MezclaHash(h, std::hash<std::string>()(e.formatoNumero));
    return h;
}

Hoja::Hoja(std::string nombre) : nombre_(std::move(nombre)) {
    // Text 0 is the empty string. GuardaTexto returns 0 for an empty text, and cells without text
    // carry that index, so looking it up in textos_ stays valid.
    textos_.emplace_back();
}

// Returns the index of an equal style, adding it only when there is none. Cells, rows and columns
// hold these indices, so a style already in estilos_ must not be moved or changed in place: every
// user of the index would change with it.
uint32_t Hoja::Interna(const Estilo& e) {
    auto it = indiceEstilos_.find(e);
    if (it != indiceEstilos_.end()) return it->second;
    const auto i = static_cast<uint32_t>(estilos_.size());
    estilos_.push_back(e);
    indiceEstilos_.emplace(e, i);
    return i;
}

uint32_t Hoja::GuardaTexto(std::string_view texto) {
    if (texto.empty()) return 0;
    // Equal texts are not shared: each call appends one, and indices given out earlier stay valid.
    textos_.emplace_back(texto);
    return static_cast<uint32_t>(textos_.size() - 1);
}

uint32_t Hoja::EstiloFila(int fila) const {
    // The vector reaches only as far as the last row given a style; a row past its end has none.
    return fila >= 1 && static_cast<size_t>(fila) <= estiloFila_.size() ? estiloFila_[fila - 1] : kSinEstilo;
}

uint32_t Hoja::EstiloColumna(int columna) const {
    return columna >= 1 && static_cast<size_t>(columna) <= estiloColumna_.size() ? estiloColumna_[columna - 1]
                                                                                 : kSinEstilo;
}

// The style a new cell takes: its row's, else its column's, else the sheet's.
uint32_t Hoja::EstiloNuevo(int fila, int columna) const {
    if (uint32_t e = EstiloFila(fila); e != kSinEstilo) return e;
    if (uint32_t e = EstiloColumna(columna); e != kSinEstilo) return e;
    return estiloHoja_;
}

namespace {

// A cell past a row's close cells joins them when the block it adds is no
// larger than the cells the row holds (and a few more); else it is kept apart.
bool Cercana(size_t columna, size_t cercanas, size_t lejanas) { return columna <= 2 * (cercanas + lejanas) + 32; }

template <class V>
auto BuscaColumna(V& v, int columna) {
    // Finds the first entry at or past the column, which may be a different one or the end, so
    // callers compare the column found. The entries must be sorted by column.
    return std::lower_bound(v.begin(), v.end(), columna, [](const auto& x, int c) { return x.first < c; });
}

bool Presente(TipoValor tipo, uint32_t estilo) { return tipo != TipoValor::Vacio || estilo != Hoja::kSinEstilo; }

} // namespace

// Looks in the row's dense block first, then among the cells kept apart. Returns nullptr for a
// cell not kept, including positions outside the sheet. The pointer lasts only until the row grows
// or its far cells change.
const Hoja::Celda* Hoja::CeldaEn(int fila, int columna) const {
    if (fila < 1 || static_cast<size_t>(fila) > filas_.size() || columna < 1) return nullptr;
    const auto& f = filas_[fila - 1];
    if (static_cast<size_t>(columna) <= f.size()) return &f[columna - 1];
    if (lejanas_.empty()) return nullptr;
    const auto it = lejanas_.find(fila);
    if (it == lejanas_.end()) return nullptr;
    const auto p = BuscaColumna(it->second, columna);
    return p != it->second.end() && p->first == columna ? &p->second : nullptr;
}

// Returns the cell for writing, made if missing, and throws std::out_of_range outside the sheet.
// The row is added to filas_ even when the cell ends up in lejanas_, since the readers give up on
// rows past the end of filas_.
Hoja::Celda* Hoja::CeldaPara(int fila, int columna) {
    if (!Valida(fila, columna)) throw std::out_of_range("celda fuera de la hoja");
    if (static_cast<size_t>(fila) > filas_.size()) filas_.resize(fila);
    auto& f = filas_[fila - 1];
    Celda& c = static_cast<size_t>(columna) <= f.size() ? f[columna - 1] : *CeldaLejana(fila, columna);
    // A cell with neither value nor style counts as new, also one that only filled a gap when the
    // block grew; it takes the inherited style at its first use.
    if (c.estilo == kSinEstilo && c.tipo == TipoValor::Vacio) c.estilo = EstiloNuevo(fila, columna);
    return &c;
}

// A cell past the row's close cells: they grow up to it (taking in the cells
// kept apart that they reach), or it is kept apart.
Hoja::Celda* Hoja::CeldaLejana(int fila, int columna) {
    // Called only when the row exists in filas_ and the column lies past its dense block.
    auto& f = filas_[fila - 1];
    auto it = lejanas_.find(fila);
    const size_t apartadas = it == lejanas_.end() ? 0 : it->second.size();
    // With 30 close cells, column 100 exceeds 2 * 30 + 32 = 92 and is kept apart. Column 90 then
    // fits within 2 * (30 + 1) + 32 = 94, so the block grows to 90 and column 100 stays apart.
    if (Cercana(static_cast<size_t>(columna), f.size(), apartadas)) {
        f.resize(static_cast<size_t>(columna));
        if (apartadas > 0) {
            auto& v = it->second;
            // Searching for columna + 1 takes in the requested column too, if it was kept apart.
            // Moving these cells keeps the rule that a column lives in one place only and that far
            // cells lie past the block.
            const auto hasta = BuscaColumna(v, columna + 1);
            for (auto p = v.begin(); p != hasta; ++p) f[static_cast<size_t>(p->first) - 1] = p->second;
            v.erase(v.begin(), hasta);
            // Rows left without far cells are dropped from the map, so that CeldaEn can skip the
            // search when lejanas_ is empty.
            if (v.empty()) lejanas_.erase(it);
        }
        return &f[columna - 1];
    }
    auto& v = it == lejanas_.end() ? lejanas_[fila] : it->second;
    auto p = BuscaColumna(v, columna);
    // Inserting at the position found keeps the list sorted, as BuscaColumna requires.
    if (p == v.end() || p->first != columna) p = v.insert(p, {columna, Celda{}});
    return &p->second;
}

bool Hoja::CeldaPresente(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    return c && (c->tipo != TipoValor::Vacio || c->estilo != kSinEstilo);
}

void Hoja::AsignaEstilo(int fila, int columna, uint32_t indice) {
    // An index that estilos_ does not hold is ignored before CeldaPara runs, so no cell is made
    // and nothing is thrown.
    if (indice < estilos_.size()) CeldaPara(fila, columna)->estilo = indice;
}

// Gives the last column kept, whether or not its cell holds anything; UltimaColumna is the one
// that looks for content. The far cells are sorted, so the last one has the highest column.
int Hoja::ColumnasEnFila(int fila) const {
    if (fila < 1 || static_cast<size_t>(fila) > filas_.size()) return 0;
    int n = static_cast<int>(filas_[fila - 1].size());
    if (const auto it = lejanas_.find(fila); it != lejanas_.end() && !it->second.empty())
        n = std::max(n, it->second.back().first);
    return n;
}

// Steps through the kept columns of a row: start with 0, pass back each result, and stop at 0.
// Blank cells of the dense block are returned too. With a block of 5, column 4 leads to 5, and 5
// leads to the first far cell.
int Hoja::SiguienteColumna(int fila, int columna) const {
    if (fila < 1 || static_cast<size_t>(fila) > filas_.size()) return 0;
    columna = std::max(columna, 0);
    if (static_cast<size_t>(columna) < filas_[fila - 1].size()) return columna + 1;
    const auto it = lejanas_.find(fila);
    if (it == lejanas_.end()) return 0;
    const auto p = BuscaColumna(it->second, columna + 1);
    return p == it->second.end() ? 0 : p->first;
}

size_t Hoja::CeldasGuardadas() const {
    size_t n = 0;
    for (const auto& f : filas_) n += f.size();
    for (const auto& [fila, v] : lejanas_) n += v.size();
    return n;
}

void Hoja::ReservaFila(int fila, int columnas, int celdas) {
    // Reserves only where the row would be stored densely: 1000 columns for 10 expected cells
    // exceed 2 * 10 + 32 = 52, so nothing is done. Only capacity changes; no cell comes into
    // being.
    if (!Valida(fila, columnas) || !Cercana(static_cast<size_t>(columnas), static_cast<size_t>(std::max(celdas, 0)), 0))
        return;
    if (static_cast<size_t>(fila) > filas_.size()) filas_.resize(fila);
    filas_[fila - 1].reserve(static_cast<size_t>(columnas));
}

TipoValor Hoja::TipoCelda(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    return c ? c->tipo : TipoValor::Vacio;
}

// Counts rows that have a height or a style even without cells, which UltimaFila does not see.
int Hoja::UltimaFilaDefinida() const { return static_cast<int>(std::max(altos_.size(), estiloFila_.size())); }

int Hoja::UltimaColumnaDefinida() const {
    return static_cast<int>(std::max(anchos_.size(), estiloColumna_.size()));
}

void Hoja::PonTexto(int fila, int columna, std::string_view texto) {
    Celda* c = CeldaPara(fila, columna);
    c->tipo = texto.empty() ? TipoValor::Vacio : TipoValor::Texto;
    c->texto = GuardaTexto(texto);
}

void Hoja::PonNumero(int fila, int columna, double numero) {
    Celda* c = CeldaPara(fila, columna);
    c->tipo = TipoValor::Numero;
    c->numero = numero;
    c->texto = 0;
}

void Hoja::PonFormula(int fila, int columna, std::string_view formulaA1) {
    // An empty formula clears the cell without making one, unlike PonTexto with an empty text,
    // which goes through CeldaPara.
    if (formulaA1.empty()) return Vacia(fila, columna);
    Celda* c = CeldaPara(fila, columna);
    c->tipo = TipoValor::Formula;
    c->texto = GuardaTexto(formulaA1);
}

void Hoja::PonFormulaR1C1(int fila, int columna, std::string_view formulaR1C1) {
    // Relative references in R1C1 count from the cell that holds them, so the conversion needs its
    // row and column.
    PonFormula(fila, columna, FormulaR1C1AA1(formulaR1C1, fila, columna));
}

void Hoja::PonValorGeneral(int fila, int columna, std::string_view texto) {
    // A leading apostrophe forces text and is dropped: '007 is stored as the text 007, not as the
    // number 7. It must be tested before the number is read.
    if (!texto.empty() && texto[0] == '\'') return PonTexto(fila, columna, texto.substr(1));
    // A text with a line break is stored as text without trying to read a number from it.
    if (texto.find_first_of("\r\n") == std::string_view::npos) {
        if (auto n = LeeNumero(texto)) return PonNumero(fila, columna, *n);
    }
    PonTexto(fila, columna, texto);
}

void Hoja::Vacia(int fila, int columna) {
    // Goes through CeldaEn so that clearing a missing cell does not make one. The cell keeps its
    // style and its place in the row.
    if (Celda* c = const_cast<Celda*>(CeldaEn(fila, columna))) {
        c->tipo = TipoValor::Vacio;
        c->texto = 0;
        c->numero = 0;
    }
}

Valor Hoja::LeeValor(int fila, int columna) const {
    Valor v;
    const Celda* c = CeldaEn(fila, columna);
    if (!c) return v;
    v.tipo = c->tipo;
    v.numero = c->numero;
    // The text is copied for texts and formulas only; for a formula it is the A1 formula itself.
    if (c->tipo == TipoValor::Texto || c->tipo == TipoValor::Formula) v.texto = textos_[c->texto];
    return v;
}

std::string Hoja::Texto(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    if (!c) return {};
    switch (c->tipo) {
    case TipoValor::Vacio: return {};
    case TipoValor::Numero: {
        // The effective style is used, so a number whose cell has no style still shows in the
        // format of its row, column or sheet. Without any style the format passed is empty.
        const uint32_t e = IndiceEstilo(fila, columna);
        return TextoConFormato(c->numero, e == kSinEstilo ? std::string_view() : estilos_[e].formatoNumero);
    }
    default: return textos_[c->texto];
    }
}

// The last column of the row whose cell holds a value or a style, looking only
// past `desde` (0 when none there).
int Hoja::UltimaPresente(int fila, int desde) const {
    // Far cells lie past the dense block, so they are searched first, from the right, and the
    // first one present is the answer. The row must exist in filas_.
    if (const auto it = lejanas_.find(fila); it != lejanas_.end())
        for (auto p = it->second.rbegin(); p != it->second.rend() && p->first > desde; ++p)
            if (Presente(p->second.tipo, p->second.estilo)) return p->first;
    const auto& f = filas_[fila - 1];
    for (size_t c = f.size(); c > static_cast<size_t>(desde); --c)
        if (Presente(f[c - 1].tipo, f[c - 1].estilo)) return static_cast<int>(c);
    return 0;
}

int Hoja::UltimaFila() const {
    for (size_t f = filas_.size(); f > 0; --f)
        if (UltimaPresente(static_cast<int>(f), 0) > 0) return static_cast<int>(f);
    return 0;
}

int Hoja::UltimaColumna() const {
    int ultima = 0;
    for (size_t f = 1; f <= filas_.size(); ++f)
        ultima = std::max(ultima, UltimaPresente(static_cast<int>(f), ultima));
    return ultima;
}

uint32_t Hoja::IndiceEstilo(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    if (c && c->estilo != kSinEstilo) return c->estilo;
    return EstiloNuevo(fila, columna);
}

const Estilo& Hoja::EstiloDe(int fila, int columna) const {
    // Stands in when neither the cell nor its row, column or sheet has a style, so a reference can
    // always be returned.
    static const Estilo normal;
    const uint32_t e = IndiceEstilo(fila, columna);
    return e == kSinEstilo ? normal : estilos_[e];
}

// Applies an edit to the styles of a range. Whole rows, columns or the sheet change the shared
// defaults and the cells already kept; any other range makes each of its cells. `cambio` runs once
// per distinct old style, not once per cell, so it must depend on nothing but the style it
// receives. A range outside the sheet is ignored.
void Hoja::Formatea(const Rango& r, const std::function<void(Estilo&)>& cambio) {
    if (!Valida(r.fila1, r.columna1) || !Valida(r.fila2, r.columna2)) return;
    // One edit maps each style to one new style: remember the mapping.
    std::unordered_map<uint32_t, uint32_t> hecho;
    auto nuevo = [&](uint32_t viejo) {
        auto it = hecho.find(viejo);
        if (it != hecho.end()) return it->second;
        // Works on a copy, because other cells may still use the old style.
        Estilo e = viejo == kSinEstilo ? Estilo() : estilos_[viejo];
        cambio(e);
        const uint32_t n = Interna(e);
        hecho.emplace(viejo, n);
        return n;
    };
    const bool enteras = r.FilasEnteras() || r.ColumnasEnteras();
    if (r.FilasEnteras() && r.ColumnasEnteras()) {
        // Rows and columns without a style are left alone, since they already follow the sheet's;
        // only those with one need the edit themselves.
        estiloHoja_ = nuevo(estiloHoja_);
        for (auto& e : estiloFila_)
            if (e != kSinEstilo) e = nuevo(e);
        for (auto& e : estiloColumna_)
            if (e != kSinEstilo) e = nuevo(e);
    } else if (r.FilasEnteras()) {
        if (estiloFila_.size() < static_cast<size_t>(r.fila2)) estiloFila_.resize(r.fila2, kSinEstilo);
        for (int f = r.fila1; f <= r.fila2; ++f) {
            uint32_t& e = estiloFila_[f - 1];
            // A row without a style starts from the sheet's, so the edit adds to that look instead
            // of starting from a plain one.
            e = nuevo(e == kSinEstilo ? estiloHoja_ : e);
        }
    } else if (r.ColumnasEnteras()) {
        if (estiloColumna_.size() < static_cast<size_t>(r.columna2)) estiloColumna_.resize(r.columna2, kSinEstilo);
        for (int c = r.columna1; c <= r.columna2; ++c) {
            uint32_t& e = estiloColumna_[c - 1];
            e = nuevo(e == kSinEstilo ? estiloHoja_ : e);
        }
    }
    if (enteras) {
        // Cells already there; the others follow their row, column or sheet.
        const int ultimaFila = std::min<int>(r.fila2, static_cast<int>(filas_.size()));
        for (int f = r.fila1; f <= ultimaFila; ++f) {
            auto& fila = filas_[f - 1];
            const int ultima = std::min<int>(r.columna2, static_cast<int>(fila.size()));
            for (int c = r.columna1; c <= ultima; ++c) {
                Celda& celda = fila[c - 1];
                // A cell without a style must stay so; it picks up the edit through its row,
                // column or sheet.
                if (celda.estilo != kSinEstilo) celda.estilo = nuevo(celda.estilo);
            }
        }
        for (auto& [f, v] : lejanas_)
            for (auto& [c, celda] : v)
                if (r.Contiene(f, c) && celda.estilo != kSinEstilo) celda.estilo = nuevo(celda.estilo);
        return;
    }
    for (int f = r.fila1; f <= r.fila2; ++f)
        for (int c = r.columna1; c <= r.columna2; ++c) {
            // CeldaPara gives a new cell its inherited style first, so the edit builds on what the
            // cell was showing.
            Celda* celda = CeldaPara(f, c);
            celda->estilo = nuevo(celda->estilo);
        }
}

// Widths and heights: one value per column or row, -1 where none is set.
static void FijaMedida(std::vector<double>& v, int a, int b, int limite, double medida) {
    if (a < 1 || b > limite || a > b) return;
    // Setting columns 3 to 5 on an empty vector grows it to 5 entries: the first two hold -1 and
    // the last three the measure. Invalid ranges were turned away above.
    if (v.size() < static_cast<size_t>(b)) v.resize(b, -1);
    std::fill(v.begin() + (a - 1), v.begin() + b, medida);
}

static double LeeMedida(const std::vector<double>& v, int i) {
    return i >= 1 && static_cast<size_t>(i) <= v.size() ? v[i - 1] : -1;
}

void Hoja::AnchoColumna(int c1, int c2, double ancho) { FijaMedida(anchos_, c1, c2, kColumnasHoja, ancho); }
double Hoja::AnchoColumna(int columna) const { return LeeMedida(anchos_, columna); }
void Hoja::AltoFila(int f1, int f2, double alto) { FijaMedida(altos_, f1, f2, kFilasHoja, alto); }
double Hoja::AltoFila(int fila) const { return LeeMedida(altos_, fila); }

// Only the cells kept are visited: a merge of whole rows costs their cells, not every column.
void Hoja::QuitaValoresCombinados(const Rango& r) {
    for (int f = r.fila1; f <= std::min<int>(r.fila2, static_cast<int>(filas_.size())); ++f)
        for (int c = SiguienteColumna(f, r.columna1 - 1); c > 0 && c <= r.columna2; c = SiguienteColumna(f, c))
            if (f != r.fila1 || c != r.columna1) Vacia(f, c);
}

// Returns "" on success, or the message to show when the range is invalid or, under Rehusa,
// crosses an existing merge. Both refusals come before anything is changed.
std::string Hoja::Combina(const Rango& rango, ModoCombinar modo) {
    if (!Valida(rango.fila1, rango.columna1) || !Valida(rango.fila2, rango.columna2) ||
        rango.fila1 > rango.fila2 || rango.columna1 > rango.columna2)
        return "Rango fuera de la hoja";
    Rango r = rango;
    if (modo == ModoCombinar::Rehusa) {
        for (const auto& m : combinadas_)
            if (m.Cruza(r))
                return "Las celdas " + NombreCelda(r.fila1, r.columna1) + ":" + NombreCelda(r.fila2, r.columna2) +
                       " se superponen con las celdas combinadas " + NombreCelda(m.fila1, m.columna1) + ":" +
                       NombreCelda(m.fila2, m.columna2);
    } else {
        // Grow over every merged block touched, until none is left half inside.
        for (bool crece = true; crece;) {
            crece = false;
            for (auto it = combinadas_.begin(); it != combinadas_.end();) {
                // Merging A1:B2 over B2:C3 grows it to A1:C3, which now touches a block C1:D1 and
                // becomes A1:D3. That block may stand earlier in the list, so the passes repeat
                // until one absorbs nothing. Each growth erases a block, so the loop ends.
                if (it->Cruza(r)) {
                    r = {std::min(r.fila1, it->fila1), std::min(r.columna1, it->columna1),
                         std::max(r.fila2, it->fila2), std::max(r.columna2, it->columna2)};
                    it = combinadas_.erase(it);
                    crece = true;
                } else {
                    ++it;
                }
            }
        }
    }
    if (r.fila1 == r.fila2 && r.columna1 == r.columna2) return "";
    QuitaValoresCombinados(r);
    combinadas_.push_back(r);
    return "";
}

void Hoja::Descombina(const Rango& rango) {
    // A block that the range touches only in part is undone whole. Values cleared by Combina do
    // not come back.
    std::erase_if(combinadas_, [&](const Rango& m) { return m.Cruza(rango); });
}

void Hoja::Hipervinculo(int fila, int columna, std::string_view direccion) {
    if (!Valida(fila, columna)) return;
    // A cell has at most one link: the new one replaces the old. The cell's value is not touched,
    // only its style.
    std::erase_if(vinculos_, [&](const Vinculo& v) { return v.fila == fila && v.columna == columna; });
    vinculos_.push_back({fila, columna, std::string(direccion)});
    // The spreadsheet's style for links: blue (5, 99, 193) and underlined.
    Formatea(Rango::Celda(fila, columna), [](Estilo& e) {
        e.subrayado = true;
        e.colorLetra = ColorWindowsDeRgb({5, 99, 193});
    });
}

long ColorDeIndice(int indice) {
    static constexpr uint32_t paleta[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    // Indices count from 1, so 3 reads paleta[2], 0xFF0000, and passes red 255, green 0 and blue 0
    // to the conversion. Anything outside 1 to 56 means no colour.
    if (indice < 1 || indice > 56) return kSinColor;
    const uint32_t rgb = paleta[indice - 1];
    return ColorWindowsDeRgb({static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
}

// ---- Libro -----------------------------------------------------------------

Hoja* Libro::BuscaHoja(std::string_view nombre) {
    for (auto& h : hojas_)
        if (IgualesSinMayusculas(h->Nombre(), nombre)) return h.get();
    return nullptr;
}

std::vector<std::string> Libro::NombresHojas() const {
    std::vector<std::string> n;
    n.reserve(hojas_.size());
    for (const auto& h : hojas_) n.push_back(h->Nombre());
    return n;
}

Hoja& Libro::AgregaHoja(std::string_view nombre, size_t posicion) {
    std::string porDefecto = "Hoja" + std::to_string(hojas_.size() + 1);
    return InsertaHoja(Hoja(NombreHojaValido(nombre, NombresHojas(), porDefecto)), posicion);
}

Hoja& Libro::InsertaHoja(Hoja hoja, size_t posicion) {
    // The sheet may bring a name already in use here, so it is checked against this workbook's
    // names before it goes in.
    hoja.nombre_ = NombreHojaValido(hoja.nombre_, NombresHojas(), "Hoja" + std::to_string(hojas_.size() + 1));
    posicion = std::min(posicion, hojas_.size());
    // Keeps the same sheet active: with sheet 1 active, inserting at 1 pushes it to 2. In an empty
    // workbook the index stays 0, which is the new sheet.
    if (posicion <= hojaActiva && !hojas_.empty()) ++hojaActiva;
    // Sheets are held by pointer, so references to other sheets stay valid when the vector moves
    // its elements.
    auto it = hojas_.insert(hojas_.begin() + static_cast<long>(posicion), std::make_unique<Hoja>(std::move(hoja)));
    return **it;
}

// Hands the sheet over to the caller, which can put it back with InsertaHoja. An index past the
// end throws before anything changes.
Hoja Libro::QuitaHoja(size_t i) {
    Hoja h = std::move(*hojas_.at(i));
    hojas_.erase(hojas_.begin() + static_cast<long>(i));
    // With three sheets and 2 active, removing 0 or 2 makes 1 active. Removing the active sheet 0
    // leaves the index at 0, now the sheet that followed it.
    if (hojaActiva > i || hojaActiva >= hojas_.size()) hojaActiva = hojaActiva ? hojaActiva - 1 : 0;
    return h;
}

std::string Libro::CambiaNombre(size_t i, std::string_view nombre) {
    auto ocupados = NombresHojas();
    // Its own name is taken off the list so that it does not clash with itself, for instance when
    // only the case changes; `i` must be the index of an existing sheet. The name returned may
    // differ from the one asked for.
    ocupados.erase(ocupados.begin() + static_cast<long>(i));
    hojas_.at(i)->nombre_ = NombreHojaValido(nombre, ocupados, hojas_[i]->nombre_);
    return hojas_[i]->nombre_;
}

} // namespace orva
