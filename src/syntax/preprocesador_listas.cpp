// List constants, brace blocks and generator lists: the passes that write
// repeated statements out.
#include <charconv>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "syntax/clausulas.h"
#include "syntax/preprocesador.h"
#include "syntax/preprocesador_pasos.h"

namespace orva {

namespace {

// A series longer than this is surely a typing mistake (a step of 0, a missing digit).
constexpr size_t kMaximoSerie = 100000;

// What a message shows of a part of the text that lies in a password ("pass" clause).
constexpr const char* kOculto = "****";

const std::string& Muestra(const std::string& texto, bool oculto) {
    static const std::string oculta = kOculto;
    return oculto ? oculta : texto;
}

// A value of a series: decimal, never an exponent, at most 15 significant digits
// (so 0.1 + 0.2 reads 0.3), no trailing zeros.
std::string TextoSerie(double v) {
    if (v == 0) return "0";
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

// `lista` and `item` as the message shows them.
bool FallaSerie(Sesion& s, const std::string& lista, const std::string& item, const char* razon) {
    s.MensajeError = "Error en lista generadora " + lista + "\nLa serie " + item + razon;
    return false;
}

// "a/b" or "a/b/s": from a towards b in steps of s. `mostrada`: the list as
// messages show it. Each element written counts in `obra` (when given).
bool ExpandeSerie(Sesion& s, preproceso::Obra* obra, const std::string& mostrada, const std::string& item,
                  bool oculta, std::vector<std::string>& elementos) {
    const std::string& i = Muestra(item, oculta);
    std::vector<std::string> partes = Divide(item, "/");
    if (partes.size() > 3) return FallaSerie(s, mostrada, i, " tiene demasiadas barras");
    std::vector<double> n;
    for (const auto& p : partes) {
        if (Recorta(p).empty()) return FallaSerie(s, mostrada, i, " tiene elementos en blanco");
        auto v = LeeNumero(p);
        if (!v) return FallaSerie(s, mostrada, i, " tiene elementos no numéricos");
        n.push_back(*v);
    }
    const double a = n[0], b = n[1];
    const double paso = n.size() == 3 ? n[2] : (a <= b ? 1.0 : -1.0);
    for (size_t j = 0;; ++j) {
        const double v = a + static_cast<double>(j) * paso;
        if (j > 0 && ((paso >= 0 && v > b) || (paso < 0 && v < b))) break;
        if (j >= kMaximoSerie) return FallaSerie(s, mostrada, i, " tiene más de 100000 elementos");
        elementos.push_back(TextoSerie(v));
        if (obra && !obra->Escribe(elementos.back().size() + sizeof(std::string))) return false;
    }
    return true;
}

void ExpandeLista(Sesion& s, preproceso::Obra* obra, const std::string& lista, bool oculta,
                  std::vector<std::string>& elementos);

// Splits a text at its apostrophes and writes out one copy per element of the
// generator lists it holds; the k-th copy takes the k-th element of every list.
// The copies are written `veces` times over (a block that stands in several
// places): that is what counts in `obra`. Messages show the text as `mostrado`,
// and no list that lies in a password (all of them when `ocultas`).
bool CopiasConListas(Sesion& s, preproceso::Obra& obra, size_t veces, const std::string& texto,
                     const std::string& mostrado, bool ocultas, std::vector<std::string>& copias) {
    std::vector<std::string> piezas = Divide(texto, "'");
    if (piezas.size() % 2 == 0) {
        s.MensajeError = mostrado + "\nLista generadora no cerrada";
        return false;
    }
    std::vector<std::vector<std::string>> listas;
    std::vector<bool> oculta;
    size_t apostrofe = piezas[0].size();   // where list i opens in the text
    for (size_t i = 1; i < piezas.size(); i += 2) {
        oculta.push_back(ocultas || EnValorDeClave(texto, apostrofe));
        listas.emplace_back();
        ExpandeLista(s, &obra, piezas[i], oculta.back(), listas.back());
        if (!s.MensajeError.empty()) return false;
        apostrofe += piezas[i].size() + piezas[i + 1].size() + 2;
    }
    const size_t n = listas[0].size() - 1;
    for (size_t l = 1; l < listas.size(); ++l) {
        if (listas[l].size() - 1 != n) {
            s.MensajeError = mostrado + "\n" + TextoEntero(static_cast<long long>(n)) + "\n" +
                             Muestra(piezas[2 * l + 1], oculta[l]) + "\nListas generadoras de distinta dimensión";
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
    size_t total = 0;
    copias.clear();
    copias.reserve(n);
    for (size_t k = 1; k <= n; ++k) {
        std::string copia;
        for (size_t i = 0; i < piezas.size(); ++i) copia += i % 2 == 0 ? piezas[i] : listas[i / 2][k];
        total += copia.size() + sizeof(std::string);
        if (!preproceso::DentroDelLimite(s, total)) return false;
        copias.push_back(std::move(copia));
    }
    return true;
}

// The elements of a generator list (ExpandeListaGeneradora), the elements of its
// series counted in `obra` (when given); with `oculta`, its messages do not quote it.
void ExpandeLista(Sesion& s, preproceso::Obra* obra, const std::string& lista, bool oculta,
                  std::vector<std::string>& elementos) {
    s.MensajeError.clear();
    elementos.assign(1, "");
    const std::string& mostrada = Muestra(lista, oculta);
    if (Recorta(lista).empty()) {
        s.MensajeError = "Error en lista generadora: " + mostrada + "\nLista vacía";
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
                s.MensajeError = "Error en lista generadora: \n" + mostrada + "\nParéntesis cerrados y no abiertos";
                return;
            }
            protegido[i] = profundidad > 1;
            --profundidad;
        }
    }
    if (profundidad > 0) {
        s.MensajeError = "Error en lista generadora: \n" + mostrada + "\nParéntesis abiertos y no cerrados";
        return;
    }
    // Items end at unprotected blanks and after the parenthesis that closes a group.
    std::vector<std::string> items;
    std::string actual;
    for (size_t i = 0; i < lista.size(); ++i) {
        const char c = lista[i];
        if (c == ' ' && !protegido[i]) {
            if (!actual.empty()) items.push_back(std::move(actual));
            actual.clear();
            continue;
        }
        actual += c;
        if (c == ')' && !protegido[i]) {
            items.push_back(std::move(actual));
            actual.clear();
        }
    }
    if (!actual.empty()) items.push_back(std::move(actual));

    for (const auto& item : items) {
        if (item[0] == '(') {
            elementos.push_back(item.substr(1, item.size() - 2));
        } else if (item.find('/') != std::string::npos) {
            if (!ExpandeSerie(s, obra, mostrada, item, oculta, elementos)) return;
        } else {
            elementos.push_back(item);
        }
    }
}

} // namespace

void ExpandeListaGeneradora(Sesion& s, const std::string& lista, std::vector<std::string>& elementos) {
    ExpandeLista(s, nullptr, lista, false, elementos);
}

namespace preproceso {

bool ResuelveConstantesLista(Sesion& s, std::string& texto) {
    std::vector<std::string> c = Divide(texto, ";");
    for (size_t i = 0; i < c.size(); ++i) {
        // Names met in a row at the same place: a constant defined through itself
        // would otherwise be substituted without end.
        size_t lugar = std::string::npos;
        std::vector<std::string> cadena;
        for (size_t p; (p = c[i].find("'&")) != std::string::npos;) {
            const size_t cierre = c[i].find('\'', p + 2);
            if (cierre == std::string::npos) {
                s.MensajeError = Recorta(c[i]) + " : Lista generadora no cerrada";
                return false;
            }
            const std::string nombre = c[i].substr(p + 1, cierre - p - 1);
            const std::string& mostrado = Muestra(nombre, EnValorDeClave(c[i], p));
            if (p != lugar) cadena.clear();
            lugar = p;
            for (const auto& n : cadena) {
                if (IgualesSinMayusculas(n, nombre)) {
                    s.MensajeError = mostrado + " Constante de lista definida a través de sí misma";
                    return false;
                }
            }
            cadena.push_back(nombre);

            // Only nothing at all after the "=" leaves the constant undefined; blanks
            // alone make an empty list, refused as such when the lists are expanded.
            std::string valor;
            for (size_t j = i; j-- > 0;) {
                const size_t igual = c[j].find('=');
                if (igual != std::string::npos &&
                    IgualesSinMayusculas(Recorta(std::string_view(c[j]).substr(0, igual)), nombre)) {
                    valor = c[j].substr(igual + 1);
                    break;
                }
            }
            if (valor.empty()) {
                s.MensajeError = mostrado + " Constante de lista no definida";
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
            c[i] = c[i].substr(0, p + 1) + valor + c[i].substr(cierre);
        }
    }
    std::string r;
    for (size_t i = 0; i < c.size(); ++i) {
        if (i > 0) r += "; ";
        r += c[i];
    }
    texto = std::move(r);
    return true;
}

bool ExpandeBloquesLlaves(Sesion& s, Obra& obra, std::string& texto) {
    for (size_t primera; (primera = texto.find('{')) != std::string::npos;) {
        // The innermost block that closes first: the first piece between a "{" and
        // the next "{" that holds a "}".
        std::string contenido;
        bool cerrado = false;
        size_t abre = primera;
        for (size_t p = primera; p != std::string::npos;) {
            const size_t siguiente = texto.find('{', p + 1);
            const size_t fin = siguiente == std::string::npos ? texto.size() : siguiente;
            const size_t llave = texto.find('}', p + 1);
            if (llave < fin) {
                contenido = texto.substr(p + 1, llave - p - 1);
                cerrado = true;
                abre = p;
                break;
            }
            p = siguiente;
        }
        if (!cerrado) {
            abre = texto.rfind('{');
            contenido = texto.substr(abre + 1);
        }
        // A block in a password is not quoted.
        const bool oculto = EnValorDeClave(texto, abre);
        if (contenido.find('\'') == std::string::npos) {
            s.MensajeError = "Bloque de llaves sin listas generadoras:\n{" + Muestra(contenido, oculto) + "}";
            return false;
        }
        if (!cerrado) {
            s.MensajeError = "Bloque llave no cerrado:\n{" + Muestra(Recorta(contenido.substr(0, contenido.find(';'))), oculto);
            return false;
        }
        // Every place that holds this same block takes its copies.
        const std::string bloque = "{" + contenido + "}";
        size_t veces = 0;
        for (size_t p = texto.find(bloque); p != std::string::npos; p = texto.find(bloque, p + bloque.size())) ++veces;
        std::vector<std::string> copias;
        if (!CopiasConListas(s, obra, veces, contenido, Muestra(contenido, oculto), oculto, copias)) return false;
        // The text will hold at least this block's copies, each after a blank: an
        // expansion past the limit is refused before it is put together.
        size_t largo = texto.size() - contenido.size() - 2;
        for (const std::string& copia : copias) largo += copia.size() + 1;
        if (!DentroDelLimite(s, largo)) return false;
        // A block of several statements repeats them as statements: a copy that does
        // not end its last statement is closed before the next copy, or that statement
        // would run into the first one of the next copy.
        const bool variasInstrucciones = contenido.find(';') != std::string::npos;
        std::string expansion;
        for (size_t k = 0; k < copias.size(); ++k) {
            if (k > 0 && variasInstrucciones && !TerminaEnPuntoYComa(copias[k - 1])) expansion += ';';
            expansion += ' ';
            expansion += copias[k];
        }
        texto = Reemplaza(texto, bloque, expansion);
        if (!DentroDelLimite(s, texto.size())) return false;
    }
    if (texto.find('}') != std::string::npos) {
        s.MensajeError = "Bloque llave no abierto";
        return false;
    }
    return true;
}

bool ExpandeListasEnComandos(Sesion& s, Obra& obra, const std::string& texto, std::vector<std::string>& comandos) {
    comandos.assign(1, "");
    size_t total = 0;
    for (auto& c : Divide(texto, ";")) {
        if (c.find('\'') == std::string::npos) {
            total += c.size() + sizeof(std::string);
            comandos.push_back(std::move(c));
            continue;
        }
        std::vector<std::string> copias;
        if (!CopiasConListas(s, obra, 1, c, Recorta(c), false, copias)) return false;
        total += Memoria(copias);
        if (!DentroDelLimite(s, total)) return false;
        for (auto& copia : copias) comandos.push_back(std::move(copia));
    }
    return true;
}

} // namespace preproceso

} // namespace orva
