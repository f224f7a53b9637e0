// A number through a section of placeholders: fixed decimals, thousands,
// percents and thousands scaling, scientific and engineering exponents, and
// fractions. All of it works on the decimal digits the spreadsheet keeps of a
// number (15 significant), never by arithmetic on the double, which would pass
// the largest double (1e308 as a percent) or vanish below the smallest (5e-324
// divided by its power of ten).
#include "libro/libro_formato_interno.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orva::formato {

namespace {

// A magnitude as the spreadsheet holds it: its first 15 significant digits,
// without the zeros that end them, and the power of ten of the first (1234.5
// is "12345" and 3); 0 has no digits.
struct Cifras {
    std::string digitos;
    long exponente = 0;
};

Cifras CifrasDe(double magnitud) {
    Cifras c;
    if (!(magnitud > 0)) return c;
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, magnitud, std::chars_format::scientific, 14);
    const char* e = std::find(b, r.ptr, 'e');
    for (const char* p = b; p < e; ++p)
        if (*p != '.') c.digitos += *p;
    c.digitos.erase(c.digitos.find_last_not_of('0') + 1);
    int x = 0;
    std::from_chars(e + 1 + (e + 1 < r.ptr && e[1] == '+'), r.ptr, x);
    c.exponente = x;
    return c;
}

// Adds one to a run of digits ("" reads as 0).
void Incrementa(std::string& d) {
    size_t k = d.size();
    while (k > 0 && d[k - 1] == '9') d[--k] = '0';
    if (k == 0) d.insert(d.begin(), '1');
    else ++d[k - 1];
}

// The magnitude rounded half away from zero at `decimales` places: the digits
// before the point (none for 0) and the `decimales` digits after it.
void Redondea(const Cifras& c, long decimales, std::string& entero, std::string& fraccion) {
    const long enteras = std::max(c.exponente + 1, 0L);
    std::string d;
    // Below half of the last place shown it is 0.
    if (!c.digitos.empty() && c.exponente + 1 + decimales >= 0) {
        if (c.exponente < -1) d.assign(static_cast<size_t>(-1 - c.exponente), '0');
        d += c.digitos;
        const auto largo = static_cast<size_t>(enteras + decimales);
        if (d.size() < largo + 1) d.resize(largo + 1, '0');
        const bool sube = d[largo] >= '5';
        d.resize(largo);
        if (sube) Incrementa(d);
    } else {
        d.assign(static_cast<size_t>(enteras + decimales), '0');
    }
    const size_t n = d.size() - static_cast<size_t>(decimales);
    entero = d.substr(0, n);
    fraccion = d.substr(n);
    entero.erase(0, std::min(entero.find_first_not_of('0'), entero.size()));
}

std::string ConMiles(const std::string& digitos) {
    std::string r;
    const size_t n = digitos.size();
    for (size_t i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0) r += ',';
        r += digitos[i];
    }
    return r;
}

// What the pieces of a section ask of a number.
struct Disposicion {
    size_t punto = 0, expo = 0, barra = 0;   // where they are (the size of the pieces: none)
    size_t finMantisa = 0;                   // where the integer and decimal digits end
    std::vector<size_t> enteras, decimales, numerador;
    long porcentajes = 0, escala = 0;
    bool miles = false;
};

Disposicion Dispone(const std::vector<Pieza>& piezas) {
    const size_t n = piezas.size();
    Disposicion d;
    d.punto = d.expo = d.barra = n;
    for (size_t i = 0; i < n; ++i) {
        if (piezas[i].tipo == 'E' && d.expo == n && d.barra == n) d.expo = i;
        if (piezas[i].tipo == '/' && d.barra == n && d.expo == n) d.barra = i;
    }
    d.finMantisa = std::min(d.expo, d.barra);
    // A fraction's numerator: the placeholders right before its bar.
    if (d.barra < n) {
        d.finMantisa = d.barra;
        while (d.finMantisa > 0 && EsMarcaDigito(piezas[d.finMantisa - 1].tipo)) --d.finMantisa;
        for (size_t i = d.finMantisa; i < d.barra; ++i) d.numerador.push_back(i);
    } else {
        for (size_t i = 0; i < d.finMantisa && d.punto == n; ++i)
            if (piezas[i].tipo == '.') d.punto = i;
    }
    size_t ultimaMarca = n;
    for (size_t i = 0; i < d.finMantisa; ++i) {
        if (!EsMarcaDigito(piezas[i].tipo)) continue;
        ultimaMarca = i;
        (i < d.punto ? d.enteras : d.decimales).push_back(i);
    }
    for (size_t i = 0; i < n; ++i) {
        if (piezas[i].tipo == '%') ++d.porcentajes;
        if (piezas[i].tipo != ',' || i >= d.finMantisa) continue;
        // After the last digit a comma divides by a thousand; among them it groups thousands.
        if (ultimaMarca < n && i > ultimaMarca) ++d.escala;
        else if (i < d.punto) d.miles = true;
    }
    return d;
}

// Integer digits into placeholders `marcas`: each takes one from the right, the
// first the rest; where none is left "0" shows a zero, "?" a blank, "#" nothing
// (with thousands, the separators come before, and no placeholder is filled).
void ColocaEnteros(std::string entero, const std::vector<Pieza>& piezas, const std::vector<size_t>& marcas,
                   bool miles, std::vector<std::string>& enPosicion) {
    if (marcas.empty()) return;
    if (miles) {
        size_t ceros = 0;
        for (size_t i : marcas) ceros += piezas[i].tipo == '0';
        if (entero.size() < ceros) entero.insert(0, ceros - entero.size(), '0');
        entero = ConMiles(entero);
    }
    size_t resto = entero.size();
    for (size_t k = marcas.size(); k-- > 0;) {
        const size_t i = marcas[k];
        const char t = piezas[i].tipo;
        if (k == 0 && resto > 0) enPosicion[i] = entero.substr(0, resto);
        else if (resto > 0) enPosicion[i] = entero.substr(--resto, 1);
        else if (k == 0 || !miles) enPosicion[i] = t == '0' ? "0" : t == '?' ? " " : "";
    }
}

// Decimal digits into their placeholders: trailing zeros that fall on "#" are
// dropped, on "?" shown as blanks.
void ColocaDecimales(const std::string& fraccion, const std::vector<Pieza>& piezas, const std::vector<size_t>& marcas,
                     std::vector<std::string>& enPosicion) {
    size_t util = fraccion.size();
    while (util > 0 && fraccion[util - 1] == '0' && piezas[marcas[util - 1]].tipo != '0') --util;
    for (size_t k = 0; k < marcas.size(); ++k) {
        if (k < util) enPosicion[marcas[k]] = fraccion.substr(k, 1);
        else if (piezas[marcas[k]].tipo == '?') enPosicion[marcas[k]] = " ";
    }
}

// The mantissa and exponent of a scientific section. With several integer
// placeholders the exponent is a multiple of their count (three: engineering,
// 12345 as 12.3E+3); with none the digits all stand after the point.
long Cientifico(Cifras c, const Disposicion& d, std::string& entero, std::string& fraccion) {
    const auto n = static_cast<long>(d.enteras.size());
    const auto decimales = static_cast<long>(d.decimales.size());
    for (;;) {
        long e = 0;
        if (!c.digitos.empty()) {
            const long x = c.exponente;
            e = n == 0 ? x + 1 : (x >= 0 ? x / n : -((-x + n - 1) / n)) * n;
        }
        Redondea({c.digitos, c.exponente - e}, decimales, entero, fraccion);
        // Rounding up to a power of ten that leaves no room: it is that power.
        if (static_cast<long>(entero.size()) <= n) return e;
        c = {"1", c.exponente + 1};
    }
}

// A fixed denominator as written (more digits than a number holds: the most it can).
long long DenominadorFijo(const std::string& t) {
    long long q = 0;
    for (char c : t) q = q >= 99999999999999 ? 999999999999999 : q * 10 + (c - '0');
    return q;
}

// The fraction nearest to f (0 <= f < 1) whose denominator is at most `tope`:
// the last convergent of its continued fraction within it, or the intermediate
// one past that when nearer.
void Aproxima(double f, long long tope, long long& p, long long& q) {
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    long double x = f;
    for (int paso = 0; paso < 80; ++paso) {
        const long double a = std::floor(x);
        const long long cota = q1 ? (tope - q0) / q1 : tope;
        if (a > static_cast<long double>(cota)) {
            const long long ps = cota * p1 + p0, qs = cota * q1 + q0;
            const long double lejos = std::fabs(f - static_cast<long double>(p1) / q1);
            if (std::fabs(f - static_cast<long double>(ps) / qs) < lejos) p1 = ps, q1 = qs;
            break;
        }
        const auto ai = static_cast<long long>(a);
        const long long p2 = ai * p1 + p0, q2 = ai * q1 + q0;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        if (x == a) break;
        x = 1 / (x - a);
    }
    p = p1;
    q = q1;
}

// The digits of entero * q + p ("0" for none).
std::string Numerador(const std::string& entero, unsigned long long q, unsigned long long p) {
    std::string r;
    unsigned long long acarreo = p;
    for (size_t i = entero.size(); i-- > 0;) {
        const unsigned long long v = static_cast<unsigned long long>(entero[i] - '0') * q + acarreo;
        r += static_cast<char>('0' + v % 10);
        acarreo = v / 10;
    }
    for (; acarreo; acarreo /= 10) r += static_cast<char>('0' + acarreo % 10);
    while (r.size() > 1 && r.back() == '0') r.pop_back();
    std::reverse(r.begin(), r.end());
    return r.empty() ? "0" : r;
}

// A fraction: a whole part when the section has integer placeholders (a
// fraction that comes to nothing then shows blanks in its place), else all of
// it over the denominator ("11/4"). The denominator is the one written, or the
// nearest with as many digits as its placeholders. True when it shows 0.
bool Fraccion(const Cifras& c, const std::vector<Pieza>& piezas, const Disposicion& d,
              std::vector<std::string>& enPosicion) {
    std::string entero;
    double f = 0;
    const long enteras = c.exponente + 1;
    if (enteras > 0) {
        entero = c.digitos.substr(0, std::min(c.digitos.size(), static_cast<size_t>(enteras)));
        entero.resize(static_cast<size_t>(enteras), '0');
    }
    // Beyond 30 places no denominator of 15 digits tells it from 0.
    if (!c.digitos.empty() && enteras > -30 && static_cast<size_t>(std::max(enteras, 0L)) < c.digitos.size()) {
        const std::string resto = "0." + std::string(static_cast<size_t>(std::max(-enteras, 0L)), '0') +
                                  c.digitos.substr(static_cast<size_t>(std::max(enteras, 0L)));
        std::from_chars(resto.data(), resto.data() + resto.size(), f);
    }
    const std::string& den = piezas[d.barra].texto;
    long long p = 0, q = 1;
    if (EsMarcaDigito(den[0])) {
        long long tope = 1;
        for (size_t k = 0; k < std::min<size_t>(den.size(), 15); ++k) tope *= 10;
        Aproxima(f, tope - 1, p, q);
    } else {
        q = DenominadorFijo(den);
        p = std::llround(f * static_cast<double>(q));
    }
    std::string numerador, denominador = std::to_string(q);
    if (d.enteras.empty()) {
        numerador = Numerador(entero, static_cast<unsigned long long>(q), static_cast<unsigned long long>(p));
    } else {
        if (p == q && q > 0) Incrementa(entero), p = 0;
        // A numerator of "0" placeholders shows a fraction that comes to nothing as 0/1.
        const bool ceros = std::any_of(d.numerador.begin(), d.numerador.end(),
                                       [&](size_t i) { return piezas[i].tipo == '0'; });
        if (p == 0 && ceros) q = 1;
        if (p == 0 && !ceros) {
            ColocaEnteros(entero.empty() ? "0" : entero, piezas, d.enteras, d.miles, enPosicion);
            // Each "?" of the fraction and its bar a blank; without "?" in the
            // numerator, nothing, nor the text that parts it from the whole.
            size_t blancos = 0;
            for (size_t i : d.numerador) blancos += piezas[i].tipo == '?';
            if (blancos == 0) {
                for (size_t i = d.enteras.back() + 1; i < d.finMantisa; ++i)
                    if (piezas[i].tipo == 'L') enPosicion[i].clear();
            } else {
                blancos += 1 + static_cast<size_t>(std::count(den.begin(), den.end(), '?'));
            }
            enPosicion[d.numerador.front()] = std::string(blancos, ' ');
            return entero.empty();
        }
        ColocaEnteros(p == 0 && entero.empty() ? "0" : entero, piezas, d.enteras, d.miles, enPosicion);
        numerador = std::to_string(p);
        denominador = std::to_string(q);
    }
    ColocaEnteros(numerador, piezas, d.numerador, false, enPosicion);
    // The denominator stands to the left of its placeholders.
    for (size_t k = denominador.size(); k < den.size(); ++k)
        if (den[k] == '?') denominador += ' ';
        else if (den[k] == '0') denominador.insert(0, 1, '0');
    enPosicion[d.barra] = "/" + denominador;
    return entero.empty() && p == 0;
}

} // namespace

std::string MagnitudConPiezas(double magnitud, const std::vector<Pieza>& piezas, bool& nulo) {
    const Disposicion d = Dispone(piezas);
    Cifras c = CifrasDe(magnitud);
    if (!c.digitos.empty()) c.exponente += 2 * d.porcentajes - 3 * d.escala;
    // What each piece shows: literal text as written, the rest from the number.
    std::vector<std::string> enPosicion(piezas.size());
    for (size_t i = 0; i < piezas.size(); ++i)
        if (piezas[i].tipo == 'L') enPosicion[i] = piezas[i].texto;
    if (d.punto < piezas.size()) enPosicion[d.punto] = ".";
    std::string expTexto;
    if (d.barra < piezas.size()) {
        nulo = Fraccion(c, piezas, d, enPosicion);
    } else {
        std::string entero, fraccion;
        if (d.expo < piezas.size()) {
            const long e = Cientifico(c, d, entero, fraccion);
            size_t minimo = 0;
            for (size_t i = d.expo + 1; i < piezas.size(); ++i) minimo += piezas[i].tipo == '0';
            std::string digitos = std::to_string(e < 0 ? -e : e);
            if (digitos.size() < minimo) digitos.insert(0, minimo - digitos.size(), '0');
            expTexto = (e < 0 ? "-" : piezas[d.expo].texto[1] == '+' ? "+" : "") + digitos;
        } else {
            Redondea(c, static_cast<long>(d.decimales.size()), entero, fraccion);
        }
        // A section without digits shows nothing of the number, and no sign either.
        nulo = (entero.empty() && fraccion.find_first_not_of('0') == std::string::npos) ||
               (d.enteras.empty() && d.decimales.empty());
        ColocaEnteros(entero, piezas, d.enteras, d.miles, enPosicion);
        // Without integer placeholders the whole digits still show, before the point (".00" shows 12.5 as 12.50).
        if (d.enteras.empty() && !d.decimales.empty()) enPosicion[d.punto] = entero + ".";
        ColocaDecimales(fraccion, piezas, d.decimales, enPosicion);
    }
    std::string salida;
    bool exponente = false;
    for (size_t i = 0; i < piezas.size(); ++i) {
        const Pieza& p = piezas[i];
        switch (p.tipo) {
        case 'L': salida += enPosicion[i]; break;
        case '%': salida += '%'; break;
        case '.': salida += enPosicion[i]; break;
        case ',': break;
        case 'E':
            if (i != d.expo) break;
            salida += p.texto[0];
            exponente = true;
            break;
        default:
            // The exponent's digits stand where its first placeholder is.
            if (i > d.expo && d.expo < piezas.size()) {
                if (exponente) salida += expTexto;
                exponente = false;
            } else {
                salida += enPosicion[i];
            }
        }
    }
    if (exponente) salida += expTexto;
    return salida;
}

} // namespace orva::formato
