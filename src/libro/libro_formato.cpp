#include "libro/libro_formato.h"
#include "libro/libro_formato_interno.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace orva {

namespace {

using formato::EsMarcaDigito;
using formato::Minuscula;
using formato::Pieza;

// Splits at ";" outside quotes and brackets.
std::vector<std::string> Secciones(std::string_view f) {
    std::vector<std::string> s(1);
    bool comillas = false;
    int corchetes = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"') comillas = !comillas;
        else if (!comillas && c == '[') ++corchetes;
        else if (!comillas && c == ']' && corchetes) --corchetes;
        else if (!comillas && !corchetes && c == '\\' && i + 1 < f.size()) {
            s.back() += c;
            s.back() += f[++i];
            continue;
        } else if (!comillas && !corchetes && c == ';') {
            s.emplace_back();
            continue;
        }
        s.back() += c;
    }
    return s;
}

// Whether a section holds the text placeholder "@" (not in quotes, nor after
// the characters that take the next one as theirs).
bool SeccionDeTexto(std::string_view seccion) {
    for (size_t i = 0; i < seccion.size(); ++i) {
        const char c = seccion[i];
        if (c == '@') return true;
        if (c == '"') {
            i = seccion.find('"', i + 1);
            if (i == std::string_view::npos) return false;
        } else if (c == '[') {
            i = seccion.find(']', i + 1);
            if (i == std::string_view::npos) return false;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        }
    }
    return false;
}

// Whether the text begins with "General", in any case.
bool PalabraGeneral(std::string_view t) {
    if (t.size() < 7) return false;
    for (size_t i = 0; i < 7; ++i)
        if (Minuscula(t[i]) != "general"[i]) return false;
    return true;
}

std::vector<Pieza> Piezas(std::string_view f, bool& esFecha, bool& esGeneral) {
    std::vector<Pieza> p;
    esFecha = esGeneral = false;
    auto literal = [&](std::string_view t) {
        if (!p.empty() && p.back().tipo == 'L') p.back().texto += t;
        else p.push_back({'L', std::string(t)});
    };
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        const char m = Minuscula(c);
        if (c == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) j = f.size();
            literal(f.substr(i + 1, j - i - 1));
            i = j;
        } else if (c == '\\' && i + 1 < f.size()) {
            literal(f.substr(++i, 1));
        } else if (c == '_' && i + 1 < f.size()) {
            literal(" ");
            ++i;
        } else if (c == '*' && i + 1 < f.size()) {
            ++i;  // a fill character takes no room in text
        } else if (c == '[') {
            size_t j = f.find(']', i);
            if (j == std::string_view::npos) j = f.size();
            const std::string_view dentro = f.substr(i + 1, j - i - 1);
            if (formato::UnidadTranscurrida(dentro)) esFecha = true;
            else if (const std::string_view t = formato::TextoDeCorchete(dentro); !t.empty()) literal(t);
            i = j;
        } else if (PalabraGeneral(f.substr(i))) {
            esGeneral = true;
            p.push_back({'G', ""});
            i += 6;
        } else if (c == '0' || c == '#' || c == '?' || c == '.' || c == ',' || c == '%') {
            p.push_back({c, ""});
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
            p.push_back({'E', std::string(f.substr(i, 2))});
            ++i;
        } else if (c == '/' && !p.empty() && EsMarcaDigito(p.back().tipo) && i + 1 < f.size() &&
                   (EsMarcaDigito(f[i + 1]) || (f[i + 1] >= '1' && f[i + 1] <= '9'))) {
            // The bar of a fraction, with its denominator: fixed digits or placeholders.
            const bool fijo = !EsMarcaDigito(f[i + 1]);
            size_t j = i + 1;
            while (j < f.size() && (fijo ? f[j] >= '0' && f[j] <= '9' : EsMarcaDigito(f[j]))) ++j;
            p.push_back({'/', std::string(f.substr(i + 1, j - i - 1))});
            i = j - 1;
        } else if (m == 'y' || m == 'd' || m == 'h' || m == 's' || m == 'm') {
            esFecha = true;
            literal(f.substr(i, 1));
        } else if (c == '@') {
            // text placeholder: nothing for a number
        } else {
            literal(f.substr(i, 1));
        }
    }
    return p;
}

// A section's condition ("[>10]", "[<=-5]"): its comparison ('<', '>', '=',
// 'l' for "<=", 'g' for ">=", 'd' for "<>"; 0: none) and its limit.
struct Condicion {
    char op = 0;
    double limite = 0;
};

Condicion CondicionDe(std::string_view seccion) {
    for (size_t i = 0; i < seccion.size(); ++i) {
        const char c = seccion[i];
        if (c == '"') {
            i = seccion.find('"', i + 1);
            if (i == std::string_view::npos) break;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const size_t j = seccion.find(']', i + 1);
            if (j == std::string_view::npos) break;
            std::string_view d = seccion.substr(i + 1, j - i - 1);
            i = j;
            if (d.empty() || (d[0] != '<' && d[0] != '>' && d[0] != '=')) continue;
            Condicion k{d[0]};
            const std::string_view dos = d.substr(0, 2);
            if (dos == "<=" || dos == ">=" || dos == "<>") k.op = dos == "<=" ? 'l' : dos == ">=" ? 'g' : 'd';
            d.remove_prefix(k.op == d[0] ? 1 : 2);
            if (!d.empty() && d[0] == '+') d.remove_prefix(1);
            const auto r = std::from_chars(d.data(), d.data() + d.size(), k.limite);
            if (r.ec == std::errc() && r.ptr == d.data() + d.size()) return k;
        }
    }
    return {};
}

bool Cumple(const Condicion& k, double v) {
    switch (k.op) {
    case '<': return v < k.limite;
    case '>': return v > k.limite;
    case '=': return v == k.limite;
    case 'l': return v <= k.limite;
    case 'g': return v >= k.limite;
    case 'd': return v != k.limite;
    default: return true;
    }
}

// The section that shows `v` (-1: none, and General shows it), and whether a
// minus sign goes before it. Without conditions the sections are the positive
// numbers', the negative ones' and zero's (one section takes all, two zero with
// the positive ones), and the sign shows only where one section takes all. A
// condition in the first section takes the numbers that meet it; the second
// takes the rest, or with a condition of its own those that meet that and the
// third the rest; a second of three without a condition takes the negative
// ones. Only the first section shows the sign, and not when its condition is
// the one of the negative numbers. A condition in the second section alone
// makes no format the spreadsheet takes.
int SeccionDelNumero(const std::vector<std::string>& s, double v, bool& signo) {
    const size_t n = s.size();
    const Condicion c0 = CondicionDe(s[0]), c1 = n > 1 ? CondicionDe(s[1]) : Condicion{};
    signo = v < 0;
    if (!c0.op && c1.op) return -1;
    if (!c0.op) {
        if (n == 1 || v > 0 || (v == 0 && n == 2)) return 0;
        signo = false;
        return v < 0 ? 1 : 2;
    }
    int k = -1;
    if (Cumple(c0, v)) k = 0;
    else if (n > 1 && c1.op) k = Cumple(c1, v) ? 1 : n > 2 ? 2 : -1;
    else if (n > 1) k = n > 2 && v >= 0 ? 2 : 1;
    const bool deNegativos =
        c0.limite == 0 && c1.limite == 0 &&
        ((c0.op == '<' && (!c1.op || c1.op == '>' || c1.op == '=' || c1.op == 'g')) ||
         (c0.op == 'l' && (!c1.op || c1.op == '>')));
    signo = signo && k == 0 && !deNegativos;
    return k;
}

// The number as General shows it, a hundred times greater for each percent.
std::string GeneralPorCiento(double magnitud, int porcientos) {
    double x = magnitud;
    for (; porcientos > 0 && x * 100 <= DBL_MAX; --porcientos) x *= 100;
    const std::string t = TextoGeneral(x);
    if (porcientos == 0) return t;
    // Past the largest double (General writes it with an exponent): the exponent moves.
    const size_t e = t.find('E');
    int exponente = 0;
    std::from_chars(t.data() + e + 2, t.data() + t.size(), exponente);
    return t.substr(0, e + 2) + std::to_string(exponente + 2 * porcientos);
}

// A section of General: the number where "General" stands among the
// section's text; placeholders and the point show nothing there.
std::string GeneralConPiezas(double magnitud, const std::vector<Pieza>& piezas) {
    const auto porcientos = static_cast<int>(
        std::count_if(piezas.begin(), piezas.end(), [](const Pieza& p) { return p.tipo == '%'; }));
    const std::string numero = GeneralPorCiento(magnitud, porcientos);
    std::string r;
    for (const Pieza& p : piezas) {
        if (p.tipo == 'L') r += p.texto;
        else if (p.tipo == 'G') r += numero;
        else if (p.tipo == '%' || p.tipo == ',') r += p.tipo;
    }
    return r;
}

} // namespace

std::string TextoGeneral(double valor) {
    if (std::isnan(valor)) return "#NUM!";
    if (std::isinf(valor)) return "#NUM!";
    if (valor == 0) return "0";
    char buf[64];
    // A whole number of up to 15 digits is its digits: the common case, without printf.
    if (std::fabs(valor) < 1e15 && valor == std::trunc(valor)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(valor));
        return std::string(buf, r.ptr);
    }
    // A number whose shortest text that reads back as itself has 15 significant
    // digits or fewer, and that the General display writes without exponent, is
    // that text (printf's rounding to 15 digits gives the same): the usual
    // decimals, without printf.
    if (const double a = std::fabs(valor); a >= 1e-4 && a < 1e15) {
        const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
        if (r.ec == std::errc()) {
            int cifras = 0;
            bool significativa = false;
            for (const char* p = buf; p < r.ptr; ++p) {
                if (*p < '0' || *p > '9') continue;
                significativa = significativa || *p != '0';
                cifras += significativa;
            }
            if (cifras <= 15) return std::string(buf, r.ptr);
        }
    }
    std::snprintf(buf, sizeof buf, "%.15g", valor);
    std::string s = buf;
    const size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // Exponent as the spreadsheet writes it: "E+15", "E-07".
    std::string mant = s.substr(0, e), ex = s.substr(e + 1);
    const char signo = ex[0];
    ex.erase(0, 1);
    while (ex.size() > 2 && ex[0] == '0') ex.erase(0, 1);
    return mant + "E" + signo + ex;
}

std::string TextoConFormato(double valor, std::string_view formato, bool fechas1904) {
    // What no format can show (an infinity, not a number) shows as General does.
    if (formato.empty() || !std::isfinite(valor)) return TextoGeneral(valor);
    auto s = Secciones(formato);
    // The last section that holds the text placeholder is the text's: a number
    // takes the others, and a format of none else shows it as General ("@", the
    // Text format, shows 12 as "12", never as nothing).
    if (s.size() <= 4 && SeccionDeTexto(s.back())) s.pop_back();
    if (s.empty()) return TextoGeneral(valor);
    bool signo = false;
    const int k = SeccionDelNumero(s, valor, signo);
    const double magnitud = std::fabs(valor);
    if (k < 0) return (signo ? "-" : "") + TextoGeneral(magnitud);
    const std::string& seccion = s[static_cast<size_t>(k)];
    bool fecha, general;
    auto piezas = Piezas(seccion, fecha, general);
    if (general) return (signo ? "-" : "") + GeneralConPiezas(magnitud, piezas);
    if (fecha) {
        // Up to 9999-12-31 in either count; a date takes no sign.
        const double desde = fechas1904 ? kDias1904 : 0;
        if (signo || magnitud + desde > 2958465) return std::string(11, '#');
        return formato::FechaConSeccion(magnitud, seccion, desde);
    }
    bool nulo = false;
    std::string r = formato::MagnitudConPiezas(magnitud, piezas, nulo);
    // A value that rounds to zero shows no sign.
    return (signo && !nulo ? "-" : "") + r;
}

std::string FormatoIncorporado(int id) {
    switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?\?/?\?";
    case 14: return "dd/mm/yyyy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "dd/mm/yyyy h:mm";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "";
    }
}

} // namespace orva
