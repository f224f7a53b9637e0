#include "platform/numeros.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace orva {

std::string TextoReal(float valor) {
    if (std::isnan(valor)) return "NaN";
    if (std::isinf(valor)) return valor < 0 ? "-Inf" : "Inf";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

std::string TextoConSigno(double valor) {
    const std::string t = TextoReal(static_cast<float>(valor));
    return valor < 0 ? t : " " + t;
}

std::string TextoGeneral(float valor) {
    if (!std::isfinite(valor)) return TextoReal(valor);
    if (valor == 0) return "0";
    // %G with seven digits chooses the exponent form exactly where the general form does.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(valor));
    std::string t(buf);
    if (t.rfind("0.", 0) == 0) t.erase(0, 1);
    else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
    return t;
}

std::string TextoDoble(double valor) {
    if (std::isnan(valor)) return "NaN";
    if (std::isinf(valor)) return valor < 0 ? "-Inf" : "Inf";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

namespace {

// Length of the longest prefix of t that reads as a number (sign, digits, point, exponent).
size_t LargoNumero(std::string_view t) {
    size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digitos = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digitos;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digitos;
    }
    if (digitos == 0) return 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (t[j] == '+' || t[j] == '-')) ++j;
        size_t k = j;
        while (k < n && t[k] >= '0' && t[k] <= '9') ++k;
        if (k > j) i = k;
    }
    return i;
}

double Convierte(std::string_view t) {
    // from_chars rejects a leading '+'.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc()) return 0;
    return v;
}

// Whether a number text (as LargoNumero reads it) is beyond the largest double,
// by the place of its first significant digit and its exponent.
bool Desborda(std::string_view t) {
    size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
    long long lugar = 0;   // the power of ten of the first significant digit
    bool hallado = false, punto = false;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        if (t[i] == '.') {
            punto = true;
        } else if (!hallado && t[i] != '0') {
            hallado = true;
            if (punto) --lugar;
        } else if (hallado ? !punto : punto) {
            lugar += hallado ? 1 : -1;
        }
    }
    if (!hallado) return false;
    long long exponente = 0;
    if (i < t.size()) {
        bool negativo = false;
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) negativo = t[j++] == '-';
        for (; j < t.size(); ++j) exponente = std::min(exponente * 10 + (t[j] - '0'), 100000LL);
        if (negativo) exponente = -exponente;
    }
    return lugar + exponente > 300;
}

// A number of at most 15 digits with no exponent ("12", "-3.25", ".5"), read
// with no conversion call: its digits and the power of ten of its decimals are
// exact doubles, so their quotient is the correctly rounded value, the one any
// reading gives. nullopt for any other text.
std::optional<double> NumeroCorto(std::string_view t) {
    size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    uint64_t digitos = 0;
    int cifras = 0, decimales = 0;
    bool punto = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            if (++cifras > 15) return std::nullopt;
            digitos = digitos * 10 + static_cast<uint64_t>(c - '0');
            decimales += punto;
        } else if (c == '.' && !punto) {
            punto = true;
        } else {
            return std::nullopt;
        }
    }
    if (cifras == 0) return std::nullopt;
    constexpr double kPotencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(digitos) / kPotencias[decimales];
    return t[0] == '-' ? -v : v;
}

} // namespace

double Val(std::string_view texto) {
    size_t i = 0;
    while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t')) ++i;
    std::string_view t = texto.substr(i);
    size_t n = LargoNumero(t);
    return n ? Convierte(t.substr(0, n)) : 0.0;
}

std::optional<double> LeeNumero(std::string_view texto) {
    size_t a = 0, b = texto.size();
    while (a < b && texto[a] == ' ') ++a;
    while (b > a && texto[b - 1] == ' ') --b;
    std::string_view t = texto.substr(a, b - a);
    if (t.empty()) return std::nullopt;
    // A word cannot be a number: it is not looked into.
    if (!(t[0] >= '0' && t[0] <= '9') && t[0] != '.' && t[0] != '-' && t[0] != '+') return std::nullopt;
    if (const auto corto = NumeroCorto(t)) return corto;
    size_t n = LargoNumero(t);
    if (n != t.size()) return std::nullopt;
    const double v = Convierte(t);
    if (v == 0 && Desborda(t)) return std::nullopt;
    return v;
}

bool EsNumerico(std::string_view texto) { return LeeNumero(texto).has_value(); }

std::optional<double> LeeNumeroSinTope(std::string_view texto) {
    if (const auto v = LeeNumero(texto)) return v;
    size_t a = 0, b = texto.size();
    while (a < b && texto[a] == ' ') ++a;
    while (b > a && texto[b - 1] == ' ') --b;
    const std::string_view t = texto.substr(a, b - a);
    if (t.empty() || LargoNumero(t) != t.size()) return std::nullopt;
    return t[0] == '-' ? -HUGE_VAL : HUGE_VAL;
}

bool MasAllaDeUnDoble(std::string_view texto) { return !LeeNumero(texto) && LeeNumeroSinTope(texto); }

double RedondeaLejos(double valor) { return std::round(valor); }

std::string FormatoNumero(double valor, std::string_view patron) {
    bool porcentaje = !patron.empty() && patron.back() == '%';
    if (porcentaje) {
        patron.remove_suffix(1);
        valor *= 100;
    }
    size_t punto = patron.find('.');
    std::string_view entera = patron.substr(0, punto);
    std::string_view decimal = punto == std::string_view::npos ? std::string_view() : patron.substr(punto + 1);
    int ceros = 0;
    for (char c : entera) ceros += c == '0';
    int dec = static_cast<int>(decimal.size());
    int decFijos = 0;
    for (char c : decimal) {
        if (c == '0') ++decFijos;
        else break;
    }
    if (!std::isfinite(valor)) return TextoReal(static_cast<float>(valor));
    // Round half away from zero at `dec` places, once, on the exact decimal
    // expansion of the magnitude: a double has at most 53 - e binary places below
    // the point (value < 2^e), and each gives one decimal place, so with that many
    // places the fixed form rounds nothing (to_chars reads no locale). A text
    // rounded first at a few extra places would round again (24.64996 to "24.7").
    // 0.125 gives "0.13"; no number of places or magnitude overflows a buffer or a double.
    const double magnitud = std::fabs(valor);
    int exponente = 0;
    std::frexp(magnitud, &exponente);
    const int lugares = std::max(dec + 1, 53 - exponente);
    // The same digits as "%.*f", without printf's own arithmetic on them (a
    // table of thousands of cells spent a tenth of its time there).
    std::string mag(static_cast<size_t>(std::max(exponente, 1)) + 2 + static_cast<size_t>(lugares), '\0');
    const auto escrito = std::to_chars(mag.data(), mag.data() + mag.size(), magnitud, std::chars_format::fixed, lugares);
    if (escrito.ec != std::errc()) throw std::length_error("FormatoNumero");
    mag.resize(static_cast<size_t>(escrito.ptr - mag.data()));
    const size_t p = mag.find('.');
    std::string d = mag.substr(0, p) + mag.substr(p + 1, static_cast<size_t>(dec));
    if (mag[p + 1 + static_cast<size_t>(dec)] >= '5') {
        size_t k = d.size();
        while (k > 0 && d[k - 1] == '9') d[--k] = '0';
        if (k == 0) d.insert(0, 1, '1');
        else ++d[k - 1];
    }
    const size_t significativo = d.find_first_not_of('0');
    d.erase(0, significativo == std::string::npos ? d.size() - 1 : significativo);
    const bool cero = d == "0";
    if (static_cast<int>(d.size()) <= dec) d.insert(0, dec + 1 - d.size(), '0');
    std::string ent = d.substr(0, d.size() - dec);
    std::string fra = d.substr(d.size() - dec);
    // Trailing "#" decimals drop their zeros.
    while (static_cast<int>(fra.size()) > decFijos && fra.back() == '0') fra.pop_back();
    if (ent == "0" && ceros == 0) ent.clear();
    if (static_cast<int>(ent.size()) < ceros) ent.insert(0, ceros - ent.size(), '0');
    std::string s = ent;
    if (punto != std::string_view::npos) s += "." + fra; // the point is always written
    if (valor < 0 && !cero) s.insert(0, "-");
    if (porcentaje) s += "%";
    return s;
}

std::string TextoEntero(long long valor) { return std::to_string(valor); }

} // namespace orva
