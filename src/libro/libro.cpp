/*
 * Holds a sheet's cells in memory and answers what they contain. A row keeps its first columns in
 * a vector and the distant ones in a list sorted by column, so one far cell does not fill the gap
 * with blanks. Writers get their cell from CeldaPara, which creates it; readers use CeldaEn, which
 * gives null for a cell not stored. A cell's text is an index, either into the sheet's own
 * reusable slots or, when flagged with kCompartido, into the shared table, which packs its texts
 * into fixed blocks and is only added to.
 */
#include "libro/libro.h"

#include "libro/libro_formato.h"
#include "platform/numeros.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orva {

Hoja::Hoja(std::string nombre) : nombre_(std::move(nombre)) {
    // Slot 0 is taken at once and stays empty, since index 0 in a cell means it has no text.
    textos_.emplace_back();
}

uint32_t TextosCompartidos::Agrega(std::string_view texto) {
    // A text has to lie whole in one block, because Texto hands it out as a single view.
    if (texto.size() > kBytes) throw std::length_error("texto compartido demasiado largo");
    // A text that does not fit in what is left of the block starts the next one.
    size_t lugar = lugar_;
    // With blocks of 100 bytes, a text of 20 at place 90 moves to 100, while one of 10 still fits.
    // An empty text never moves the place.
    if (lugar % kBytes + texto.size() > kBytes) lugar += kBytes - lugar % kBytes;
    // Places and indices are kept in 32 bits. The check comes before any member changes, so a
    // refused text leaves the table as it was.
    if (lugar + texto.size() > UINT32_MAX || cantidad_ >= UINT32_MAX)
        throw std::length_error("demasiados textos compartidos");
    if (!texto.empty()) {
        const size_t bloque = lugar / kBytes;
        while (bytes_.size() <= bloque) bytes_.push_back(std::make_unique_for_overwrite<char[]>(kBytes));
        std::memcpy(bytes_[bloque].get() + lugar % kBytes, texto.data(), texto.size());
    }
    lugar_ = lugar + texto.size();
    ocupado_ += texto.size();
    if (cantidad_ % kBloque == 0) fines_.push_back(std::make_unique_for_overwrite<uint32_t[]>(kBloque));
    // Just the end is stored; Texto works out the start from the end of the text before.
    fines_.back()[cantidad_ % kBloque] = static_cast<uint32_t>(lugar_);
    return static_cast<uint32_t>(cantidad_++);
}

void TextosCompartidos::AgregaVacios(size_t n) {
    // Written as a subtraction because cantidad_ + n could wrap around and pass the check.
    if (n > UINT32_MAX - cantidad_) throw std::length_error("demasiados textos compartidos");
    const auto fin = static_cast<uint32_t>(lugar_);
    while (n > 0) {
        if (cantidad_ % kBloque == 0) fines_.push_back(std::make_unique_for_overwrite<uint32_t[]>(kBloque));
        // Stops at the end of the current block of ends: with 900 of 1000 used, 250 empties go in
        // as 100 and then 150.
        const size_t k = std::min(n, kBloque - cantidad_ % kBloque);
        std::fill_n(fines_.back().get() + cantidad_ % kBloque, k, fin);
        cantidad_ += k;
        n -= k;
    }
}

std::string_view TextosCompartidos::Texto(uint32_t i) const {
    if (i >= cantidad_) return {};
    const size_t fin = Fin(i);
    const size_t anterior = i == 0 ? 0 : Fin(i - 1);
    if (fin == anterior) return {};
    // It lies whole in the block of its last byte, from the end of the one before or that block's start.
    const size_t bloque = (fin - 1) / kBytes;
    // Skips the gap left when a text was moved to a new block: with blocks of 100, ends at 90 and
    // 120 give a start of 100, not 90.
    const size_t inicio = std::max(anterior, bloque * kBytes);
    return std::string_view(bytes_[bloque].get() + inicio % kBytes, fin - inicio);
}

namespace {

size_t CostoTexto(const std::string& t) { return sizeof(std::string) + t.size(); }

} // namespace

void Hoja::SueltaTexto(Celda& c) {
    const uint32_t i = c.texto;
    c.texto = 0;
    // A shared text belongs to the table, so the cell just forgets its index; an own slot is
    // emptied and queued for reuse.
    if (i == 0 || (i & kCompartido)) return;
    // Taken off before the slot is cleared, as the cost is worked out from the text still in it.
    costoTextos_ -= CostoTexto(textos_[i]);
    textos_[i] = std::string();
    libres_.push_back(i);
}

void Hoja::GuardaTexto(Celda& c, std::string_view texto) {
    if (texto.empty()) return SueltaTexto(c);
    uint32_t i = c.texto;
    // A cell without a slot of its own needs one, a freed slot before a new one. A shared index
    // must not be written through, as other cells may use the same text.
    if (i == 0 || (i & kCompartido)) {
        if (!libres_.empty()) {
            i = libres_.back();
            libres_.pop_back();
        } else {
            // An own index must stay below kCompartido, or it would be read as a shared one.
            if (textos_.size() >= kCompartido) throw std::length_error("demasiados textos en una hoja");
            i = static_cast<uint32_t>(textos_.size());
            textos_.emplace_back();
        }
    } else {
        costoTextos_ -= CostoTexto(textos_[i]);
    }
    // A new string, not an assignment: a long text written over by a short one
    // gives its room back.
    textos_[i] = std::string(texto);
    costoTextos_ += CostoTexto(textos_[i]);
    c.texto = i;
}

std::string_view Hoja::TextoDe(uint32_t i) const {
    if (i & kCompartido) return compartidos_ ? compartidos_->Texto(i & ~kCompartido) : std::string_view();
    return textos_[i];
}

namespace {

// A cell past a row's close cells joins them when the block it adds is no
// larger than the cells the row holds (and a few more); else it is kept apart.
bool Cercana(size_t columna, size_t cercanas, size_t lejanas) { return columna <= 2 * (cercanas + lejanas) + 32; }

template <class V>
auto BuscaColumna(V& v, int columna) {
    return std::lower_bound(v.begin(), v.end(), columna, [](const auto& x, int c) { return x.first < c; });
}

bool Presente(TipoValor tipo, uint32_t estilo) { return tipo != TipoValor::Vacio || estilo != Hoja::kSinEstilo; }

} // namespace

const Hoja::Celda* Hoja::CeldaEn(int fila, int columna) const {
    if (fila < 1 || static_cast<size_t>(fila) > filas_.size() || columna < 1) return nullptr;
    const auto& f = filas_[fila - 1];
    // Cells kept apart all lie past the row's close cells, so a column within the vector needs no
    // second search.
    if (static_cast<size_t>(columna) <= f.size()) return &f[columna - 1];
    if (lejanas_.empty()) return nullptr;
    const auto it = lejanas_.find(fila);
    if (it == lejanas_.end()) return nullptr;
    const auto p = BuscaColumna(it->second, columna);
    return p != it->second.end() && p->first == columna ? &p->second : nullptr;
}

Hoja::Celda* Hoja::CeldaPara(int fila, int columna) {
    if (!Valida(fila, columna)) throw std::out_of_range("celda fuera de la hoja");
    // Growing the rows, or a row in CeldaLejana, may move cells in memory: a pointer from an
    // earlier call must not be used after this one.
    if (static_cast<size_t>(fila) > filas_.size()) filas_.resize(fila);
    auto& f = filas_[fila - 1];
    Celda& c = static_cast<size_t>(columna) <= f.size() ? f[columna - 1] : *CeldaLejana(fila, columna);
    if (c.estilo == kSinEstilo && c.tipo == TipoValor::Vacio) c.estilo = EstiloNuevo(fila, columna);
    return &c;
}

// A cell past the row's close cells: they grow up to it (taking in the cells
// kept apart that they reach), or it is kept apart.
Hoja::Celda* Hoja::CeldaLejana(int fila, int columna) {
    auto& f = filas_[fila - 1];
    auto it = lejanas_.find(fila);
    const size_t apartadas = it == lejanas_.end() ? 0 : it->second.size();
    // An empty row takes column 32 as close and keeps 33 apart; with 10 cells held, the limit is
    // column 52.
    if (Cercana(static_cast<size_t>(columna), f.size(), apartadas)) {
        f.resize(static_cast<size_t>(columna));
        if (apartadas > 0) {
            auto& v = it->second;
            const auto hasta = BuscaColumna(v, columna + 1);
            // Cells now within reach move into the vector, or CeldaEn would find the blank there
            // instead. Growing to column 41 takes in one kept at 40 and leaves one at 60 apart.
            for (auto p = v.begin(); p != hasta; ++p) f[static_cast<size_t>(p->first) - 1] = p->second;
            v.erase(v.begin(), hasta);
            if (v.empty()) lejanas_.erase(it);
        }
        return &f[columna - 1];
    }
    auto& v = it == lejanas_.end() ? lejanas_[fila] : it->second;
    auto p = BuscaColumna(v, columna);
    // Inserted at its sorted place, which BuscaColumna's binary search and the reads of the last
    // element depend on.
    if (p == v.end() || p->first != columna) p = v.insert(p, {columna, Celda{}});
    return &p->second;
}

bool Hoja::CeldaPresente(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    return c && (c->tipo != TipoValor::Vacio || c->estilo != kSinEstilo);
}

int Hoja::ColumnasEnFila(int fila) const {
    if (fila < 1 || static_cast<size_t>(fila) > filas_.size()) return 0;
    int n = static_cast<int>(filas_[fila - 1].size());
    if (const auto it = lejanas_.find(fila); it != lejanas_.end() && !it->second.empty())
        n = std::max(n, it->second.back().first);
    return n;
}

// Steps through stored cells, blank ones included, so callers check the type. With 3 close cells
// and one at column 60, starting from 0 it gives 1, 2, 3, 60 and then 0, the end.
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
    // Room is set aside when the row would be held as close cells: 3 cells reaching column 200 get
    // none, as 200 is over 38.
    if (!Valida(fila, columnas) || !Cercana(static_cast<size_t>(columnas), static_cast<size_t>(std::max(celdas, 0)), 0))
        return;
    if (static_cast<size_t>(fila) > filas_.size()) filas_.resize(fila);
    filas_[fila - 1].reserve(static_cast<size_t>(columnas));
}

TipoValor Hoja::TipoCelda(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    return c ? c->tipo : TipoValor::Vacio;
}

void Hoja::PonTexto(int fila, int columna, std::string_view texto) {
    Celda* c = CeldaPara(fila, columna);
    c->tipo = texto.empty() ? TipoValor::Vacio : TipoValor::Texto;
    GuardaTexto(*c, texto);
}

void Hoja::PonTextoCompartido(int fila, int columna, uint32_t i) {
    // An index with no text behind it leaves the cell empty, so a cell of type Texto has something
    // to show.
    if (!compartidos_ || compartidos_->Texto(i).empty()) return PonTexto(fila, columna, "");
    Celda* c = CeldaPara(fila, columna);
    // Must come before the index is overwritten, or the cell's own slot could no longer be freed.
    SueltaTexto(*c);
    c->tipo = TipoValor::Texto;
    c->texto = kCompartido | i;
}

void Hoja::PonNumero(int fila, int columna, double numero) {
    Celda* c = CeldaPara(fila, columna);
    c->tipo = TipoValor::Numero;
    c->numero = numero;
    SueltaTexto(*c);
}

void Hoja::PonFormula(int fila, int columna, std::string_view formulaA1) {
    if (formulaA1.empty()) return Vacia(fila, columna);
    Celda* c = CeldaPara(fila, columna);
    c->tipo = TipoValor::Formula;
    GuardaTexto(*c, formulaA1);
}

void Hoja::PonFormulaR1C1(int fila, int columna, std::string_view formulaR1C1) {
    PonFormula(fila, columna, FormulaR1C1AA1(formulaR1C1, fila, columna));
}

void Hoja::PonValorGeneral(int fila, int columna, std::string_view texto) {
    // A leading apostrophe forces text and is dropped: "'007" is kept as "007", without trying it
    // as a number.
    if (!texto.empty() && texto[0] == '\'') return PonTexto(fila, columna, texto.substr(1));
    if (texto.find_first_of("\r\n") == std::string_view::npos) {
        if (auto n = LeeNumero(texto)) return PonNumero(fila, columna, *n);
    }
    PonTexto(fila, columna, texto);
}

void Hoja::Vacia(int fila, int columna) {
    // Looks the cell up without creating it, and leaves its style, so an emptied cell can still
    // count as present.
    if (Celda* c = const_cast<Celda*>(CeldaEn(fila, columna))) {
        c->tipo = TipoValor::Vacio;
        SueltaTexto(*c);
        c->numero = 0;
    }
}

Valor Hoja::LeeValor(int fila, int columna) const {
    Valor v;
    const Celda* c = CeldaEn(fila, columna);
    if (!c) return v;
    v.tipo = c->tipo;
    v.numero = c->numero;
    if (c->tipo == TipoValor::Texto || c->tipo == TipoValor::Formula) v.texto = TextoDe(c->texto);
    return v;
}

std::string Hoja::Texto(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    if (!c) return {};
    switch (c->tipo) {
    case TipoValor::Vacio: return {};
    case TipoValor::Numero: {
        const uint32_t e = IndiceEstilo(fila, columna);
        // kSinEstilo is no place in estilos_, so it is tested first and gives the empty format.
        return TextoConFormato(c->numero, e == kSinEstilo ? std::string_view() : estilos_[e].formatoNumero, fechas1904);
    }
    // A formula comes back as its own text here, whereas CeldaLeida::Mostrado shows it as empty.
    default: return std::string(TextoDe(c->texto));
    }
}

std::string_view Hoja::VistaTexto(int fila, int columna, std::string& numero) const {
    const Celda* c = CeldaEn(fila, columna);
    if (!c || c->tipo == TipoValor::Vacio) return {};
    if (c->tipo != TipoValor::Numero) return TextoDe(c->texto);
    // A number's view points into the caller's string, so it lasts until that string changes;
    // other views point into the stored texts.
    numero = Texto(fila, columna);
    return numero;
}

// The last column of the row whose cell holds a value or a style, looking only
// past `desde` (0 when none there).
int Hoja::UltimaPresente(int fila, int desde) const {
    // The distant cells go first, from the right, since they lie past the close ones. The row must
    // exist in filas_, as both callers ensure.
    if (const auto it = lejanas_.find(fila); it != lejanas_.end())
        for (auto p = it->second.rbegin(); p != it->second.rend() && p->first > desde; ++p)
            if (Presente(p->second.tipo, p->second.estilo)) return p->first;
    const auto& f = filas_[fila - 1];
    for (size_t c = f.size(); c > static_cast<size_t>(desde); --c)
        if (Presente(f[c - 1].tipo, f[c - 1].estilo)) return static_cast<int>(c);
    return 0;
}

int Hoja::UltimaFila() const {
    // Going up from the bottom, the first row with a value or a style is the answer; RangoValores,
    // in contrast, ignores styles.
    for (size_t f = filas_.size(); f > 0; --f)
        if (UltimaPresente(static_cast<int>(f), 0) > 0) return static_cast<int>(f);
    return 0;
}

int Hoja::UltimaColumna() const {
    int ultima = 0;
    // Passing the best so far spares work: once a row reaches column 5, later rows are searched
    // from 6 on, and their 0 for none leaves the 5.
    for (size_t f = 1; f <= filas_.size(); ++f)
        ultima = std::max(ultima, UltimaPresente(static_cast<int>(f), ultima));
    return ultima;
}

} // namespace orva
