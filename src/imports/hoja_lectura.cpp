// The project sheet read and checked, up to the hand-over to the writer.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "imports/codigos_importados.h"
#include "imports/proyecto_excel.h"
#include "imports/lineas.h"
#include "imports/marcas_celda.h"
#include "libro/hoja_celdas.h"
#include "libro/libro.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "sesion/sesion.h"

namespace orva {

namespace {

struct Rechazo {
    std::string mensaje;
};

[[noreturn]] void Rechaza(const std::string& primera, const std::string& segunda, const std::string& tercera) {
    throw Rechazo{primera + "\n" + segunda + "\n" + tercera};
}

std::string Columna(size_t i) { return "Columna " + std::to_string(i + 1); }

std::string Celda(const std::vector<std::string>& fila, size_t j) { return j < fila.size() ? fila[j] : ""; }

// Double quotes and line feeds become blanks (line feeds `salto` in categories),
// and so does every other control character: the structure text would not load
// with one.
std::string Limpia(std::string t, const std::string& salto) {
    t = Reemplaza(t, "\"", " ");
    return SinControles(Reemplaza(t, "\n", salto));
}

// The characters that part the values of a cell, looked up in a table: a
// sheet of open answers asks it of every letter. A control character (a line
// feed among them) and DEL are blanks to the cleaning, and part values too.
constexpr std::array<bool, 256> kEsSeparador = [] {
    std::array<bool, 256> t{};
    for (size_t c = 0; c < 256; ++c) t[c] = ParteValores(static_cast<char>(c));
    return t;
}();
bool Separador(char c) { return kEsSeparador[static_cast<unsigned char>(c)]; }
bool Digito(char c) { return c >= '0' && c <= '9'; }
// A control character or DEL, which the cleaning makes a blank.
bool Control(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// The values of a case cell of a variable that is not a text variable, each
// whole: the separators (and blanks, double quotes, control characters) part
// them, but a sign that opens a value ("-1;2", "2;-9") and the sign of an
// exponent ("1e-5;2") belong to their number. A "-" right after a value still
// parts it from the next ("1-3" is 1 and 3, as written ranges are). Each is
// given to `entrega` in turn, with no list of them made; a word that does not
// begin as a number does is not read as one.
template <class F>
void ParaCadaValorCelda(std::string_view t, F&& entrega) {
    const size_t n = t.size();
    for (size_t i = 0; i < n;) {
        const bool signo = (t[i] == '-' || t[i] == '+') && (i == 0 || Separador(t[i - 1])) && i + 1 < n &&
                           (Digito(t[i + 1]) || t[i + 1] == '.');
        if (!signo && Separador(t[i])) {
            ++i;
            continue;
        }
        size_t k = signo ? i + 1 : i;
        bool exponente = false;   // a sign inside the value, after the "e" of a number's exponent
        for (; k < n && !Separador(t[k]); ++k) {
        }
        while (k < n && (t[k] == '-' || t[k] == '+') && k >= i + 2 && (t[k - 1] == 'e' || t[k - 1] == 'E') &&
               (Digito(t[k - 2]) || t[k - 2] == '.')) {
            exponente = true;
            for (++k; k < n && !Separador(t[k]); ++k) {
            }
        }
        const std::string_view valor = t.substr(i, k - i);
        std::optional<double> numero;
        if (signo || Digito(valor[0]) || valor[0] == '.') numero = LeeNumero(valor);
        if (numero) {
            entrega(std::string_view(NumeroHoja(valor, *numero)));
        } else if (!signo && !exponente) {
            entrega(valor);   // a word: nothing in it to part
        } else {
            // No number: parted at every separator, its signs too, as before.
            for (std::string& x : Divide(valor.substr(signo ? 1 : 0), "-"))
                for (std::string& y : Divide(x, "+"))
                    if (!y.empty()) entrega(std::string_view(y));
        }
        i = k;
    }
}

// What the cleaning of a case cell tells of its variable.
struct MedidaCelda {
    int valores = 0;                      // its values (not a text variable)
    int ancho = 0;                        // the columns of its widest value, or of its text
    ValoresVariable* numeros = nullptr;   // where its numbers go: a variable with categories
    void Valor(std::string_view x) {
        ++valores;
        ancho = std::max(ancho, AnchoValorHoja(x));
        if (numeros)
            if (auto n = LeeNumero(x)) numeros->Agrega(*n);
    }
};

// The characters of a cell of words: 0 a letter (or any character that is no
// separator and cannot begin a number), 1 a blank, 2 a digit or a point,
// 3 any other separator, a sign, a control character.
constexpr std::array<uint8_t, 256> kClasePalabra = [] {
    std::array<uint8_t, 256> t{};
    for (size_t c = 0; c < 256; ++c) t[c] = kEsSeparador[c] ? 3 : 0;
    for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)] = 2;
    t[static_cast<unsigned char>('.')] = 2;
    t[static_cast<unsigned char>(' ')] = 1;
    return t;
}();

// A trimmed cell of words (a sheet of open answers) is its own cleaning: one
// blank between words, no other separator, and no word that begins as a number
// does. Then its values are its words: true, with how many and the longest,
// found in one walk (16 characters at a time where the machine can); false for
// any other cell.
bool CeldaDePalabras(std::string_view t, MedidaCelda& m) {
    bool tras = true;   // after a blank, or at the cell's start: where a word begins
    size_t blancos = 0, i = 0;
    Corridas palabras;
#ifdef __SSE2__
    for (; i + 16 <= t.size(); i += 16) {
        const Marcas16 k = Marca16(t.data() + i);
        // A word begins with a letter.
        const uint32_t comienzos = ((k.blancos << 1) | (tras ? 1U : 0U)) & 0xFFFFU;
        if (k.separadores != 0 || (comienzos & (k.blancos | k.numeros)) != 0) return false;
        blancos += static_cast<size_t>(std::popcount(k.blancos));
        palabras.Dieciseis(k.blancos);
        tras = (k.blancos >> 15) != 0;
    }
#endif
    for (; i < t.size(); ++i) {
        const uint8_t k = kClasePalabra[static_cast<unsigned char>(t[i])];
        if (k == 3 || (tras && k != 0)) return false;
        tras = k == 1;
        blancos += tras;
        palabras.Uno(tras);
    }
    m.valores = static_cast<int>(blancos + 1);
    m.ancho = static_cast<int>(palabras.Mayor());
    return true;
}

// A case cell cleaned, appended to `salida`, and measured into `m`: double
// quotes and control characters (line feeds among them) are blanks; outside a
// text variable the cell is its values, each whole (ParaCadaValorCelda), one
// blank between them, every number written so that its field reads it back
// (NumeroHoja). Trimmed. True when the width measured is the longest run of
// the cell between the characters that part values (a text variable's: the
// trimmed cell's length), as the cell was given.
bool LimpiaCaso(std::string_view celda, bool texto, std::string& salida, MedidaCelda& m) {
    const size_t antes = salida.size();
    if (texto) {
        size_t a = 0, b = celda.size();
        while (a < b && BlancoDeTexto(celda[a])) ++a;
        while (b > a && BlancoDeTexto(celda[b - 1])) --b;
        salida.append(celda.substr(a, b - a));
        for (size_t i = antes; i < salida.size(); ++i)
            if (BlancoDeTexto(salida[i])) salida[i] = ' ';
        m.ancho = static_cast<int>(b - a);
        return true;
    }
    size_t a = 0, b = celda.size();
    while (a < b && (celda[a] == ' ' || Control(celda[a]))) ++a;
    while (b > a && (celda[b - 1] == ' ' || Control(celda[b - 1]))) --b;
    const std::string_view entera = celda.substr(a, b - a);
    if (entera.empty()) return false;
    if (Digito(entera[0]) || entera[0] == '.' || entera[0] == '-' || entera[0] == '+') {
        if (auto n = LeeNumero(entera)) {
            const std::string x = NumeroHoja(entera, *n);
            salida += x;
            m.Valor(x);
            return false;
        }
    } else if (CeldaDePalabras(entera, m)) {
        salida.append(entera);
        return true;
    }
    ParaCadaValorCelda(celda, [&](std::string_view x) {
        if (salida.size() > antes) salida += ' ';
        salida += x;
        m.Valor(x);
    });
    return false;
}

// "&" and "'" only after "\"; "_" nowhere.
void VerificaTexto(size_t i, const std::string& t, const char* donde, const char* subrayado) {
    for (size_t k = 0; k < t.size(); ++k) {
        const char c = t[k];
        if ((c == '&' || c == '\'') && (k == 0 || t[k - 1] != '\\'))
            Rechaza(Columna(i), t,
                    std::string("En ") + donde + ", el carácter " + c + " debe estar precedido por el carácter \\");
        if (c == '_') Rechaza(Columna(i), t, subrayado);
    }
}

// A reference names a variable as the sheet names it (`nombres`, row 1), not
// by the name the project gave it: the first of that name, case aside.
void ResuelveReferenciasHoja(HojaProyecto& h, const std::vector<std::string>& nombres) {
    std::unordered_map<std::string, size_t> primera;
    for (size_t i = 0; i < nombres.size(); ++i) primera.try_emplace(Mayusculas(nombres[i]), i);
    for (size_t i = 0; i < h.variables.size(); ++i) {
        std::string& cat = h.variables[i].categorias;
        if (cat.empty() || cat[0] != '=') continue;
        const auto it = primera.find(Mayusculas(Recorta(cat.substr(1))));
        if (it == primera.end()) Rechaza(Columna(i), cat, "Referencia inexistente");
        if (it->second == i) Rechaza(Columna(i), cat, "Autoreferencia no permitida");
        cat = h.variables[it->second].categorias;
    }
}

// The codes of the categories written as the data fields hold them (the shared
// rule); a category that no code can hold is left out and told.
void NormalizaCategorias(Sesion& s, HojaProyecto& h, const std::vector<ValoresVariable>& deVariable) {
    for (size_t i = 0; i < h.variables.size(); ++i) {
        VariableHoja& v = h.variables[i];
        if (v.texto || v.categorias.empty() || v.categorias[0] == '=') continue;
        const ValoresVariable& valores = deVariable[i];
        std::vector<std::string> items;
        size_t desde = 0;
        for (size_t k = 0; k <= v.categorias.size(); ++k) {
            if (k < v.categorias.size() && (v.categorias[k] != ';' || (k > 0 && v.categorias[k - 1] == '\\'))) continue;
            items.push_back(v.categorias.substr(desde, k - desde));
            desde = k + 1;
        }
        // A labelled zero needs two columns, as a zero among the values does.
        for (const std::string& item : items) {
            const std::string t = RecortaIzquierda(item);
            if (EsCero(t.substr(0, t.find(' ')))) v.ancho = std::max(v.ancho, 2);
        }
        std::string unidas;
        for (std::string& item : items) {
            const std::string t = RecortaIzquierda(item);
            const size_t blanco = t.find(' ');
            const std::string codigo = t.substr(0, blanco);
            const std::string etiqueta = blanco == std::string::npos ? "" : t.substr(blanco);
            if (!codigo.empty() && LeeNumero(codigo)) {
                std::string motivo = MotivoValorEtiqueta(codigo, valores);
                // A whole code wider than the field never meets a value of it: it stays as written.
                const bool ancho = codigo.size() > static_cast<size_t>(v.ancho) && *LeeNumero(codigo) > 0;
                const std::string nuevo =
                    !motivo.empty() ? "" : ancho ? codigo : CodigoEtiqueta(s, codigo, v.ancho, motivo);
                if (nuevo.empty()) {
                    h.avisos.push_back(AvisoEtiqueta(v.nombre, codigo, etiqueta, motivo));
                    continue;
                }
                v.ceros = v.ceros || (v.ancho >= 2 && EsCero(codigo));
                const std::string texto = Recorta(etiqueta);
                item = nuevo + (texto.empty() ? "" : " " + EscapaTextoEstructura(SinEscapesHoja(texto)));
            }
            unidas += (unidas.empty() ? "" : ";") + item;
        }
        v.categorias = unidas;
        if (v.ceros) {
            const std::string ppd = Recorta(v.ppd);
            const bool conValor = v.menciones == 1 && !PpdConValores(ppd);
            v.ppd = (ppd.empty() ? "" : ppd + ",") + PpdCeros(v.ancho, !conValor);
            h.avisos.push_back(AvisoCeros(v.nombre, v.ancho, conValor));
        }
    }
}

} // namespace

void CeldasFilaHoja(std::string_view linea, size_t variables, std::vector<std::string_view>& fila) {
    constexpr auto npos = std::string_view::npos;
    fila.clear();
    size_t p = 0;  // where the next cell starts; npos past the last one
    while (p != npos && fila.size() < variables) {
        const size_t tab = linea.find('\t', p);
        fila.push_back(linea.substr(p, tab == npos ? npos : tab - p));
        p = tab == npos ? npos : tab + 1;
    }
    // A value far to the right costs that value, not a cell for every column in front of it.
    if (const size_t otra = p == npos ? npos : linea.find_first_not_of(kBlancosCelda, p); otra != npos) {
        const size_t desde = linea.rfind('\t', otra), hasta = linea.find('\t', otra);
        const size_t a = desde == npos || desde < p ? p : desde + 1;
        fila.push_back(linea.substr(a, hasta == npos ? npos : hasta - a));
    }
}

// Rows end at a CR (a LF right after it belongs to the end); cells at TAB.
std::vector<std::vector<std::string>> FilasHojaProyecto(const std::string& contenido) {
    std::vector<std::vector<std::string>> filas;
    std::vector<std::string_view> celdas;
    size_t variables = SIZE_MAX;
    size_t i = 0;
    while (i < contenido.size()) {
        size_t fin = contenido.find('\r', i);
        if (fin == std::string::npos) fin = contenido.size();
        CeldasFilaHoja(std::string_view(contenido).substr(i, fin - i), variables, celdas);
        if (filas.empty()) {
            variables = 0;
            while (variables < celdas.size() && !CeldaEnBlanco(celdas[variables])) ++variables;
        }
        filas.emplace_back(celdas.begin(), celdas.end());
        i = fin + 1;
        if (i < contenido.size() && contenido[i] == '\n') ++i;
    }
    return filas;
}

std::string AvisoLecturaHoja(const HojaProyecto& h, const std::string& combinadas, const std::string& formulas) {
    const bool columnas = h.nombresSinLeer > 0, filas = h.filasSinLeer > 0;
    if (!columnas && !filas && formulas.empty()) return "";
    auto cuenta = [](size_t n, const char* una, const char* varias) {
        return TextoEntero(static_cast<long long>(n)) + " " + (n == 1 ? una : varias);
    };
    std::string t = "Se leyeron " + cuenta(h.variables.size(), "variable", "variables") + " y " +
                    cuenta(static_cast<size_t>(h.casos), "caso", "casos") + " de la hoja.";
    if (columnas) {
        const int blanca = static_cast<int>(h.columnaEnBlanco);
        t += "\nLas variables terminan en la columna " + LetrasColumna(blanca - 1) + " porque la celda " +
             NombreCelda(1, blanca) + " no tiene nombre" +
             (combinadas.empty() ? "" : " (es parte de las celdas combinadas " + combinadas + ")") + ": " +
             (h.nombresSinLeer == 1 ? std::string("no se leyó la columna con nombre que sigue.")
                                    : "no se leyeron las " + TextoEntero(static_cast<long long>(h.nombresSinLeer)) +
                                          " columnas con nombre que siguen.");
    }
    if (filas)
        t += "\nLos casos terminan en la fila " + TextoEntero(static_cast<long long>(h.filaEnBlanco - 1)) +
             " porque la fila " + TextoEntero(static_cast<long long>(h.filaEnBlanco)) + " está en blanco: " +
             (h.filasSinLeer == 1 ? std::string("no se leyó la fila con datos que sigue.")
                                  : "no se leyeron las " + TextoEntero(static_cast<long long>(h.filasSinLeer)) +
                                        " filas con datos que siguen.");
    if (!formulas.empty()) t += "\n" + formulas;
    return t;
}

namespace {

// A case cell whose number the import takes instead of what the sheet shows.
struct NumeroCelda {
    int fila = 0, columna = 0;
    bool exacto = false;   // taken by any variable; else only by a numeric one
    std::string texto;
};

// The numbers of the case cells (HojaProyecto::numeros), read along with the rows.
class NumerosHoja {
public:
    bool Abre(const fs::path& ruta) {
        hay_ = !ruta.empty();
        return !hay_ || lector_.Abre(ruta);
    }
    // Those of row `fila`, by column (those of the rows before it are passed over).
    void DeFila(int fila, std::vector<NumeroCelda>& r) {
        r.clear();
        while (hay_) {
            if (!pendiente_ && !Siguiente()) return;
            if (siguiente_.fila > fila) return;
            if (siguiente_.fila == fila) r.push_back(siguiente_);
            pendiente_ = false;
        }
    }

private:
    bool Siguiente() {
        std::string linea;
        if (!lector_.Lee(linea)) return hay_ = false;
        const std::vector<std::string> c = Divide(linea, "\t");
        if (c.size() < 4) return hay_ = false;
        siguiente_ = {std::atoi(c[0].c_str()), std::atoi(c[1].c_str()), c[2] == "x", c[3]};
        return pendiente_ = true;
    }

    LectorLineas lector_;
    bool hay_ = false, pendiente_ = false;
    NumeroCelda siguiente_;
};

bool FilaEnBlanco(const std::vector<std::string_view>& celdas) {
    return std::all_of(celdas.begin(), celdas.end(), [](std::string_view c) { return CeldaEnBlanco(c); });
}

// What the reading of the cases learns: each variable measured, and the
// values of those with categories (for the codes of their labels).
struct MedidaCasos {
    std::vector<ValoresVariable> valores;
    std::vector<bool> conCategorias;
};

// The case rows from row 5 on, up to the first blank one: each cell cleaned,
// its variable measured, and the case written to `h.casos`. Then the rows
// after the blank one are counted (they are not read). "" or why not.
std::string LeeCasos(LectorLineas& lector, NumerosHoja& numeros, HojaProyecto& h, MedidaCasos& m, size_t& leidas) {
    const size_t nv = h.variables.size();
    LimpiezaCasos limpieza;
    if (!limpieza.Abre(h, m.conCategorias)) return "No se puede escribir el archivo " + TextoExactoDeRuta(h.archivoCasos);
    std::string_view linea;   // a view into the reader, until its next line
    std::vector<std::string_view> celdas;
    std::vector<NumeroCelda> deFila;
    while (lector.Lee(linea)) {
        const auto r = static_cast<int>(leidas + 1);
        CeldasFilaHoja(linea, nv, celdas);
        if (FilaEnBlanco(celdas)) {
            h.filaEnBlanco = leidas + 1;
            break;
        }
        ++leidas;
        numeros.DeFila(r, deFila);
        size_t otro = 0;
        for (size_t j = 0; j < nv; ++j) {
            std::string_view celda = j < celdas.size() ? celdas[j] : std::string_view();
            while (otro < deFila.size() && deFila[otro].columna < static_cast<int>(j + 1)) ++otro;
            if (otro < deFila.size() && deFila[otro].columna == static_cast<int>(j + 1) &&
                (deFila[otro].exacto || !h.variables[j].texto))
                celda = deFila[otro].texto;
            limpieza.Celda(celda);
        }
        limpieza.FinCaso();
    }
    const bool escrito = limpieza.Cierra();
    m.valores = std::move(limpieza.valores);
    if (!escrito) return "No se puede escribir el archivo " + TextoExactoDeRuta(h.archivoCasos);
    if (h.filaEnBlanco > 0)
        while (lector.Lee(linea)) {
            CeldasFilaHoja(linea, nv, celdas);
            h.filasSinLeer += !FilaEnBlanco(celdas);
        }
    return "";
}

} // namespace

bool PpdDeTexto(std::string_view celda) {
    std::string ppd = "," + Mayusculas(std::string(celda));
    while (ppd.find(", ") != std::string::npos) ppd = Reemplaza(ppd, ", ", ",");
    return ppd.find(",A") != std::string::npos;
}

bool LimpiezaCasos::Abre(HojaProyecto& h, const std::vector<bool>& conCategorias) {
    h_ = &h;
    conCategorias_ = conCategorias;
    valores.assign(h.variables.size(), ValoresVariable{});
    casos_.open(h.archivoCasos, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(casos_);
}

long LimpiezaCasos::Celda(std::string_view celda) {
    VariableHoja& v = h_->variables[j_];
    MedidaCelda medida;
    if (conCategorias_[j_]) medida.numeros = &valores[j_];
    const bool corrida = LimpiaCaso(celda, v.texto, bloque_, medida);
    v.ancho = std::max(v.ancho, medida.ancho);
    v.menciones = std::max(v.menciones, medida.valores);
    ++j_;
    bloque_ += j_ < h_->variables.size() ? '\t' : '\n';
    return corrida ? medida.ancho : -1;
}

void LimpiezaCasos::FinCaso() {
    if (h_->variables.empty()) bloque_ += '\n';
    j_ = 0;
    if (bloque_.size() >= (size_t{1} << 20)) {
        casos_.write(bloque_.data(), static_cast<std::streamsize>(bloque_.size()));
        bloque_.clear();
    }
    ++h_->casos;
}

bool LimpiezaCasos::Cierra() {
    casos_.write(bloque_.data(), static_cast<std::streamsize>(bloque_.size()));
    bloque_.clear();
    casos_.close();
    return static_cast<bool>(casos_);
}

std::string LeeHojaProyecto(Sesion& s, const fs::path& texto, HojaProyecto& h) {
    LectorLineas lector;
    lector.soloRetorno = true;
    NumerosHoja numeros;
    if (!lector.Abre(texto)) return "No se puede leer el archivo " + TextoExactoDeRuta(texto);
    if (!numeros.Abre(h.numeros)) return "No se puede leer el archivo " + TextoExactoDeRuta(h.numeros);
    // Rows 1 to 4, up to the variables: the only rows kept.
    std::vector<std::vector<std::string>> filas;
    std::string linea;
    std::vector<std::string_view> celdas;
    size_t nv = 0;
    while (filas.size() < 4 && lector.Lee(linea)) {
        CeldasFilaHoja(linea, filas.empty() ? SIZE_MAX : nv, celdas);
        if (filas.empty()) {
            while (nv < celdas.size() && !CeldaEnBlanco(celdas[nv])) ++nv;
            if (nv < celdas.size()) {
                h.columnaEnBlanco = nv + 1;
                h.nombresSinLeer = static_cast<size_t>(
                    std::count_if(celdas.begin() + static_cast<std::ptrdiff_t>(nv), celdas.end(),
                                  [](std::string_view c) { return !CeldaEnBlanco(c); }));
            }
        }
        filas.emplace_back(celdas.begin(), celdas.begin() + static_cast<std::ptrdiff_t>(std::min(nv, celdas.size())));
    }
    size_t leidas = filas.size();
    filas.resize(4);
    // The walk of a workbook has read the cases already, and measured them.
    const bool hechos = h.casosLeidos;
    if (!hechos) {
        h.variables.assign(nv, VariableHoja{});
        h.casos = 0;
    }
    std::vector<bool> ppdTexto(nv);
    for (size_t j = 0; j < nv; ++j) ppdTexto[j] = PpdDeTexto(Celda(filas[3], j));
    // A date or a time shown as no number would part at its separators: its
    // variable is read as text, the cells as the sheet shows them.
    std::vector<const CeldaFormateada*> formateada(nv, nullptr);
    for (const CeldaFormateada& f : h.formateadas) {
        const auto j = static_cast<size_t>(f.columna - 1);
        if (f.fila < 5 || j >= nv || ppdTexto[j]) continue;
        if (!formateada[j] || f.fila < formateada[j]->fila) formateada[j] = &f;
    }
    MedidaCasos medida;
    if (hechos) {
        medida.valores = std::move(h.valoresCasos);
        leidas += static_cast<size_t>(h.casos);
    } else {
        for (size_t j = 0; j < nv; ++j) h.variables[j].texto = ppdTexto[j] || formateada[j];
        for (size_t j = 0; j < nv; ++j) medida.conCategorias.push_back(!CeldaEnBlanco(Celda(filas[2], j)));
        // Case by case, each written once cleaned: none is held.
        h.archivoCasos = fs::path(texto.native() + ".casos");
        if (std::string e = LeeCasos(lector, numeros, h, medida, leidas); !e.empty()) return e;
    }
    if (leidas < 5) return " No hay casos grabados";
    for (size_t j = 0; j < nv; ++j) {
        VariableHoja& v = h.variables[j];
        v.nombre = Minusculas(Recorta(Celda(filas[0], j)));
        v.ppd = Limpia(Celda(filas[3], j), " ");
    }
    try {
        // Every name is taken: one the project cannot hold as written gets a free one, told.
        std::vector<std::string> hoja;
        for (const VariableHoja& v : h.variables) hoja.push_back(v.nombre);
        std::vector<std::string> nombres = hoja;
        NombresPropios(s.Ventana.DelimitadoresNombre, nombres, h.avisos);
        for (size_t j = 0; j < nv; ++j) h.variables[j].nombre = nombres[j];
        for (size_t j = 0; j < nv; ++j) {
            if (!formateada[j]) continue;
            VariableHoja& v = h.variables[j];
            const std::string ppd = Recorta(v.ppd);
            v.ppd = ppd.empty() ? "A" : ppd + ",A";
            h.avisos.push_back("Variable " + v.nombre + ": la celda " + NombreCelda(formateada[j]->fila, formateada[j]->columna) +
                               " tiene un número que la hoja muestra como " + formateada[j]->texto +
                               " (una fecha o una hora): la variable se leyó como texto, tal como se muestra");
        }
        for (size_t j = 0; j < nv; ++j) {
            VariableHoja& v = h.variables[j];
            v.titulo = Recorta(Limpia(Recorta(Celda(filas[1], j)), " "));
            VerificaTexto(j, v.titulo, "un título", "El carácter _ no está permitido en titulos");
        }
        for (size_t j = 0; j < nv; ++j) {
            VariableHoja& v = h.variables[j];
            v.categorias = Recorta(Limpia(Recorta(Celda(filas[2], j)), ";"));
            VerificaTexto(j, v.categorias, "una categoría", "El carácter _ no está permitido en categorías");
        }
        ResuelveReferenciasHoja(h, hoja);
        NormalizaCategorias(s, h, medida.valores);
    } catch (const Rechazo& r) {
        return r.mensaje;
    }
    return "";
}

} // namespace orva
