#include "libro/libro.h"

#include "libro/libro_formato.h"
#include "platform/colores.h"
#include "platform/numeros.h"
#include "platform/texto.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace orva {

namespace {

void MezclaHash(size_t& h, size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

bool Valida(int fila, int columna) {
    return fila >= 1 && fila <= kFilasHoja && columna >= 1 && columna <= kColumnasHoja;
}

} // namespace

size_t HashEstilo::operator()(const Estilo& e) const {
    size_t h = std::hash<std::string>()(e.fuente);
    MezclaHash(h, std::hash<double>()(e.tamano));
    MezclaHash(h, (e.negrita ? 1u : 0u) | (e.cursiva ? 2u : 0u) | (e.subrayado ? 4u : 0u) |
                   (e.ajustaTexto ? 8u : 0u) | (e.reduceHastaAjustar ? 16u : 0u));
    MezclaHash(h, static_cast<size_t>(e.colorLetra));
    MezclaHash(h, static_cast<size_t>(e.colorFondo));
    for (const auto& b : e.bordes) MezclaHash(h, static_cast<size_t>(b.linea) * 31 + static_cast<size_t>(b.color));
    MezclaHash(h, static_cast<size_t>(e.horizontal) * 7 + static_cast<size_t>(e.vertical));
    MezclaHash(h, static_cast<size_t>(e.sangria) * 1000 + static_cast<size_t>(e.orientacion + 100));
    MezclaHash(h, std::hash<std::string>()(e.formatoNumero));
    return h;
}

Hoja::Hoja(std::string nombre) : nombre_(std::move(nombre)) {
    textos_.emplace_back();
}

uint32_t Hoja::Interna(const Estilo& e) {
    auto it = indiceEstilos_.find(e);
    if (it != indiceEstilos_.end()) return it->second;
    const auto i = static_cast<uint32_t>(estilos_.size());
    estilos_.push_back(e);
    indiceEstilos_.emplace(e, i);
    return i;
}

uint32_t TextosCompartidos::Agrega(std::string_view texto) {
    if (bytes_.size() + texto.size() > UINT32_MAX || cantidad_ >= UINT32_MAX)
        throw std::length_error("demasiados textos compartidos");
    bytes_ += texto;
    if (cantidad_ % kBloque == 0) fines_.push_back(std::make_unique_for_overwrite<uint32_t[]>(kBloque));
    fines_.back()[cantidad_ % kBloque] = static_cast<uint32_t>(bytes_.size());
    return static_cast<uint32_t>(cantidad_++);
}

void TextosCompartidos::AgregaVacios(size_t n) {
    if (n > UINT32_MAX - cantidad_) throw std::length_error("demasiados textos compartidos");
    const auto fin = static_cast<uint32_t>(bytes_.size());
    while (n > 0) {
        if (cantidad_ % kBloque == 0) fines_.push_back(std::make_unique_for_overwrite<uint32_t[]>(kBloque));
        const size_t k = std::min(n, kBloque - cantidad_ % kBloque);
        std::fill_n(fines_.back().get() + cantidad_ % kBloque, k, fin);
        cantidad_ += k;
        n -= k;
    }
}

std::string_view TextosCompartidos::Texto(uint32_t i) const {
    if (i >= cantidad_) return {};
    const uint32_t inicio = i == 0 ? 0 : Fin(i - 1);
    return std::string_view(bytes_).substr(inicio, Fin(i) - inicio);
}

namespace {

size_t CostoTexto(const std::string& t) { return sizeof(std::string) + t.size(); }

} // namespace

void Hoja::SueltaTexto(Celda& c) {
    const uint32_t i = c.texto;
    c.texto = 0;
    if (i == 0 || (i & kCompartido)) return;
    costoTextos_ -= CostoTexto(textos_[i]);
    textos_[i] = std::string();
    libres_.push_back(i);
}

void Hoja::GuardaTexto(Celda& c, std::string_view texto) {
    if (texto.empty()) return SueltaTexto(c);
    uint32_t i = c.texto;
    if (i == 0 || (i & kCompartido)) {
        if (!libres_.empty()) {
            i = libres_.back();
            libres_.pop_back();
        } else {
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
    if (static_cast<size_t>(columna) <= f.size()) return &f[columna - 1];
    if (lejanas_.empty()) return nullptr;
    const auto it = lejanas_.find(fila);
    if (it == lejanas_.end()) return nullptr;
    const auto p = BuscaColumna(it->second, columna);
    return p != it->second.end() && p->first == columna ? &p->second : nullptr;
}

Hoja::Celda* Hoja::CeldaPara(int fila, int columna) {
    if (!Valida(fila, columna)) throw std::out_of_range("celda fuera de la hoja");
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
    if (Cercana(static_cast<size_t>(columna), f.size(), apartadas)) {
        f.resize(static_cast<size_t>(columna));
        if (apartadas > 0) {
            auto& v = it->second;
            const auto hasta = BuscaColumna(v, columna + 1);
            for (auto p = v.begin(); p != hasta; ++p) f[static_cast<size_t>(p->first) - 1] = p->second;
            v.erase(v.begin(), hasta);
            if (v.empty()) lejanas_.erase(it);
        }
        return &f[columna - 1];
    }
    auto& v = it == lejanas_.end() ? lejanas_[fila] : it->second;
    auto p = BuscaColumna(v, columna);
    if (p == v.end() || p->first != columna) p = v.insert(p, {columna, Celda{}});
    return &p->second;
}

bool Hoja::CeldaPresente(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    return c && (c->tipo != TipoValor::Vacio || c->estilo != kSinEstilo);
}

void Hoja::AsignaEstilo(int fila, int columna, uint32_t indice) {
    if (indice < estilos_.size()) CeldaPara(fila, columna)->estilo = indice;
}

int Hoja::ColumnasEnFila(int fila) const {
    if (fila < 1 || static_cast<size_t>(fila) > filas_.size()) return 0;
    int n = static_cast<int>(filas_[fila - 1].size());
    if (const auto it = lejanas_.find(fila); it != lejanas_.end() && !it->second.empty())
        n = std::max(n, it->second.back().first);
    return n;
}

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
    if (!Valida(fila, columnas) || !Cercana(static_cast<size_t>(columnas), static_cast<size_t>(std::max(celdas, 0)), 0))
        return;
    if (static_cast<size_t>(fila) > filas_.size()) filas_.resize(fila);
    filas_[fila - 1].reserve(static_cast<size_t>(columnas));
}

TipoValor Hoja::TipoCelda(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    return c ? c->tipo : TipoValor::Vacio;
}

int Hoja::UltimaFilaDefinida() const { return static_cast<int>(std::max(altos_.size(), estiloFila_.size())); }

int Hoja::UltimaColumnaDefinida() const {
    return static_cast<int>(std::max(anchos_.size(), estiloColumna_.size()));
}

void Hoja::PonTexto(int fila, int columna, std::string_view texto) {
    Celda* c = CeldaPara(fila, columna);
    c->tipo = texto.empty() ? TipoValor::Vacio : TipoValor::Texto;
    GuardaTexto(*c, texto);
}

void Hoja::PonTextoCompartido(int fila, int columna, uint32_t i) {
    if (!compartidos_ || compartidos_->Texto(i).empty()) return PonTexto(fila, columna, "");
    Celda* c = CeldaPara(fila, columna);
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
    if (!texto.empty() && texto[0] == '\'') return PonTexto(fila, columna, texto.substr(1));
    if (texto.find_first_of("\r\n") == std::string_view::npos) {
        if (auto n = LeeNumero(texto)) return PonNumero(fila, columna, *n);
    }
    PonTexto(fila, columna, texto);
}

void Hoja::Vacia(int fila, int columna) {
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
        return TextoConFormato(c->numero, e == kSinEstilo ? std::string_view() : estilos_[e].formatoNumero);
    }
    default: return std::string(TextoDe(c->texto));
    }
}

// The last column of the row whose cell holds a value or a style, looking only
// past `desde` (0 when none there).
int Hoja::UltimaPresente(int fila, int desde) const {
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
    static const Estilo normal;
    const uint32_t e = IndiceEstilo(fila, columna);
    return e == kSinEstilo ? normal : estilos_[e];
}

void Hoja::Formatea(const Rango& r, const std::function<void(Estilo&)>& cambio) {
    if (!Valida(r.fila1, r.columna1) || !Valida(r.fila2, r.columna2)) return;
    // One edit maps each style to one new style: remember the mapping.
    std::unordered_map<uint32_t, uint32_t> hecho;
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
    if (r.FilasEnteras() && r.ColumnasEnteras()) {
        estiloHoja_ = nuevo(estiloHoja_);
        for (auto& e : estiloFila_)
            if (e != kSinEstilo) e = nuevo(e);
        for (auto& e : estiloColumna_)
            if (e != kSinEstilo) e = nuevo(e);
    } else if (r.FilasEnteras()) {
        if (estiloFila_.size() < static_cast<size_t>(r.fila2)) estiloFila_.resize(r.fila2, kSinEstilo);
        for (int f = r.fila1; f <= r.fila2; ++f) {
            uint32_t& e = estiloFila_[f - 1];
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
            Celda* celda = CeldaPara(f, c);
            celda->estilo = nuevo(celda->estilo);
        }
}

// Widths and heights: one value per column or row, -1 where none is set.
static void FijaMedida(std::vector<double>& v, int a, int b, int limite, double medida) {
    if (a < 1 || b > limite || a > b) return;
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

void Hoja::AgregaCombinadas(const std::vector<Rango>& rangos) {
    for (const Rango& r : rangos)
        if (Valida(r.fila1, r.columna1) && Valida(r.fila2, r.columna2) && (r.fila1 != r.fila2 || r.columna1 != r.columna2))
            combinadas_.push_back(r);
}

void Hoja::Descombina(const Rango& rango) {
    std::erase_if(combinadas_, [&](const Rango& m) { return m.Cruza(rango); });
}

void Hoja::Hipervinculo(int fila, int columna, std::string_view direccion) {
    if (!Valida(fila, columna)) return;
    // A cell's link is found through the index: a sheet of many links costs each one once.
    const auto [it, nuevo] = indiceVinculos_.try_emplace(static_cast<uint64_t>(fila) << 20 | static_cast<uint64_t>(columna),
                                                          vinculos_.size());
    if (nuevo) vinculos_.push_back({fila, columna, std::string(direccion)});
    else vinculos_[it->second].direccion = std::string(direccion);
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

void Libro::Anota(const std::string& nombre) { ++nombres_[Mayusculas(nombre)]; }

void Libro::Olvida(const std::string& nombre) {
    const auto it = nombres_.find(Mayusculas(nombre));
    if (it != nombres_.end() && --it->second == 0) nombres_.erase(it);
    sufijos_.clear();
}

std::string Libro::NombreNuevo(std::string_view deseado, std::string_view porDefecto) {
    const std::string base = BaseNombreHoja(deseado, porDefecto);
    int& desde = sufijos_[Mayusculas(base)];
    return NombreHojaLibre(base, [&](const std::string& n) { return nombres_.count(Mayusculas(n)) > 0; }, desde);
}

Hoja& Libro::AgregaHoja(std::string_view nombre, size_t posicion) {
    return InsertaHoja(Hoja(NombreNuevo(nombre, "Hoja" + std::to_string(hojas_.size() + 1))), posicion);
}

Hoja& Libro::InsertaHoja(Hoja hoja, size_t posicion) {
    hoja.nombre_ = NombreNuevo(hoja.nombre_, "Hoja" + std::to_string(hojas_.size() + 1));
    Anota(hoja.nombre_);
    posicion = std::min(posicion, hojas_.size());
    if (posicion <= hojaActiva && !hojas_.empty()) ++hojaActiva;
    auto it = hojas_.insert(hojas_.begin() + static_cast<long>(posicion), std::make_unique<Hoja>(std::move(hoja)));
    return **it;
}

Hoja Libro::QuitaHoja(size_t i) {
    Hoja h = std::move(*hojas_.at(i));
    hojas_.erase(hojas_.begin() + static_cast<long>(i));
    Olvida(h.nombre_);
    if (hojaActiva > i || hojaActiva >= hojas_.size()) hojaActiva = hojaActiva ? hojaActiva - 1 : 0;
    return h;
}

std::string Libro::CambiaNombre(size_t i, std::string_view nombre) {
    Hoja& h = *hojas_.at(i);
    Olvida(h.nombre_);
    h.nombre_ = NombreNuevo(nombre, h.nombre_);
    Anota(h.nombre_);
    return h.nombre_;
}

} // namespace orva
