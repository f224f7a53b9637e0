// The look of a sheet: its styles (each kept once and given to cells, rows,
// columns or the whole sheet), column widths and row heights, merged cells
// and links, and the spreadsheet's palette.
#include "libro/libro.h"

#include "platform/colores.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace orva {

namespace {

// The shifts of the running hash make the order count: the same two values mixed the other way
// round generally give another result. The sum simply wraps around.
void MezclaHash(size_t& h, size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

} // namespace

// Serves the index in which Interna looks styles up. Two styles that compare equal must hash
// equal, so a field mixed in here must also take part in the comparison; a field left out would
// only cost extra collisions.
size_t HashEstilo::operator()(const Estilo& e) const {
    size_t h = std::hash<std::string>()(e.fuente);
    MezclaHash(h, std::hash<double>()(e.tamano));
    // Each flag has a bit of its own, so no two combinations share a value: bold and underlined
    // give 1 + 4 = 5. A new flag needs the next free bit, 32.
    MezclaHash(h, (e.negrita ? 1u : 0u) | (e.cursiva ? 2u : 0u) | (e.subrayado ? 4u : 0u) |
                   (e.ajustaTexto ? 8u : 0u) | (e.reduceHastaAjustar ? 16u : 0u));
    MezclaHash(h, static_cast<size_t>(e.colorLetra));
    MezclaHash(h, static_cast<size_t>(e.colorFondo));
    for (const auto& b : e.bordes) MezclaHash(h, static_cast<size_t>(b.linea) * 31 + static_cast<size_t>(b.color));
    MezclaHash(h, static_cast<size_t>(e.horizontal) * 7 + static_cast<size_t>(e.vertical));
    // Adding 100 keeps the usual negative angles from turning into huge unsigned values: an indent
    // of 2 with an orientation of -90 gives 2000 + 10 = 2010.
    MezclaHash(h, static_cast<size_t>(e.sangria) * 1000 + static_cast<size_t>(e.orientacion + 100));
    MezclaHash(h, std::hash<std::string>()(e.formatoNumero));
    return h;
}

// Gives the index of a style equal to `e`, adding it at the end when there is none. Cells, rows
// and columns hold these indices, so an entry must keep its place in estilos_. Adding one may move
// the vector, which invalidates references into it.
uint32_t Hoja::Interna(const Estilo& e) {
    auto it = indiceEstilos_.find(e);
    if (it != indiceEstilos_.end()) return it->second;
    const auto i = static_cast<uint32_t>(estilos_.size());
    estilos_.push_back(e);
    indiceEstilos_.emplace(e, i);
    return i;
}

// Rows count from 1 and the vector from 0. A row below 1 or past the end of the vector has no
// style of its own, which is not an error.
uint32_t Hoja::EstiloFila(int fila) const {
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

// An index that no style has is ignored, so a cell never receives one through here that EstiloDe
// would look up past the end of estilos_.
void Hoja::AsignaEstilo(int fila, int columna, uint32_t indice) {
    if (indice < estilos_.size()) CeldaPara(fila, columna)->estilo = indice;
}

// The vectors reach only as far as the last row given a height or a style, so their size is that
// row: heights up to row 5 and styles up to row 8 give 8, and 0 means neither was set.
int Hoja::UltimaFilaDefinida() const { return static_cast<int>(std::max(altos_.size(), estiloFila_.size())); }

int Hoja::UltimaColumnaDefinida() const {
    return static_cast<int>(std::max(anchos_.size(), estiloColumna_.size()));
}

// The cell's own style wins; a cell not kept, or kept without a style, takes what EstiloNuevo
// finds. The result is still kSinEstilo when the sheet has none either.
uint32_t Hoja::IndiceEstilo(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    if (c && c->estilo != kSinEstilo) return c->estilo;
    return EstiloNuevo(fila, columna);
}

// The reference may point into estilos_, so it holds only until a new style is added; copy the
// style before calling Formatea.
const Estilo& Hoja::EstiloDe(int fila, int columna) const {
    static const Estilo normal;
    const uint32_t e = IndiceEstilo(fila, columna);
    return e == kSinEstilo ? normal : estilos_[e];
}

// Whole rows, columns or the whole sheet change the defaults that cells inherit, plus the cells
// having a style of their own. A smaller range writes to its cells one by one. A range with a
// corner outside the sheet is ignored.
void Hoja::Formatea(const Rango& r, const std::function<void(Estilo&)>& cambio) {
    if (!Valida(r.fila1, r.columna1) || !Valida(r.fila2, r.columna2)) return;
    // One edit maps each style to one new style: remember the mapping.
    std::unordered_map<uint32_t, uint32_t> hecho;
    // `cambio` runs once for each distinct old style, on a copy, so its outcome must depend on the
    // style alone and not on which cell is being visited. The copy also matters because Interna
    // may move estilos_. No style at all starts from a default Estilo.
    auto nuevo = [&](uint32_t viejo) {
        auto it = hecho.find(viejo);
        if (it != hecho.end()) return it->second;
        Estilo e = viejo == kSinEstilo ? Estilo() : estilos_[viejo];
        cambio(e);
        const uint32_t n = Interna(e);
        hecho.emplace(viejo, n);
        return n;
    };
    const bool enteras = r.FilasEnteras() || r.ColumnasEnteras();
    // The whole sheet must be tested first, since it also passes the test for whole rows. Rows and
    // columns without a style are left so: they go on following the sheet's, which has just
    // changed.
    if (r.FilasEnteras() && r.ColumnasEnteras()) {
        estiloHoja_ = nuevo(estiloHoja_);
        for (auto& e : estiloFila_)
            if (e != kSinEstilo) e = nuevo(e);
        for (auto& e : estiloColumna_)
            if (e != kSinEstilo) e = nuevo(e);
    } else if (r.FilasEnteras()) {
        // Rows skipped by the growth stay without a style: formatting rows 3 to 5 of a fresh sheet
        // makes five entries, the first two kSinEstilo.
        if (estiloFila_.size() < static_cast<size_t>(r.fila2)) estiloFila_.resize(r.fila2, kSinEstilo);
        for (int f = r.fila1; f <= r.fila2; ++f) {
            uint32_t& e = estiloFila_[f - 1];
            // A row's style hides the sheet's, so a row without one starts from the sheet's: on a
            // bold sheet, underlining a row leaves it bold and underlined.
            e = nuevo(e == kSinEstilo ? estiloHoja_ : e);
        }
    } else if (r.ColumnasEnteras()) {
        if (estiloColumna_.size() < static_cast<size_t>(r.columna2)) estiloColumna_.resize(r.columna2, kSinEstilo);
        for (int c = r.columna1; c <= r.columna2; ++c) {
            uint32_t& e = estiloColumna_[c - 1];
            // As with rows, the column starts from the sheet's style so that its first own style
            // does not lose it.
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
                // A cell without a style is skipped: giving it one here would cut it off from
                // later changes to its row, column or sheet.
                if (celda.estilo != kSinEstilo) celda.estilo = nuevo(celda.estilo);
            }
        }
        // Cells kept apart from filas_ are all gone through and filtered by position, so the cost
        // follows their number and not the size of the range.
        for (auto& [f, v] : lejanas_)
            for (auto& [c, celda] : v)
                if (r.Contiene(f, c) && celda.estilo != kSinEstilo) celda.estilo = nuevo(celda.estilo);
        return;
    }
    // Each position of the range is visited, blank ones too, so the cost grows with the area:
    // A1:C4 is 12 cells.
    for (int f = r.fila1; f <= r.fila2; ++f)
        for (int c = r.columna1; c <= r.columna2; ++c) {
            Celda* celda = CeldaPara(f, c);
            celda->estilo = nuevo(celda->estilo);
        }
}

// Widths and heights: one value per column or row, -1 where none is set.
static void FijaMedida(std::vector<double>& v, int a, int b, int limite, double medida) {
    // A range that is reversed or leaves the sheet changes nothing, and the caller is not told.
    if (a < 1 || b > limite || a > b) return;
    // The vector only grows, with -1 in the gap: setting columns 3 and 4 first gives -1, -1, then
    // the measure twice.
    if (v.size() < static_cast<size_t>(b)) v.resize(b, -1);
    std::fill(v.begin() + (a - 1), v.begin() + b, medida);
}

// -1 stands alike for a measure never set and for an index outside the vector, so callers need no
// range check.
static double LeeMedida(const std::vector<double>& v, int i) {
    return i >= 1 && static_cast<size_t>(i) <= v.size() ? v[i - 1] : -1;
}

void Hoja::AnchoColumna(int c1, int c2, double ancho) { FijaMedida(anchos_, c1, c2, kColumnasHoja, ancho); }
double Hoja::AnchoColumna(int columna) const { return LeeMedida(anchos_, columna); }
void Hoja::AltoFila(int f1, int f2, double alto) { FijaMedida(altos_, f1, f2, kFilasHoja, alto); }
double Hoja::AltoFila(int fila) const { return LeeMedida(altos_, fila); }

// Only the cells kept are visited: a merge of whole rows costs their cells, not every column.
void Hoja::QuitaValoresCombinados(const Rango& r) {
    // The top left cell keeps its value, the one the merged block shows. The search starts one
    // column before the range so that its first column is included, and a result of 0 or less ends
    // the row.
    for (int f = r.fila1; f <= std::min<int>(r.fila2, static_cast<int>(filas_.size())); ++f)
        for (int c = SiguienteColumna(f, r.columna1 - 1); c > 0 && c <= r.columna2; c = SiguienteColumna(f, c))
            if (f != r.fila1 || c != r.columna1) Vacia(f, c);
}

// Returns "" when done or when there is nothing to merge, else the reason. Both refusals come
// before any change, so a refused merge leaves blocks and values as they were.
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
            // One pass may not do. Merging A1:B2 with D2:D5 and B1:D1 in the list, the first is
            // passed over and the second widens the range to A1:D2, which now touches D2:D5; the
            // next pass makes it A1:D5. Each repeat has removed a block, so the loop ends.
            crece = false;
            for (auto it = combinadas_.begin(); it != combinadas_.end();) {
                if (it->Cruza(r)) {
                    r = {std::min(r.fila1, it->fila1), std::min(r.columna1, it->columna1),
                         std::max(r.fila2, it->fila2), std::max(r.columna2, it->columna2)};
                    // erase() invalidates the iterator and returns the one after it, which is why
                    // only the other branch advances.
                    it = combinadas_.erase(it);
                    crece = true;
                } else {
                    ++it;
                }
            }
        }
    }
    // Tested after the growth: a single cell inside a merged block has by now become that block,
    // which was taken off the list and must be put back below.
    if (r.fila1 == r.fila2 && r.columna1 == r.columna2) return "";
    QuitaValoresCombinados(r);
    combinadas_.push_back(r);
    return "";
}

// Unlike Combina, this neither looks for blocks that cross nor empties the covered cells; the
// ranges are taken as given. Single cells and ranges with a corner outside the sheet are dropped
// silently.
void Hoja::AgregaCombinadas(const std::vector<Rango>& rangos) {
    for (const Rango& r : rangos)
        if (Valida(r.fila1, r.columna1) && Valida(r.fila2, r.columna2) && (r.fila1 != r.fila2 || r.columna1 != r.columna2))
            combinadas_.push_back(r);
}

// Touching one cell of a block is enough to undo all of it. Values emptied by the merge do not
// come back.
void Hoja::Descombina(const Rango& rango) {
    std::erase_if(combinadas_, [&](const Rango& m) { return m.Cruza(rango); });
}

// The index key packs row and column into one number, the column in the low 20 bits: row 3, column
// 2 gives 3 * 1048576 + 2 = 3145730. Columns must stay below 2^20 for keys to be unique.
void Hoja::Hipervinculo(int fila, int columna, std::string_view direccion) {
    if (!Valida(fila, columna)) return;
    // A cell's link is found through the index: a sheet of many links costs each one once.
    const auto [it, nuevo] = indiceVinculos_.try_emplace(static_cast<uint64_t>(fila) << 20 | static_cast<uint64_t>(columna),
                                                          vinculos_.size());
    // The index was given the list's size before this push, which is exactly the new link's place.
    // Links must therefore keep their order in vinculos_; removing one would leave later index
    // entries pointing at the wrong link.
    if (nuevo) vinculos_.push_back({fila, columna, std::string(direccion)});
    else vinculos_[it->second].direccion = std::string(direccion);
    // The spreadsheet's style for links: blue (5, 99, 193) and underlined.
    Formatea(Rango::Celda(fila, columna), [](Estilo& e) {
        e.subrayado = true;
        e.colorLetra = ColorWindowsDeRgb({5, 99, 193});
    });
}

// Indices run from 1 to 56, and anything else gives kSinColor. Some colours appear twice, so an
// index cannot be recovered from its colour.
long ColorDeIndice(int indice) {
    static constexpr uint32_t paleta[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    if (indice < 1 || indice > 56) return kSinColor;
    const uint32_t rgb = paleta[indice - 1];
    // Entries are written as RRGGBB and each cast keeps the low byte: index 41, 0x3366FF, becomes
    // 51, 102, 255.
    return ColorWindowsDeRgb({static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
}

} // namespace orva
