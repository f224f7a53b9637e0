// List constants, brace blocks and generator lists: the passes that write
// repeated statements out.
#include <algorithm>
#include <charconv>
#include <functional>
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

} // namespace

bool preproceso::CopiasConListas(Sesion& s, preproceso::Obra& obra, size_t veces, std::string_view texto,
                                 const Lugar& lugar, bool recortado,
                                 const std::function<void(size_t, size_t)>& prepara,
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

namespace {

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

} // namespace preproceso

} // namespace orva
