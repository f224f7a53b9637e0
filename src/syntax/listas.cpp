#include "syntax/listas.h"

#include <algorithm>
#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/estructura.h"
#include "records/registros.h"
#include "records/valores.h"

namespace orva {

void ReemplazaNombre(std::string& texto, std::string_view nombre, std::string_view reemplazo,
                     std::string_view delimitadores) {
    if (nombre.empty()) return;
    size_t desde = 0;
    for (;;) {
        size_t p = texto.find(nombre, desde);
        if (p == std::string::npos) return;
        size_t fin = p + nombre.size();
        bool antes = p == 0 || delimitadores.find(texto[p - 1]) != std::string_view::npos;
        bool despues = fin >= texto.size() || delimitadores.find(texto[fin]) != std::string_view::npos;
        if (antes && despues) texto.replace(p, nombre.size(), reemplazo);
        // The next search starts one past this hit, so a replacement never loops.
        desde = p + 1;
    }
}

std::string MensajeLongitudInvalida(const Sesion& s, int columna, std::string_view serie) {
    return "La columna " + TextoEntero(columna) + " tiene longitud " +
           TextoEntero(LongitudCampo(s, columna)) + ": la serie " + std::string(serie) +
           " no puede recorrerse";
}

namespace {

// The next word of `texto` from `i` on (the words part at blanks), and `i` past it; false when none is left.
bool SiguienteFicha(std::string_view texto, size_t& i, std::string_view& ficha) {
    while (i < texto.size() && texto[i] == ' ') ++i;
    if (i >= texto.size()) return false;
    const size_t fin = std::min(texto.find(' ', i), texto.size());
    ficha = texto.substr(i, fin - i);
    i = fin;
    return true;
}

size_t CuentaFichas(std::string_view texto) {
    // Each character that is no blank after one that is (or at the start) begins a word.
    size_t n = 0;
    bool blanco = true;
    for (const char c : texto) {
        const bool es = c == ' ';
        n += !es & blanco;
        blanco = es;
    }
    return n;
}

} // namespace

std::vector<std::string> Fichas(std::string_view texto) {
    std::vector<std::string> fichas;
    std::string_view ficha;
    for (size_t i = 0; SiguienteFicha(texto, i, ficha);) fichas.emplace_back(ficha);
    return fichas;
}

namespace {

// A value as the list keeps it: a 4-byte real.
double Real4(double v) { return static_cast<double>(static_cast<float>(v)); }

// Gathers the values of one call, and the text each number was written as when
// asked for; reports the list errors.
class Lector {
public:
    Lector(Sesion& s, std::string_view texto, std::vector<double>& r, std::vector<std::string>* escritos)
        : s_(s), texto_(texto), r_(r), escritos_(escritos) {
        // Room for a few values at once: most lists are a column or two.
        r_.reserve(8);
        r_.assign(1, 0.0);
        if (escritos_) escritos_->assign(1, "");
    }

    // Stores one value; false (with the error shown) when the list is full.
    bool Agrega(double v, const std::string& escrito = {}) {
        if (static_cast<int>(r_.size()) > MaximoValoresLista)
            return Falla("La lista " + CitaDeInstruccion(texto_) + " tiene mas de " + TextoEntero(MaximoValoresLista) +
                         " valores");
        r_.push_back(Real4(v));
        if (escritos_) escritos_->push_back(escrito);
        return true;
    }

    bool Falla(std::string mensaje) {
        s_.MensajeError = std::move(mensaje);
        s_.UI->Mensaje(s_.MensajeError, Botones::Aceptar);
        fallo_ = true;
        return false;
    }

    void Cierra() {
        if (!fallo_) r_[0] = static_cast<double>(r_.size() - 1);
    }

    Sesion& s_;
    std::string_view texto_;
    std::vector<double>& r_;
    std::vector<std::string>* escritos_;
    bool fallo_ = false;
};

// a/b/c: a, a + c, a + 2c ... while not past b; each value told as `escrita`.
bool SeriePaso(Lector& l, double a, double b, double c, const std::string& escrita) {
    if ((b - a) * c < 0) return l.Falla("Error en paso de lista " + CitaDeInstruccion(l.texto_));
    float tope = static_cast<float>(b);
    for (long i = 0;; ++i) {
        // The first value is a itself: 0 times a step that a 4-byte real holds
        // only as an infinity ("1/10/1e300") would be no number at all; so is an
        // infinity plus a step of the other sign ("1e300/0/-1e300"), which ends it.
        float v = static_cast<float>(i == 0 ? a : a + static_cast<double>(i) * c);
        bool pasa = std::isnan(v) || (c > 0 ? v > tope : c < 0 ? v < tope : a > b);
        if (pasa) return true;
        if (!l.Agrega(v, escrita)) return false;
    }
}

// a/b in modes 1 and 3: one by one; ascending column ranges step over fields.
bool SerieRango(Lector& l, int modo, double a, double b, const std::string& escrita) {
    if (a > b) {
        // Descending ranges step one column at a time, whatever the fields.
        for (double i = a; i >= b; i -= 1)
            if (!l.Agrega(i, escrita)) return false;
        return true;
    }
    const double columnas = NumColumnasEntero(l.s_);
    for (double i = a; i <= b;) {
        if (!l.Agrega(i, escrita)) return false;
        double paso = 1;
        if (modo == 1 && i >= 1 && i <= columnas) {
            int c = static_cast<int>(RedondeaPar(i));
            paso = LongitudCampo(l.s_, c);
            // A width below 1 would never advance.
            if (paso < 1) return l.Falla(MensajeLongitudInvalida(l.s_, c, CitaDeInstruccion(l.texto_)));
        }
        i += paso;
    }
    return true;
}

// One word of the list as the reader has it (names resolved, code letters
// read), and as it was written (`escrita`, "" when unknown), which tells every
// value the word gives.
bool LeeFicha(Lector& l, int modo, const std::string& ficha, const std::string& escrita) {
    if (ficha == "-") return l.Agrega(ValorVacio, escrita);
    if (ficha == "*") return l.Agrega(ValorCualquiera, escrita);
    if (ficha == "?") return l.Agrega(ValorNoNumerico, escrita);
    if (ficha == ".") return l.Agrega(ValorPuntos, escrita);
    if (ficha == "|") return l.Agrega(0, escrita);
    if (auto n = LeeNumero(ficha)) return l.Agrega(*n, escrita);
    size_t barra = ficha.find('/');
    // A word that is no number (a name the structure does not know, a number
    // beyond a double, "1,2") reads as 0.
    if (barra == std::string::npos) return l.Agrega(0, escrita);
    auto partes = Divide(ficha, "/");
    double a = Real4(Val(partes[0]));
    double b = Real4(Val(partes[1]));
    if (partes.size() > 2) return SeriePaso(l, a, b, Real4(Val(partes[2])), escrita);
    if (modo == 2) return l.Agrega(MarcaRango, escrita) && l.Agrega(a, escrita) && l.Agrega(b, escrita);
    return SerieRango(l, modo, a, b, escrita);
}

// The special variables, and names of variables and temporaries, become numbers.
// The special variables first: "@" delimits a name, so a variable named N, W, R,
// ROT or RND would otherwise take the letters of @N, @W ... for itself.
void ResuelveNombresLista(const Sesion& s, std::string& w) {
    static const char* const especiales[][2] = {
        {"@RND", "-9996"}, {"@ROT", "-9999"}, {"@R", "-9999"}, {"@N", "-9998"}, {"@W", "-9997"}};
    for (const auto& par : especiales)
        if (w.find(par[0]) != std::string::npos) w = Reemplaza(w, par[0], par[1]);
    const auto& e = s.Proyecto.Estructura;
    const std::string& delim = s.Ventana.DelimitadoresNombre;
    for (size_t i = 1; i < e.ColumnasConNombre.size(); ++i) {
        int c = e.ColumnasConNombre[i];
        if (c < 0 || static_cast<size_t>(c) >= e.NombreColumna.size()) continue;
        const std::string nombre = Mayusculas(e.NombreColumna[static_cast<size_t>(c)]);
        // The number is written only for a name the list holds.
        if (!nombre.empty() && w.find(nombre) != std::string::npos) ReemplazaNombre(w, nombre, TextoEntero(c), delim);
    }
    const Temporarias& t = s.Sintaxis.Temp;
    if (t.NumTemporarias > 0) {
        const long columnas = NumColumnasEntero(s);
        for (size_t k = 1; k + 1 < t.NombresTemporarias.size() && k + 1 < t.InicioTemporaria.size(); ++k) {
            long primera = columnas + t.InicioTemporaria[k];
            long ultima = columnas + t.InicioTemporaria[k + 1] - 1;
            std::string numero = TextoEntero(primera);
            if (ultima > primera) numero.append("/").append(TextoEntero(ultima));
            ReemplazaNombre(w, Mayusculas(t.NombresTemporarias[k]), numero, delim);
        }
    }
}


} // namespace

namespace {

void LeeConEscritos(Sesion& s, int modo, std::string_view texto, std::vector<double>& resultado,
                    std::vector<std::string>* escritos) {
    Lector l(s, texto, resultado, escritos);

    // Each copy made only where it changes the list, in its exact size: a list may be megabytes long.
    std::string w(texto.size() + 1, ' ');
    {
        const char* const origen = texto.data();
        char* const destino = w.data();
        for (size_t i = 0, n = texto.size(); i < n; ++i) destino[i] = MayusculaCp1252(origen[i]);
    }
    if (w.find('|') != std::string::npos) w = Reemplaza(w, "|", " | ");
    if (w.find('*') != std::string::npos) w = Reemplaza(w, "*", " * ");

    if (modo == 2 || modo == 3) {
        // Code letters become their numbers: X 11, Y 12, A 13 ... Z 36, then 137.. as 37..
        std::string codigos;
        codigos.reserve(w.size() * 2);
        for (char ch : w) {
            int p = s.PosicionAlfabeto[static_cast<unsigned char>(ch)];
            if (p >= 11) codigos += TextoEntero(p);
            else codigos += ch;
        }
        w = std::move(codigos);
    }
    if (modo == 1) ResuelveNombresLista(s, w);

    for (size_t p = w.find('='); p != std::string::npos; p = w.find('=', p + 1)) w[p] = ' ';

    // The words as written, split as the reader splits them: names and code
    // letters change a word, never where it ends, unless a name holds a blank
    // (then the words do not pair and none is told as written). Both are read a
    // word at a time: a list of millions stops at the value past the limit.
    // The text itself where no mark or "=" changes its words.
    std::string propio;
    std::string_view o;
    // One search for each character: a search for any of them reads a list of
    // megabytes a character at a time.
    auto tiene = [](std::string_view t, char c) { return t.find(c) != std::string_view::npos; };
    if (escritos && !tiene(texto, '|') && !tiene(texto, '*') && !tiene(texto, '=')) {
        o = texto;
    } else if (escritos) {
        propio.reserve(texto.size() + 1);
        (propio = texto) += ' ';
        if (tiene(propio, '|') || tiene(propio, '*')) propio = Reemplaza(Reemplaza(propio, "|", " | "), "*", " * ");
        for (char& ch : propio)
            if (ch == '=') ch = ' ';
        o = propio;
    }
    if (!o.empty() && CuentaFichas(o) != CuentaFichas(w)) o = {};
    // A blank mark between two words ("11 - 29") is told with them, as it
    // stands for the range the user wrote with blanks.
    std::string_view ficha, escrita, anterior;
    for (size_t i = 0, j = 0; SiguienteFicha(w, i, ficha); anterior = escrita) {
        if (o.empty() || !SiguienteFicha(o, j, escrita)) escrita = {};
        std::string dicha(escrita);
        std::string_view siguiente;
        size_t k = j;
        if (escrita == "-" && !anterior.empty() && SiguienteFicha(o, k, siguiente))
            dicha = std::string(anterior).append(" - ").append(siguiente);
        if (!LeeFicha(l, modo, std::string(ficha), dicha)) return;
    }
    l.Cierra();
}

} // namespace

void LeeLista(Sesion& s, int modo, std::string_view texto, std::vector<double>& resultado) {
    LeeConEscritos(s, modo, texto, resultado, nullptr);
}

void LeeLista(Sesion& s, int modo, std::string_view texto, std::vector<double>& resultado,
              std::vector<std::string>& escritos) {
    LeeConEscritos(s, modo, texto, resultado, &escritos);
}

std::vector<double> ValoresLista(Sesion& s, int modo, const std::string& texto) {
    std::vector<double> r;
    LeeLista(s, modo, texto, r);
    r.resize(static_cast<size_t>(r[0]) + 1);
    r.erase(r.begin());
    return r;
}

std::optional<int16_t> ColumnaDeLista(const Sesion& s, double valor, VariablesLista cuales) {
    const std::optional<int16_t> c = EnteroSiCabe<int16_t>(RedondeaPar(valor));
    if (!c) return std::nullopt;
    const int datos = NumColumnasEntero(s);
    if (*c >= 1 && *c <= datos) return c;
    if (cuales == VariablesLista::Datos) return std::nullopt;
    if (*c > datos && *c <= datos + s.Sintaxis.Temp.NumTemporarias) return c;
    if (cuales == VariablesLista::ConEspeciales && *c >= VariableRotacion && *c <= VariableAleatoria) return c;
    return std::nullopt;
}

std::string ValorNombradoConSigno(const std::string& escrito, double valor) {
    if (escrito.empty()) return TextoConSigno(valor);
    return (escrito[0] == '-' ? "" : " ") + escrito;
}

std::vector<double> ValoresLista(Sesion& s, int modo, const std::string& texto, std::vector<std::string>& escritos) {
    std::vector<double> r;
    LeeLista(s, modo, texto, r, escritos);
    r.resize(static_cast<size_t>(r[0]) + 1);
    r.erase(r.begin());
    escritos.resize(r.size() + 1);
    escritos.erase(escritos.begin());
    return r;
}

} // namespace orva
