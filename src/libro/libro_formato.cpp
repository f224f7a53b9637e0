#include "libro/libro_formato.h"
#include "libro/libro_formato_interno.h"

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
            if (formato::UnidadTranscurrida(f.substr(i + 1, j - i - 1))) esFecha = true;
            i = j;
        } else if (f.substr(i).size() >= 7 && Minuscula(f[i]) == 'g' &&
                   Minuscula(f[i + 1]) == 'e' && Minuscula(f[i + 2]) == 'n') {
            esGeneral = true;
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
    std::string seccion;
    bool signo = false;
    if (s.size() == 1 || (valor > 0) || (valor == 0 && s.size() == 2)) {
        seccion = s[0];
        signo = valor < 0;
    } else if (valor < 0) {
        seccion = s[1];
    } else {
        seccion = s[2];
    }
    if (valor < 0 && s.size() > 1) valor = -valor;
    bool fecha, general;
    auto piezas = Piezas(seccion, fecha, general);
    if (general) {
        std::string r;
        for (const auto& p : piezas) r += p.tipo == 'L' ? p.texto : "";
        return (signo ? "-" : "") + TextoGeneral(std::fabs(valor)) + r;
    }
    if (fecha) {
        // Up to 9999-12-31 in either count.
        const double desde = fechas1904 ? kDias1904 : 0;
        if (valor < 0 || valor + desde > 2958465) return std::string(11, '#');
        return formato::FechaConSeccion(valor, seccion, desde);
    }
    bool nulo = false;
    std::string r = formato::MagnitudConPiezas(std::fabs(valor), piezas, nulo);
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
    case 47: return "mm:ss";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "";
    }
}

} // namespace orva
