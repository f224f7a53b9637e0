#include "libro/libro_xml_trozos.h"

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace orva {

namespace {

// Children are handed over in slices of at least this much XML.
constexpr size_t kTrozo = size_t{64} << 10;

bool Blanco(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The local name of the tag `e` ("<x:row r=...>" gives "row"), from `desde`.
std::string_view NombreEtiqueta(std::string_view e, size_t desde) {
    size_t fin = desde;
    while (fin < e.size() && !Blanco(e[fin]) && e[fin] != '>' && e[fin] != '/') ++fin;
    std::string_view n = e.substr(desde, fin - desde);
    if (const size_t d = n.rfind(':'); d != std::string_view::npos) n.remove_prefix(d + 1);
    return n;
}

// The value of the attribute "r" of a start tag ("" when it has none).
std::string_view AtributoR(std::string_view e) {
    for (size_t p = e.find("r="); p != std::string_view::npos; p = e.find("r=", p + 1)) {
        if (p == 0 || !Blanco(e[p - 1]) || p + 2 >= e.size()) continue;
        const char comilla = e[p + 2];
        if (comilla != '"' && comilla != '\'') continue;
        const size_t fin = e.find(comilla, p + 3);
        if (fin == std::string_view::npos) return {};
        return e.substr(p + 3, fin - p - 3);
    }
    return {};
}

// A row number ("12") or the column of a cell reference ("AB12"); 0 when it is neither.
long LeeNumeroReferencia(std::string_view r, bool letras) {
    long v = 0;
    size_t i = 0;
    if (letras) {
        for (; i < r.size() && v < 1'000'000; ++i) {
            const char c = static_cast<char>(r[i] & ~0x20);
            if (c < 'A' || c > 'Z') break;
            v = v * 26 + (c - 'A' + 1);
        }
        return v;
    }
    for (; i < r.size() && v < 1'000'000'000; ++i) {
        if (r[i] < '0' || r[i] > '9') return 0;
        v = v * 10 + (r[i] - '0');
    }
    return v;
}

bool Textual(std::string_view n) { return n == "t" || n == "v" || n == "f"; }

// Inside a tag, from j (within the quoted value `comilla` opened, when not 0):
// where its '>' is, or n when the piece ends first (`comilla` then tells whether
// it ends within a quoted value). Each quoted value met counts an attribute.
size_t FinEtiqueta(const char* d, size_t j, size_t n, char& comilla, size_t& atributos) {
    while (j < n) {
        if (comilla) {
            // A short value byte by byte; a long one (a link may take megabytes) at once.
            const size_t corto = std::min(n, j + 16);
            while (j < corto && d[j] != comilla) ++j;
            if (j == corto && j < n) {
                const void* q = std::memchr(d + j, comilla, n - j);
                j = q ? static_cast<size_t>(static_cast<const char*>(q) - d) : n;
            }
            if (j == n) break;
            comilla = 0;
            ++j;
            continue;
        }
        const char c = d[j];
        if (c == '>') break;
        if (c == '"' || c == '\'') {
            comilla = c;
            ++atributos;
        }
        ++j;
    }
    return j;
}

} // namespace

TrozosXml::TrozosXml(Forma forma, std::string contenedor, std::vector<std::string> guardados, size_t maximo,
                     std::function<bool(char*, size_t)> leeTrozo, PresupuestoLibro* presupuesto, std::string parte)
    : forma_(forma), contenedor_(std::move(contenedor)), guardados_(std::move(guardados)), maximo_(maximo),
      leeTrozo_(std::move(leeTrozo)), presupuesto_(presupuesto), parte_(std::move(parte)),
      maximoResto_(std::min(maximo_, kRestoXml)) {
    // The tree of each slice is made and let go thousands of times: the memory
    // it frees at the top of the heap is kept for the next one (up to this
    // much), not given back to the system and faulted in again for each slice,
    // which took three times the reading itself when nothing else was held.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

TrozosXml::~TrozosXml() {
    if (presupuesto_) presupuesto_->Devuelve(cargado_);
}

bool TrozosXml::RetieneMas() {
    if (pendiente_.size() > maximo_) return Detiene(Falla::Retenido);
    if (resto.size() > maximoResto_) return Detiene(Falla::Resto);
    const size_t retenido = pendiente_.size() + resto.size();
    const size_t cambio = retenido > cargado_ ? retenido - cargado_ : cargado_ - retenido;
    if (presupuesto_ && cambio >= kCambio && !presupuesto_->Ajusta(cargado_, retenido, parte_))
        return Detiene(Falla::Presupuesto);
    return true;
}

bool TrozosXml::Detiene(Falla f) {
    if (falla == Falla::Ninguna) {
        falla = f;
        enHijo = nivelHijos_ >= 0 && profundidad_ >= nivelHijos_;
    }
    return false;
}

void TrozosXml::Emite(std::string_view bytes) {
    if (nivelHijos_ >= 0 && profundidad_ >= nivelHijos_) pendiente_ += bytes;
    else resto += bytes;
}

void TrozosXml::EmiteVacias() {
    if (vacias_ == 0) return;
    pendiente_ += "<vacias n=\"" + std::to_string(vacias_) + "\"/>";
    vacias_ = 0;
}

bool TrozosXml::Guarda(std::string_view texto) {
    if (texto.empty()) return true;
    if (textuales_.empty() || !textuales_.back()) return Paso(texto.size());
    corrido_ += texto.size();
    if (corrido_ > kTramoXml) return Detiene(Falla::Texto);
    Emite(texto);
    return Retiene();
}

bool TrozosXml::Paso(size_t bytes) {
    if (nivelHijos_ < 0 || profundidad_ <= nivelHijos_) return true;
    relleno_ += bytes;
    return relleno_ <= kTramoXml || Detiene(Falla::Relleno);
}

bool TrozosXml::Entrega(bool todo) {
    if (todo && vacias_ > 0) {
        EmiteVacias();
        finHijo_ = pendiente_.size();
    }
    if (finHijo_ == 0 || (!todo && pendiente_.size() < kTrozo)) return true;
    if (!leeTrozo_(pendiente_.data(), finHijo_)) return Detiene(Falla::Lector);
    pendiente_.erase(0, finHijo_);
    finHijo_ = 0;
    return Retiene();
}

bool TrozosXml::Pieza(std::string_view t) {
    if (falla != Falla::Ninguna) return false;
    return Avanza(t);
}

bool TrozosXml::Avanza(std::string_view t) {
    const char* d = t.data();
    const size_t n = t.size();
    size_t i = 0;
    while (i < n) {
        switch (modo_) {
        case Modo::Texto: {
            // A run of empty cells passed over, each written as the last one
            // was, is passed over without reading each tag.
            if (!celdaVacia_.empty() && nivelHijos_ >= 0 && profundidad_ == nivelHijos_ + 1) {
                const size_t l = celdaVacia_.size();
                size_t k = 0;
                while (n - i >= l && std::memcmp(d + i, celdaVacia_.data(), l) == 0) {
                    i += l;
                    ++k;
                }
                if (k > 0) {
                    nieto = columnaVacia_ > 0 ? columnaVacia_ : nieto + static_cast<long>(k);
                    saltada_ = true;
                }
                if (i == n) break;
            }
            // A run of empty strings, each written as the last one was, is
            // counted without reading each tag.
            if (!vacia_.empty() && profundidad_ == nivelHijos_) {
                const size_t l = vacia_.size();
                size_t k = 0;
                while (n - i >= l && std::memcmp(d + i, vacia_.data(), l) == 0) {
                    i += l;
                    ++k;
                }
                vacias_ += k;
                hijo += static_cast<long>(k);
                if (i == n) break;
            }
            // (Tags often follow one another: no search for the next one then.)
            const char* p = d[i] == '<' ? d + i : static_cast<const char*>(std::memchr(d + i, '<', n - i));
            const size_t fin = p ? static_cast<size_t>(p - d) : n;
            // Text is kept where a cell's value stands; anywhere else it is
            // passed over, however much of it comes.
            if (!Guarda(t.substr(i, fin - i))) return false;
            i = fin;
            if (p && nivelHijos_ >= 0 &&
                (forma_ == Forma::Cadenas ? profundidad_ == nivelHijos_ : profundidad_ == nivelHijos_ + 1)) {
                if (const int r = forma_ == Forma::Cadenas ? CadenaUsual(t, i) : CeldaUsual(t, i); r >= 0) {
                    if (r == 0) return false;
                    break;
                }
            }
            if (p) {
                // A tag that lies whole in the piece is read where it stands, without a copy.
                // (Its first character is part of its name, whatever it is, as below.)
                if (i + 1 < n && d[i + 1] != '!' && d[i + 1] != '?') {
                    char comilla = 0;
                    size_t atributos = 0;
                    const size_t cierre = d[i + 1] == '>' ? i + 1 : FinEtiqueta(d, i + 2, n, comilla, atributos);
                    if (cierre < n && cierre + 1 - i <= kTramoXml) {
                        atributos_ = atributos;
                        const std::string_view e(d + i, cierre + 1 - i);
                        i = cierre + 1;
                        if (!CierraEtiqueta(e)) return false;
                        break;
                    }
                }
                etiqueta_.assign(1, '<');
                comilla_ = 0;
                atributos_ = 0;
                modo_ = Modo::Etiqueta;
                ++i;
            }
            break;
        }
        case Modo::Etiqueta: {
            // Comments, CDATA, instructions and declarations are told by their start.
            if (etiqueta_.size() < 9 && (etiqueta_.size() < 2 || etiqueta_[1] == '!' || etiqueta_[1] == '?')) {
                etiqueta_ += d[i++];
                const std::string_view e = etiqueta_;
                if (e == "<?" || e == "<!--" || e == "<![CDATA[" ||
                    (e.size() >= 3 && e[1] == '!' && !std::string_view("<!--").starts_with(e) &&
                     !std::string_view("<![CDATA[").starts_with(e))) {
                    modo_ = e == "<!--" ? Modo::Comentario : e == "<![CDATA[" ? Modo::CData : Modo::Instruccion;
                    cola_ = e == "<!--" ? "-->" : e == "<![CDATA[" ? "]]>" : e == "<?" ? "?>" : ">";
                    hecho_ = 0;
                    if (modo_ == Modo::CData && !textuales_.empty() && textuales_.back()) Emite(e);
                    continue;
                }
                if (e.size() >= 2 && e.back() == '>' && e[1] != '!' && e[1] != '?') {
                    modo_ = Modo::Texto;
                    if (!CierraEtiqueta(etiqueta_)) return false;
                }
                continue;
            }
            const size_t j = FinEtiqueta(d, i, n, comilla_, atributos_);
            const bool cerrada = j < n;
            etiqueta_.append(d + i, (cerrada ? j + 1 : j) - i);
            i = cerrada ? j + 1 : j;
            if (etiqueta_.size() > kTramoXml) return Detiene(Falla::Etiqueta);
            if (cerrada) {
                modo_ = Modo::Texto;
                if (!CierraEtiqueta(etiqueta_)) return false;
            }
            break;
        }
        default: {
            // Up to the end mark (`cola_`), matched across pieces: CDATA is
            // text where text is kept, the rest is passed over.
            size_t j = i;
            for (; j < n && hecho_ < cola_.size(); ++j) {
                const char c = d[j];
                // "]]]>" and "--->" still end: a repeated first character keeps what was matched.
                if (c == cola_[hecho_]) ++hecho_;
                else if (!(hecho_ > 0 && c == cola_[0] && cola_[hecho_ - 1] == c)) hecho_ = c == cola_[0] ? 1 : 0;
            }
            if (modo_ == Modo::CData ? !Guarda(t.substr(i, j - i)) : !Paso(j - i)) return false;
            i = j;
            if (hecho_ == cola_.size()) modo_ = Modo::Texto;
            break;
        }
        }
    }
    return true;
}

int TrozosXml::CadenaUsual(std::string_view t, size_t& i) {
    static constexpr std::string_view kAbre = "<si><t>", kAbreBlancos = "<si><t xml:space=\"preserve\">",
                                      kCierra = "</t></si>";
    const std::string_view c = t.substr(i);
    const bool blancos = !c.starts_with(kAbre);
    if (blancos && !c.starts_with(kAbreBlancos)) return -1;
    const size_t abre = blancos ? kAbreBlancos.size() : kAbre.size();
    const size_t fin = c.find('<', abre);
    if (fin == std::string_view::npos || fin - abre > kTramoXml || c.compare(fin, kCierra.size(), kCierra) != 0)
        return -1;
    // What its four tags do read one by one (CierraEtiqueta), in their order.
    if (presupuesto_ && !presupuesto_->Nodos(1, parte_)) return Detiene(Falla::Presupuesto);
    hijo += 1;
    nieto = 0;
    saltada_ = false;
    nivelEspera_ = -1;
    elementos_ = 2 + (blancos ? 1 : 0);
    for (const size_t nodos : {blancos ? size_t{2} : size_t{1}, size_t{1}, size_t{1}})
        if (presupuesto_ && !presupuesto_->Nodos(nodos, parte_)) return Detiene(Falla::Presupuesto);
    corrido_ = 0;
    relleno_ = 0;
    EmiteVacias();
    const size_t largo = fin + kCierra.size();
    pendiente_.append(c.data(), largo);
    i += largo;
    if (!Retiene()) return false;
    finHijo_ = pendiente_.size();
    return Entrega(false);
}

int TrozosXml::CeldaUsual(std::string_view t, size_t& i) {
    static constexpr std::string_view kValor = "<v>", kFinValor = "</v></c>", kEnLinea = "<is><t>",
                                      kEnLineaBlancos = "<is><t xml:space=\"preserve\">", kFinEnLinea = "</t></is></c>";
    const std::string_view c = t.substr(i);
    if (!c.starts_with("<c ")) return -1;
    char comilla = 0;
    size_t atributos = 0;
    const size_t cierre = FinEtiqueta(c.data(), 3, c.size(), comilla, atributos);
    if (cierre >= c.size() || c[cierre - 1] == '/') return -1;
    const std::string_view e = c.substr(0, cierre + 1);
    const std::string_view r = AtributoR(e);
    if (r.empty()) return -1;
    // Its value: <v>text</v>, or an inline string <is><t>text</t></is> (its t may keep its blanks).
    const std::string_view valor = c.substr(cierre + 1);
    size_t abre = 0;
    int blancos = -1;
    if (valor.starts_with(kValor)) abre = kValor.size();
    else if (valor.starts_with(kEnLinea)) abre = kEnLinea.size(), blancos = 0;
    else if (valor.starts_with(kEnLineaBlancos)) abre = kEnLineaBlancos.size(), blancos = 1;
    else return -1;
    const std::string_view fin = blancos < 0 ? kFinValor : kFinEnLinea;
    // (Most values are a few digits: looked at byte by byte before a search.)
    size_t texto = abre;
    while (texto < valor.size() && texto < abre + 16 && valor[texto] != '<') ++texto;
    if (texto == abre + 16) texto = valor.find('<', texto);
    if (texto >= valor.size() || texto - abre > kTramoXml || valor.compare(texto, fin.size(), fin) != 0)
        return -1;
    const size_t elementos = 1 + atributos + (blancos < 0 ? 1 : 2 + static_cast<size_t>(blancos));
    if (elementos_ + elementos > kElementosXml) return -1;
    // What its tags do read one by one (CierraEtiqueta), in their order.
    if (presupuesto_ && !presupuesto_->Nodos(1 + atributos, parte_)) return Detiene(Falla::Presupuesto);
    const long columna = LeeNumeroReferencia(r, true);
    nieto = columna > 0 ? columna : nieto + 1;
    const size_t cargos = blancos < 0 ? 3 : 5;
    for (size_t k = 0; k < cargos; ++k) {
        const uint64_t nodos = blancos == 1 && k == 1 ? 2 : 1;   // the t that keeps its blanks has an attribute
        if (presupuesto_ && !presupuesto_->Nodos(nodos, parte_)) return Detiene(Falla::Presupuesto);
    }
    elementos_ += elementos;
    saltada_ = false;
    nivelEspera_ = -1;
    corrido_ = 0;
    relleno_ = 0;
    const size_t largo = cierre + 1 + texto + fin.size();
    pendiente_.append(c.data(), largo);
    i += largo;
    return Retiene();
}

bool TrozosXml::CierraEtiqueta(std::string_view e) {
    corrido_ = 0;
    relleno_ = 0;
    const bool cierre = e.size() > 1 && e[1] == '/';
    const bool vacia = !cierre && e.size() >= 3 && e[e.size() - 2] == '/';
    const bool enContenedor = nivelHijos_ >= 0 && profundidad_ >= nivelHijos_ + (cierre ? 1 : 0);
    // Every tag read costs, wherever it stands and whether it is kept or not.
    if (presupuesto_ && !presupuesto_->Nodos(1 + atributos_, parte_)) return Detiene(Falla::Presupuesto);

    if (cierre) {
        if (profundidad_ == 0) return true;  // nothing open: passed over
        const int nivel = profundidad_ - 1;
        if (enContenedor && nivel == nivelEspera_) {
            // Nothing came in it: an empty cell passed over, or one more empty string.
            if (forma_ == Forma::Cadenas) ++vacias_;
            else saltada_ = true;
            pendiente_.resize(inicioEspera_);
            nivelEspera_ = -1;
            textuales_.pop_back();
            --profundidad_;
            return true;
        }
        if (enContenedor) {
            Emite(e);
            textuales_.pop_back();
            --profundidad_;
            if (!Retiene()) return false;
            if (nivel == nivelHijos_) {
                finHijo_ = pendiente_.size();
                return Entrega(false);
            }
            return true;
        }
        if (nivelHijos_ >= 0 && nivel == nivelHijos_ - 1) {
            // The container ends: every child in it goes to the reader.
            if (!Entrega(true)) return false;
            nivelHijos_ = -1;
        }
        if (nivel == 0 || guardando_) resto += e;
        if (nivel == 1) guardando_ = false;
        if (nivel == 0) cerrada_ = true;
        textuales_.pop_back();
        --profundidad_;
        return Retiene();
    }

    const std::string_view nombre = NombreEtiqueta(e, 1);
    if (enContenedor) {
        const bool celda = forma_ == Forma::Filas && profundidad_ == nivelHijos_ + 1 && nombre == "c";
        bool retiene = false;
        if (profundidad_ == nivelHijos_) {
            // A child begins: its number, and the cells within it counted afresh.
            const long r = forma_ == Forma::Filas ? LeeNumeroReferencia(AtributoR(e), false) : 0;
            hijo = r > 0 ? r : hijo + 1;
            nieto = 0;
            elementos_ = 0;
            saltada_ = false;
            if (forma_ == Forma::Cadenas) {
                if (vacia) {
                    ++vacias_;
                    vacia_.assign(e);
                    return true;
                }
                retiene = true;
            }
        } else if (celda) {
            const std::string_view r = AtributoR(e);
            const long c = LeeNumeroReferencia(r, true);
            nieto = c > 0 ? c : nieto + 1;
            if (vacia) {
                saltada_ = true;
                celdaVacia_.assign(e);
                columnaVacia_ = c;
                return true;
            }
            retiene = true;
        }
        elementos_ += 1 + atributos_;
        if (elementos_ > kElementosXml) return Detiene(Falla::Elementos);
        if (retiene) {
            // Written now, taken back if it closes with nothing in it.
            EmiteVacias();
            inicioEspera_ = pendiente_.size();
            if (celda && saltada_ && AtributoR(e).empty()) {
                // A cell that follows cells passed over is given its place.
                size_t fin = 1;
                while (fin < e.size() && !Blanco(e[fin]) && e[fin] != '>' && e[fin] != '/') ++fin;
                pendiente_.append(e.substr(0, fin));
                pendiente_ += " r=\"" + NombreCelda(static_cast<int>(std::min<long>(hijo, kFilasHoja)),
                                                    static_cast<int>(std::min<long>(nieto, kColumnasHoja + 1))) + "\"";
                pendiente_.append(e.substr(fin));
            } else {
                pendiente_ += e;
            }
            if (!Retiene()) return false;
            nivelEspera_ = profundidad_;
            textuales_.push_back(false);
            return ++profundidad_ <= kProfundidadXml || Detiene(Falla::Profundidad);
        }
        // Something came in the element held: it stays.
        if (nivelEspera_ >= 0) {
            nivelEspera_ = -1;
            saltada_ = false;
        }
        Emite(e);
        if (!Retiene()) return false;
        if (vacia) {
            if (profundidad_ == nivelHijos_) {
                finHijo_ = pendiente_.size();
                return Entrega(false);
            }
            return true;
        }
        textuales_.push_back(Textual(nombre));
        return ++profundidad_ <= kProfundidadXml || Detiene(Falla::Profundidad);
    }

    if (profundidad_ == 0) {
        // The root (a second one is passed over).
        if (cerrada_ || dentroRaiz_) return true;
        dentroRaiz_ = true;
        resto += e;
        if (vacia) {
            cerrada_ = true;
            return true;
        }
        if (nombre == contenedor_ && !contenedorVisto_) {
            contenedorVisto_ = true;
            nivelHijos_ = 1;
        }
    } else if (profundidad_ == 1 && nombre == contenedor_ && !contenedorVisto_) {
        contenedorVisto_ = true;
        if (vacia) return true;
        nivelHijos_ = 2;
    } else {
        if (profundidad_ == 1 && std::find(guardados_.begin(), guardados_.end(), nombre) != guardados_.end())
            guardando_ = true;
        if (guardando_) {
            // Counted over every kept block together: forty blocks of a million cost forty million.
            elementosResto_ += 1 + atributos_;
            if (elementosResto_ > kElementosXml) return Detiene(Falla::Elementos);
            resto += e;
            if (!Retiene()) return false;
            if (vacia && profundidad_ == 1) guardando_ = false;
        }
        if (vacia) return true;
    }
    textuales_.push_back(false);
    return ++profundidad_ <= kProfundidadXml || Detiene(Falla::Profundidad);
}

bool TrozosXml::Termina() {
    if (falla != Falla::Ninguna) return false;
    if (!cerrada_ || nivelHijos_ >= 0 || modo_ != Modo::Texto) return false;
    return Entrega(true);
}

} // namespace orva
