// List constants, brace blocks and generator lists: the passes that write
// repeated statements out.
#include <algorithm>
#include <charconv>
#include <functional>
#include <type_traits>
#include <unordered_map>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "syntax/clausulas.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_pasos.h"

namespace orva {

namespace {

// A series longer than this is surely a typing mistake (a step of 0, a missing digit).
constexpr size_t kMaximoSerie = 100000;

using preproceso::Lugar;

// A value of a series: decimal, never an exponent, at most 15 significant digits
// (so 0.1 + 0.2 reads 0.3), no trailing zeros.
std::string TextoSerie(double v) {
    if (v == 0) return "0";
    // A whole number of at most 15 digits is written as it is (the usual series).
    if (v > -1e15 && v < 1e15 && v == static_cast<double>(static_cast<long long>(v)))
        return TextoEntero(static_cast<long long>(v));
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string cientifico(buf, r.ptr);
    size_t e = cientifico.find('e');
    int exponente = 0;
    std::from_chars(cientifico.data() + e + 1 + (cientifico[e + 1] == '+'), cientifico.data() + cientifico.size(),
                    exponente);
    std::string signo, digitos;
    for (size_t i = 0; i < e; ++i) {
        if (cientifico[i] == '-') signo = "-";
        else if (cientifico[i] != '.') digitos += cientifico[i];
    }
    while (digitos.size() > 1 && digitos.back() == '0') digitos.pop_back();
    std::string t;
    if (exponente < 0) {
        t = "0." + std::string(static_cast<size_t>(-exponente - 1), '0') + digitos;
    } else if (static_cast<size_t>(exponente) + 1 >= digitos.size()) {
        t = digitos + std::string(static_cast<size_t>(exponente) + 1 - digitos.size(), '0');
    } else {
        t = digitos.substr(0, static_cast<size_t>(exponente) + 1) + "." +
            digitos.substr(static_cast<size_t>(exponente) + 1);
    }
    return signo + t;
}

// Whether a statement ends with ";" once its trailing blanks are left out.
bool TerminaEnPuntoYComa(std::string_view t) {
    const size_t b = t.find_last_not_of(' ');
    return b != std::string_view::npos && t[b] == ';';
}

// "a/b" or "a/b/s": from a towards b in steps of s. `lista` and `item`: where
// the list and the item lie, for the messages. Each element written counts in
// `obra` (when given).
bool ExpandeSerie(Sesion& s, preproceso::Obra* obra, const std::string& item, const Lugar& lista,
                  size_t largoLista, const Lugar& donde, std::vector<std::string>& elementos) {
    auto falla = [&](const char* razon) {
        s.MensajeError = "Error en lista generadora " + lista.Cita(0, largoLista) + "\nLa serie " +
                         donde.Cita(0, item.size()) + razon;
        return false;
    };
    std::vector<std::string> partes = Divide(item, "/");
    if (partes.size() > 3) return falla(" tiene demasiadas barras");
    std::vector<double> n;
    for (const auto& p : partes) {
        if (Recorta(p).empty()) return falla(" tiene elementos en blanco");
        auto v = LeeNumero(p);
        if (!v) return falla(" tiene elementos no numéricos");
        n.push_back(*v);
    }
    const double a = n[0], b = n[1];
    const double paso = n.size() == 3 ? n[2] : (a <= b ? 1.0 : -1.0);
    for (size_t j = 0;; ++j) {
        const double v = a + static_cast<double>(j) * paso;
        if (j > 0 && ((paso >= 0 && v > b) || (paso < 0 && v < b))) break;
        if (j >= kMaximoSerie) return falla(" tiene más de 100000 elementos");
        elementos.push_back(TextoSerie(v));
        if (obra && !obra->Escribe(elementos.back().size() + sizeof(std::string))) return false;
    }
    return true;
}

void ExpandeLista(Sesion& s, preproceso::Obra* obra, std::string_view lista, const Lugar& lugar,
                  std::vector<std::string>& elementos);

// The pieces of a text between its apostrophes.
std::vector<std::string_view> Piezas(std::string_view texto) {
    std::vector<std::string_view> piezas;
    for (size_t desde = 0;;) {
        const size_t p = texto.find('\'', desde);
        piezas.push_back(texto.substr(desde, p == std::string_view::npos ? std::string_view::npos : p - desde));
        if (p == std::string_view::npos) return piezas;
        desde = p + 1;
    }
}

// Splits a text at its apostrophes and writes out one copy per element of the
// generator lists it holds; the k-th copy takes the k-th element of every list.
// The copies are written `veces` times over (a block that stands in several
// places): that is what counts in `obra`. `lugar`: where the text lies, for the
// messages, which quote it whole (a block) or trimmed (a statement, `recortado`).
// `prepara` learns how many copies there will be and what their texts take, before
// the first; each copy is then handed to `escribe` as it is made (false from it
// ends the run).
bool CopiasConListas(Sesion& s, preproceso::Obra& obra, size_t veces, std::string_view texto, const Lugar& lugar,
                     bool recortado, const std::function<void(size_t, size_t)>& prepara,
                     const std::function<bool(std::string&)>& escribe) {
    auto citado = [&] { return recortado ? lugar.CitaRecortada(0, texto.size()) : lugar.Cita(0, texto.size()); };
    const std::vector<std::string_view> piezas = Piezas(texto);
    if (piezas.size() % 2 == 0) {
        s.MensajeError = citado() + "\nLista generadora no cerrada";
        return false;
    }
    std::vector<std::vector<std::string>> listas;
    std::vector<size_t> abre;   // where list i begins in the text
    size_t apostrofe = piezas[0].size();
    for (size_t i = 1; i < piezas.size(); i += 2) {
        abre.push_back(apostrofe + 1);
        listas.emplace_back();
        ExpandeLista(s, &obra, piezas[i], lugar.Mas(abre.back()), listas.back());
        if (!s.MensajeError.empty()) return false;
        apostrofe += piezas[i].size() + piezas[i + 1].size() + 2;
    }
    const size_t n = listas[0].size() - 1;
    for (size_t l = 1; l < listas.size(); ++l) {
        if (listas[l].size() - 1 != n) {
            s.MensajeError = citado() + "\n" + TextoEntero(static_cast<long long>(n)) + "\n" +
                             lugar.Cita(abre[l], abre[l] + piezas[2 * l + 1].size()) +
                             "\nListas generadoras de distinta dimensión";
            return false;
        }
    }
    // What the copies will take, counted before any is written: a nesting of
    // blocks multiplies quickly and is refused before it is built.
    size_t fijo = 0, variable = 0;
    for (size_t i = 0; i < piezas.size(); i += 2) fijo += piezas[i].size();
    for (const auto& l : listas)
        for (size_t k = 1; k < l.size(); ++k) variable += l[k].size();
    const size_t memoria = n * (fijo + sizeof(std::string)) + variable;
    if (!preproceso::DentroDelLimite(s, memoria, preproceso::kLimiteCopias)) return false;
    if (!obra.Escribe(memoria, veces)) return false;
    prepara(n, n * fijo + variable);
    size_t total = 0;
    for (size_t k = 1; k <= n; ++k) {
        std::string copia;
        copia.reserve(fijo + 16);
        for (size_t i = 0; i < piezas.size(); ++i) {
            if (i % 2 == 0) copia += piezas[i];
            else copia += listas[i / 2][k];
        }
        total += copia.size() + sizeof(std::string);
        if (!preproceso::DentroDelLimite(s, total) || !escribe(copia)) return false;
    }
    return true;
}

// The elements of a generator list (ExpandeListaGeneradora), the elements of its
// series counted in `obra` (when given). `lugar`: where the list lies, for the
// messages that quote it.
void ExpandeLista(Sesion& s, preproceso::Obra* obra, std::string_view lista, const Lugar& lugar,
                  std::vector<std::string>& elementos) {
    s.MensajeError.clear();
    elementos.assign(1, "");
    auto citada = [&] { return lugar.Cita(0, lista.size()); };
    if (Recorta(lista).empty()) {
        s.MensajeError = "Error en lista generadora: " + citada() + "\nLista vacía";
        return;
    }
    // Blanks and parentheses inside a group are protected: they belong to its element.
    std::vector<bool> protegido(lista.size(), false);
    int profundidad = 0;
    for (size_t i = 0; i < lista.size(); ++i) {
        const char c = lista[i];
        if (c == ' ' || c == '(') {
            protegido[i] = profundidad > 0;
            if (c == '(') ++profundidad;
        } else if (c == ')') {
            if (profundidad == 0) {
                s.MensajeError = "Error en lista generadora: \n" + citada() + "\nParéntesis cerrados y no abiertos";
                return;
            }
            protegido[i] = profundidad > 1;
            --profundidad;
        }
    }
    if (profundidad > 0) {
        s.MensajeError = "Error en lista generadora: \n" + citada() + "\nParéntesis abiertos y no cerrados";
        return;
    }
    // Items end at unprotected blanks and after the parenthesis that closes a
    // group; each is a piece of the list, from `inicio`.
    struct Item {
        size_t inicio;
        std::string texto;
    };
    std::vector<Item> items;
    Item actual{0, {}};
    for (size_t i = 0; i < lista.size(); ++i) {
        const char c = lista[i];
        if (c == ' ' && !protegido[i]) {
            if (!actual.texto.empty()) items.push_back(std::move(actual));
            actual = {i + 1, {}};
            continue;
        }
        actual.texto += c;
        if (c == ')' && !protegido[i]) {
            items.push_back(std::move(actual));
            actual = {i + 1, {}};
        }
    }
    if (!actual.texto.empty()) items.push_back(std::move(actual));

    for (const auto& [inicio, item] : items) {
        if (item[0] == '(') {
            elementos.push_back(item.substr(1, item.size() - 2));
        } else if (item.find('/') != std::string::npos) {
            if (!ExpandeSerie(s, obra, item, lugar, lista.size(), lugar.Mas(inicio), elementos)) return;
        } else {
            elementos.push_back(item);
        }
    }
}

} // namespace

void ExpandeListaGeneradora(Sesion& s, const std::string& lista, std::vector<std::string>& elementos) {
    ExpandeLista(s, nullptr, lista, Lugar{lista}, elementos);
}

namespace preproceso {

namespace {

// The references to list constants of one statement (`t`) resolved into `hecho`,
// from left to right: `hecho` is what precedes the reference at hand,
// resolved; `t` from `desde` on is still to be read. A value holds no
// apostrophe, so after a value the next reference can only begin at the
// apostrophe that closed the one it replaced.
bool ResuelveConstantesEn(Sesion& s, Obra& obra, const std::unordered_map<std::string, std::string>& constantes,
                         std::string_view pieza, std::string& hecho) {
    const std::string t(pieza);
    hecho.clear();
    size_t desde = 0;
    for (size_t p; (p = t.find("'&", desde)) != std::string::npos;) {
        hecho.append(t, desde, p + 1 - desde);
        const size_t cierre = t.find('\'', p + 2);
        // The statement as it stands, for the messages that quote it.
        std::string nombre = t.substr(p + 1, cierre == std::string::npos ? std::string::npos : cierre - p - 1);
        auto sentencia = [&] { return hecho + nombre + (cierre == std::string::npos ? "" : t.substr(cierre)); };
        if (cierre == std::string::npos) {
            const std::string actual = sentencia();
            s.MensajeError = Lugar{actual}.CitaRecortada(0, actual.size()) + " : Lista generadora no cerrada";
            return false;
        }
        // Names met in a row at this place: a constant defined through itself
        // would otherwise be substituted without end.
        std::vector<std::string> cadena;
        for (;;) {
            auto citado = [&] {
                const std::string actual = sentencia();
                return OcultaClaves(actual, hecho.size(), hecho.size() + nombre.size());
            };
            for (const auto& n : cadena) {
                if (IgualesSinMayusculas(n, nombre)) {
                    s.MensajeError = citado() + " Constante de lista definida a través de sí misma";
                    return false;
                }
            }
            cadena.push_back(nombre);
            if (!obra.Lee(nombre.size())) return false;
            // Only nothing at all after the "=" leaves the constant undefined; blanks
            // alone make an empty list, refused as such when the lists are expanded.
            const auto definida = constantes.find(Mayusculas(nombre));
            std::string valor = definida == constantes.end() ? std::string() : definida->second;
            if (valor.empty()) {
                s.MensajeError = citado() + " Constante de lista no definida";
                return false;
            }
            if (valor.find('\'') != std::string::npos) {
                s.MensajeError = "Las constante de listas generadoras no pueden contener listas generadoras";
                return false;
            }
            valor = Recorta(valor);
            if (!valor.empty() && valor.back() == '_') {
                s.MensajeError =
                    "Las constantes de listas generadoras no pueden contener caracteres de continuación '_'";
                return false;
            }
            if (!obra.Escribe(valor.size())) return false;
            // A value that begins with "&" is read as a reference in its turn.
            if (valor[0] != '&') {
                hecho += valor;
                break;
            }
            nombre = std::move(valor);
        }
        desde = cierre;
    }
    hecho.append(t, desde);
    return true;
}

} // namespace

bool ResuelveConstantesLista(Sesion& s, Obra& obra, std::string& texto) {
    // With no reference, each statement is as it was: only the separators change.
    if (texto.find("'&") == std::string::npos) {
        const size_t largo = texto.size(), mas = static_cast<size_t>(std::count(texto.begin(), texto.end(), ';'));
        if (texto.capacity() >= largo + mas) {
            // Written where the text stands, from its end: the text is not copied.
            texto.resize(largo + mas);
            char* o = texto.data() + largo + mas;
            for (size_t i = largo; i-- > 0;) {
                if (texto[i] == ';') *--o = ' ';
                *--o = texto[i];
            }
            return true;
        }
        std::string r(largo + mas, ' ');
        char* o = r.data();
        for (const char c : texto) {
            *o++ = c;
            if (c == ';') ++o;   // the blank is there already
        }
        texto = std::move(r);
        return true;
    }
    // The constants defined so far, by upper-cased name: the latest definition
    // before a statement is the one that applies to it, so the table is brought
    // up to date after each statement and no look-up reads back through them.
    std::unordered_map<std::string, std::string> constantes;
    // The statements, each resolved, joined again with "; ". One that names no
    // constant goes over as it is (a text of a million of them is one string).
    std::string r;
    r.reserve(texto.size() + texto.size() / 8);
    for (size_t inicio = 0;;) {
        const size_t punto = texto.find(';', inicio);
        const std::string_view pieza =
            std::string_view(texto).substr(inicio, punto == std::string::npos ? std::string::npos : punto - inicio);
        if (inicio > 0) r += "; ";
        std::string resuelta;
        if (pieza.find("'&") != std::string_view::npos && !ResuelveConstantesEn(s, obra, constantes, pieza, resuelta))
            return false;
        const std::string_view comando = pieza.find("'&") == std::string_view::npos ? pieza : std::string_view(resuelta);
        r += comando;
        const size_t igual = comando.find('=');
        if (igual != std::string_view::npos) {
            const std::string_view clave = RecortaVista(comando.substr(0, igual));
            if (!clave.empty() && clave[0] == '&') constantes[Mayusculas(clave)] = std::string(comando.substr(igual + 1));
        }
        if (punto == std::string::npos) break;
        inicio = punto + 1;
    }
    texto = std::move(r);
    return true;
}

bool ExpandeBloquesLlaves(Sesion& s, Obra& obra, std::string& texto, bool& escritas) {
    escritas = false;
    // Each block rewrites the whole text: into the other buffer, kept for the next.
    std::string otro;
    // The pieces of text between a "{" and the next one are read from `desde` on:
    // those before it hold no "}", and writing a block out does not change them.
    for (size_t desde = texto.find('{'); desde != std::string::npos;) {
        // The innermost block that closes first: the first piece between a "{" and
        // the next "{" that holds a "}".
        size_t abre = std::string::npos, llave = texto.find('}', desde + 1);
        for (size_t p = desde; p != std::string::npos;) {
            const size_t siguiente = texto.find('{', p + 1);
            if (llave < (siguiente == std::string::npos ? texto.size() : siguiente)) {
                abre = p;
                break;
            }
            p = siguiente;   // the first "}" lies beyond the next "{" too
        }
        const bool cerrado = abre != std::string::npos;
        if (!cerrado) abre = texto.rfind('{');
        const std::string_view contenido =
            std::string_view(texto).substr(abre + 1, cerrado ? llave - abre - 1 : std::string_view::npos);
        const Lugar lugar{texto, abre + 1};
        // A brace that is never closed is told as such, whatever follows it, and
        // quoted as the user wrote its line: the rest of the text holds the
        // statement separators and the selection marks, and no "}".
        if (!cerrado) {
            s.MensajeError = "Bloque llave no cerrado:\n{" +
                             lugar.CitaRecortada(0, std::min(contenido.find(';'), contenido.size()));
            return false;
        }
        if (contenido.find('\'') == std::string_view::npos) {
            s.MensajeError = "Bloque de llaves sin listas generadoras:\n{" + lugar.Cita(0, contenido.size()) + "}";
            return false;
        }
        // Every place that holds this same block takes its copies (none lies before
        // this first one, which would have closed first).
        const std::string_view bloque = std::string_view(texto).substr(abre, contenido.size() + 2);
        size_t veces = 0;
        for (size_t p = abre; p != std::string::npos; p = texto.find(bloque, p + bloque.size())) ++veces;
        // A block of several statements repeats them as statements: a copy that does
        // not end its last statement is closed before the next copy, or that statement
        // would run into the first one of the next copy. The copies are written into
        // the new text at the first place, and copied from there to the others.
        const bool variasInstrucciones = contenido.find(';') != std::string_view::npos;
        otro.clear();
        const size_t desdeCopias = abre;
        bool cerrada = true, primera = true;   // the copy before ends its last statement
        size_t largo = texto.size() - bloque.size();
        // The text around the copies, copied over.
        auto copiaTexto = [&](size_t desde, size_t hasta) { otro.append(texto, desde, hasta - desde); };
        auto prepara = [&](size_t n, size_t bytes) {
            const size_t copias = bytes + n * (variasInstrucciones ? 2 : 1);
            otro.reserve(texto.size() + veces * copias);
            copiaTexto(0, abre);
            escritas = escritas || n >= 2;
        };
        auto escribe = [&](std::string& copia) {
            if (!primera && variasInstrucciones && !cerrada) otro += ';';
            otro += ' ';
            otro += copia;
            primera = false;
            cerrada = TerminaEnPuntoYComa(copia);
            // The text will hold at least this block's copies, each after a blank:
            // an expansion past the limit is refused before it is put together.
            largo += copia.size() + 1;
            return DentroDelLimite(s, largo);
        };
        if (!CopiasConListas(s, obra, veces, contenido, lugar, false, prepara, escribe)) return false;
        const size_t largoCopias = otro.size() - desdeCopias;
        size_t hecho = abre + bloque.size();
        for (size_t p; (p = texto.find(bloque, hecho)) != std::string::npos; hecho = p + bloque.size()) {
            copiaTexto(hecho, p);
            otro.append(otro, desdeCopias, largoCopias);
        }
        copiaTexto(hecho, texto.size());
        texto.swap(otro);
        if (!DentroDelLimite(s, texto.size())) return false;
        // What precedes the block is as it was: the pieces are read again from the
        // "{" before it, whose piece now runs on through the copies.
        desde = abre > 0 ? texto.rfind('{', abre - 1) : std::string::npos;
        if (desde == std::string::npos) desde = texto.find('{', abre);
    }
    if (texto.find('}') != std::string::npos) {
        s.MensajeError = "Bloque llave no abierto";
        return false;
    }
    return true;
}

namespace {

// The statements of a text, one at a time (a text written by brace blocks holds
// millions of them, of which only those that fit in the list are ever made).
class SentenciasDeTexto {
public:
    explicit SentenciasDeTexto(std::string_view texto) : texto_(texto) {}
    // Where the next statement begins; the statements before `desde` passed over.
    size_t Desde() const { return desde_; }
    void Salta(size_t desde) { desde_ = desde; }
    bool Siguiente(std::string_view& sentencia) {
        if (desde_ > texto_.size()) return false;
        const size_t p = std::min(texto_.find(';', desde_), texto_.size());
        sentencia = std::string_view(texto_.data() + desde_, p - desde_);
        desde_ = p + 1;
        return true;
    }

private:
    std::string_view texto_;
    size_t desde_ = 0;
};

// The continuation pass, as the lists pass writes the statements: a statement
// whose trimmed text ends with "_" loses that "_" (a blank in its place) and
// goes on, with a blank between, into every statement after it up to an empty
// one. Each piece, trimmed, is an element of the list; after the last comes
// one more, empty unless a continuation was left open. A continuation of a
// million statements is so one string, never a million.
class Continuaciones {
public:
    explicit Continuaciones(ListaSentencias& lista) : lista_(lista) {}
    bool Abierta() const { return abierta_; }
    template <class T>
    void Agrega(T&& c) {
        const size_t ultimo = c.find_last_not_of(' ');
        const bool sigue = ultimo != std::string_view::npos && c[ultimo] == '_';
        if (!abierta_ && !sigue) {
            // A statement of its own, the piece at hand empty: pushed as it is, trimmed.
            if constexpr (std::is_same_v<std::decay_t<T>, std::string>) {
                RecortaEnSitio(c);
                lista_.push_back(std::move(c));
            } else {
                lista_.push_back(RecortaVista(c));
            }
            return;
        }
        const std::string_view parte = std::string_view(c).substr(0, sigue ? ultimo : std::string_view::npos);
        if (abierta_) {
            pieza_ += ' ';
            pieza_ += parte;
        } else if constexpr (std::is_same_v<std::decay_t<T>, std::string>) {
            c.resize(parte.size());
            pieza_ = std::move(c);
        } else {
            pieza_.assign(parte);
        }
        if (sigue) pieza_ += ' ';
        if (sigue) abierta_ = true;
        else if (ultimo == std::string_view::npos) abierta_ = false;
        if (!abierta_) Termina();
    }
    // The statements of `tramo` (";"-separated, each with characters, as
    // FinDeUnidas gives them) joined to the open piece.
    void AgregaUnidas(std::string_view tramo) {
        // Written in place: a separator becomes the blank between two
        // statements, and a statement that ends with "_" ends with a blank
        // instead, its blanks after it gone.
        const size_t antes = pieza_.size();
        pieza_.resize(antes + 1 + tramo.size());
        char* const inicio = pieza_.data();
        char* o = inicio + antes;
        *o++ = ' ';
        char* ultimo = o;   // the statement's last character that is not a blank
        for (size_t i = 0; i <= tramo.size(); ++i) {
            const char c = i < tramo.size() ? tramo[i] : ';';
            if (c != ';') {
                if (c != ' ') ultimo = o;
                *o++ = c;
                continue;
            }
            if (*ultimo == '_') {
                o = ultimo + 1;
                *ultimo = ' ';
            }
            if (i < tramo.size()) *o++ = ' ';
        }
        pieza_.resize(static_cast<size_t>(o - inicio));
    }
    // The piece at hand, whole.
    void Termina() {
        RecortaEnSitio(pieza_);
        lista_.push_back(std::move(pieza_));
        pieza_.clear();
    }

private:
    ListaSentencias& lista_;
    std::string pieza_;
    bool abierta_ = false;
};

// One run of the lists pass, the statements joined as the continuation pass
// joins them. `cuenta`: the count of the statements before the end mark (none:
// the list is built whole); once an expansion passes its limit, the statements
// are only counted, up to where the count is decided, and those whose copies
// cannot change it are counted as they stand. `apartadas` (when given): where
// the statements without lists that the later passes only trim are set aside.
// Once the named-block pass is sure to refuse the list (`rechazo`, told before
// or found on the way), the rest is still expanded, counted and bounded as it
// would be, for a failure that comes before that refusal, but not kept.
// `conBloques`: a statement may open or close a named block, where
// PrevisionDeBloques cannot tell the refusal before.
bool Expande(Sesion& s, Obra& obra, std::string_view texto, bool escritas, CuentaDeInstrucciones* cuenta,
             Apartadas* apartadas, bool conBloques, ListaSentencias& comandos, std::string& rechazo) {
    comandos.clear();
    Continuaciones piezas(comandos);
    size_t total = 0;
    // Read only where a list may write a named-block statement (conBloques).
    FinSinComienzo bloques;
    auto pasada = [&] { return cuenta && cuenta->Pasada(); };
    auto guarda = [&] { return rechazo.empty() && !bloques.Seguro(); };
    // Only what the lists write is bounded: a statement without lists is as it was written.
    auto agrega = [&](auto&& c, bool copia) {
        if (cuenta) cuenta->Agrega(c, copia || escritas);
        if (pasada()) return true;
        total += c.size() + sizeof(std::string);
        if (guarda()) {
            if (conBloques) bloques.Agrega(c);
            if (apartadas) apartadas->Sueltas(comandos);
            piezas.Agrega(std::forward<decltype(c)>(c));
        }
        return !copia || DentroDelLimite(s, total);
    };
    // A statement set aside is whole (or empty, with no continuation open) and
    // opens or closes no block: FinSinComienzo need not see it.
    auto aparta = [&](std::string_view c) {
        if (!apartadas || piezas.Abierta() || !apartadas->Cabe(c)) return false;
        if (cuenta) cuenta->Agrega(c, escritas);
        if (pasada()) return true;
        total += c.size() + sizeof(std::string);
        if (guarda()) apartadas->Aparta(c, comandos);
        return true;
    };
    auto prepara = [&](size_t n, size_t) {
        if (!pasada() && guarda() && comandos.capacity() < comandos.size() + n)
            comandos.reserve(std::max(2 * comandos.capacity(), comandos.size() + n));
    };
    bool importa = true, parada = false;
    // Past the limit, the copies of a statement go on only while they can decide the count.
    auto copia = [&](std::string& c) {
        if (!agrega(std::move(c), true)) return false;
        parada = pasada() && (cuenta->Decidida() || !importa);
        return !parada;
    };
    SentenciasDeTexto sentencias(texto);
    for (std::string_view c;;) {
        // Where the count reads no more, the statements that are set aside one
        // after another are so in one go; and those that an open continuation
        // only joins, where the count joins them too. The statement where they
        // end is none that is set aside.
        bool noCabe = false;
        if (apartadas && !piezas.Abierta() && !pasada() && (!cuenta || cuenta->Decidida())) {
            sentencias.Salta(apartadas->ApartaSeguidas(texto, sentencias.Desde(), comandos, guarda(), total));
            noCabe = true;
        }
        if (piezas.Abierta() && !conBloques && guarda() && !pasada() && (!cuenta || cuenta->Une() || cuenta->Decidida())) {
            size_t cuantas = 0;
            const size_t desde = sentencias.Desde(), fin = FinDeUnidas(texto, desde, cuantas);
            if (cuantas > 0) {
                if (cuenta) cuenta->AgregaUnidas(cuantas, escritas);
                const std::string_view tramo = texto.substr(desde, std::min(fin, texto.size() + 1) - 1 - desde);
                total += tramo.size() - (cuantas - 1) + cuantas * sizeof(std::string);
                piezas.AgregaUnidas(tramo);
                sentencias.Salta(fin);
            }
        }
        if (!sentencias.Siguiente(c)) break;
        if (pasada() && cuenta->Decidida()) break;
        if (c.find('\'') == std::string_view::npos) {
            if (pasada()) cuenta->Agrega(c, escritas);
            else if (noCabe || !aparta(c)) agrega(c, false);
            continue;
        }
        const auto efecto = cuenta ? cuenta->EfectoDeListas(c) : CuentaDeInstrucciones::Efecto::Copias;
        importa = efecto == CuentaDeInstrucciones::Efecto::Copias;
        if (pasada() && !importa) {
            if (efecto == CuentaDeInstrucciones::Efecto::Una) cuenta->Agrega(c, true);
            continue;
        }
        const std::string sentencia(c);
        parada = false;
        const bool antes = pasada();
        if (CopiasConListas(s, obra, 1, sentencia, Lugar{sentencia}, true, prepara, copia) || parada) continue;
        if (!antes) return false;
        s.MensajeError.clear();
        cuenta->Agrega(c, true);
    }
    if (apartadas) apartadas->Sueltas(comandos);
    if (guarda()) piezas.Termina();
    comandos.SueltaUltima();
    if (rechazo.empty() && bloques.Seguro()) rechazo = kFinSinComienzo;
    return true;
}

// The statements of the text as they stand, each list's copies counted as the
// fewest they can be, without writing them: what brace blocks wrote may pass
// the limit before a list is written out. True when the count then holds past
// the limit; false when it does not, or a list's copies must be made to know.
bool PasaSinListas(std::string_view texto, bool escritas, CuentaDeInstrucciones& cuenta) {
    using Efecto = CuentaDeInstrucciones::Efecto;
    SentenciasDeTexto sentencias(texto);
    for (std::string_view c; !cuenta.Decidida();) {
        if (cuenta.Une()) {
            size_t cuantas = 0;
            sentencias.Salta(FinDeUnidas(texto, sentencias.Desde(), cuantas));
            cuenta.AgregaUnidas(cuantas, escritas);
        }
        if (cuenta.EnDefinicion()) sentencias.Salta(FinDeLlanas(texto, sentencias.Desde()));
        if (!sentencias.Siguiente(c)) break;
        if (c.find('\'') == std::string_view::npos) {
            cuenta.Agrega(c, escritas);
            continue;
        }
        const Efecto efecto = cuenta.EfectoDeListas(c);
        if (efecto == Efecto::Copias) return false;
        if (efecto == Efecto::Una) cuenta.Agrega(c, true);
    }
    return cuenta.Rechaza();
}

} // namespace

bool ExpandeListasEnComandos(Sesion& s, Obra& obra, const std::string& texto, bool escritas,
                             Apartadas& apartadas, ListaSentencias& comandos, std::string& rechazo) {
    const PrevisionDeBloques prevision(texto);
    rechazo = prevision.Rechazo();
    apartadas.BloquesInertes(prevision.Definidos(), prevision.ComienzosVaciosInertes());
    // Where no statement opens a block a call stays a statement, once the
    // named-block pass has gone through; an end with no start is refused
    // there, before the end mark's place is judged, so the calls must not
    // pass the limit before it.
    const bool llanas = prevision.SinDefiniciones() && prevision.Rechazo().empty();
    CuentaDeInstrucciones previa(false, llanas), cuenta(false, llanas);
    previa.Inertes(&apartadas);
    cuenta.Inertes(&apartadas);
    if (prevision.Rechazo().empty() && texto.find('&') == std::string::npos) {
        previa.ComienzosVaciosLlanos();
        cuenta.ComienzosVaciosLlanos();
    }
    // Only statements that an expansion wrote pass the limit: where neither the
    // brace blocks nor a list wrote any, there is nothing to count. Where no
    // list is left, the count of the statements as they stand is the count.
    const bool listas = texto.find('\'') != std::string::npos;
    const bool contadas = escritas || listas;
    if (contadas && PasaSinListas(texto, escritas, previa)) {
        s.Sintaxis.InstruccionesPreproceso = previa.Ciertas();
        comandos.clear();
        return DemasiadasInstrucciones(s);
    }
    // What the pass counted is left for the tests and the benchmark.
    struct Deja {
        Sesion& s;
        const CuentaDeInstrucciones& cuenta;
        ~Deja() { s.Sintaxis.InstruccionesPreproceso = cuenta.Ciertas(); }
    };
    // Where the count of the statements as they stand does not hold, the copies
    // of the lists cannot make it hold: the list is built whole, once.
    const bool incierta = previa.Insegura();
    Deja deja{s, listas && !incierta ? cuenta : previa};
    // Statements worth setting aside are more than the list can index: those
    // that brace blocks write, or the lines of a text that another list wrote
    // (the edition blocks of the tables syntax).
    bool muchas = false;
    for (size_t p = texto.find(';'), n = 1; p != std::string::npos && !muchas; p = texto.find(';', p + 1), ++n)
        muchas = n > kIndiceMaximo;
    Apartadas* aparte = muchas ? &apartadas : nullptr;
    const size_t hecho = obra.Hecho();
    const bool conBloques = !prevision.SinDefiniciones();
    if (!Expande(s, obra, texto, escritas, listas && !incierta ? &cuenta : nullptr, aparte, conBloques, comandos,
                 rechazo))
        return false;
    if (!cuenta.Pasada()) return true;
    if (cuenta.Rechaza()) {
        comandos.clear();
        return DemasiadasInstrucciones(s);
    }
    // Where the end mark will stand is for the later passes to tell: the list is
    // built whole, and judged as ever.
    obra.Vuelve(hecho);
    apartadas.Vacia();
    return Expande(s, obra, texto, escritas, nullptr, aparte, conBloques, comandos, rechazo);
}

} // namespace preproceso

} // namespace orva
