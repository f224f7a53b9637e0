#include "libro/libro_formato.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace orva {

namespace {

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

// A piece of a section: a placeholder or literal text.
struct Pieza {
    char tipo;  // '0', '#', '?', '.', ',', '%', 'E' (exponent, texto holds its sign), 'L' literal
    std::string texto;
};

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
            if (!dentro.empty() && (Minuscula(dentro[0]) == 'h' || Minuscula(dentro[0]) == 'm' ||
                                    Minuscula(dentro[0]) == 's'))
                esFecha = true;
            i = j;
        } else if (f.substr(i).size() >= 7 && Minuscula(f[i]) == 'g' &&
                   Minuscula(f[i + 1]) == 'e' && Minuscula(f[i + 2]) == 'n') {
            esGeneral = true;
            i += 6;
        } else if (c == '0' || c == '#' || c == '?' || c == '.' || c == ',' || c == '%') {
            p.push_back({c, ""});
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
            p.push_back({'E', std::string(1, f[i + 1])});
            ++i;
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

// The magnitude at 15 significant digits (as the spreadsheet holds it), rounded
// half away from zero at `decimales` places: the digits before the point
// (none for 0) and the `decimales` digits after it.
void Redondea(double magnitud, int decimales, std::string& entero, std::string& fraccion) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", magnitud);
    // buf: d.dddddddddddddde[+-]xx
    std::string digitos;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p != '.') digitos += *p;
    int exponente = std::atoi(std::strchr(buf, 'e') + 1);
    // digitos[0] stands for 10^exponente; the point goes after exponente + 1 digits.
    int puntos = exponente + 1;
    if (puntos < 0) {
        digitos.insert(0, static_cast<size_t>(-puntos), '0');
        puntos = 0;
    }
    if (static_cast<int>(digitos.size()) < puntos + decimales + 1)
        digitos.append(static_cast<size_t>(puntos + decimales + 1 - static_cast<int>(digitos.size())), '0');
    const bool sube = digitos[static_cast<size_t>(puntos + decimales)] >= '5';
    digitos.resize(static_cast<size_t>(puntos + decimales));
    if (sube) {
        int i = static_cast<int>(digitos.size()) - 1;
        for (; i >= 0 && digitos[static_cast<size_t>(i)] == '9'; --i) digitos[static_cast<size_t>(i)] = '0';
        if (i >= 0) ++digitos[static_cast<size_t>(i)];
        else {
            digitos.insert(digitos.begin(), '1');
            ++puntos;
        }
    }
    entero = digitos.substr(0, static_cast<size_t>(puntos));
    fraccion = digitos.substr(static_cast<size_t>(puntos));
    const size_t primero = entero.find_first_not_of('0');
    entero = primero == std::string::npos ? std::string() : entero.substr(primero);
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

std::string Numerico(double v, const std::vector<Pieza>& piezas) {
    // Where the point and the exponent are, and what the placeholders ask.
    size_t punto = piezas.size(), expo = piezas.size();
    for (size_t i = 0; i < piezas.size(); ++i) {
        if (piezas[i].tipo == '.' && punto == piezas.size() && expo == piezas.size()) punto = i;
        if (piezas[i].tipo == 'E' && expo == piezas.size()) expo = i;
    }
    auto esMarca = [](char t) { return t == '0' || t == '#' || t == '?'; };
    const size_t finMantisa = expo;
    int decimales = 0, porcentajes = 0;
    bool miles = false;
    int escala = 0;
    size_t ultimaMarca = 0;
    bool hayMarca = false;
    for (size_t i = 0; i < finMantisa; ++i)
        if (esMarca(piezas[i].tipo)) ultimaMarca = i, hayMarca = true;
    for (size_t i = 0; i < piezas.size(); ++i) {
        const char t = piezas[i].tipo;
        if (t == '%') ++porcentajes;
        if (i < finMantisa && i > punto && esMarca(t)) ++decimales;
        if (t == ',' && i < finMantisa) {
            if (hayMarca && i > ultimaMarca) ++escala;
            else if (i < punto) miles = true;
        }
    }
    v *= std::pow(100.0, porcentajes);
    v /= std::pow(1000.0, escala);
    std::string expTexto;
    if (expo < piezas.size()) {
        int e = 0;
        if (v != 0) e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
        int enteras = 0;
        for (size_t i = 0; i < std::min(punto, finMantisa); ++i) enteras += esMarca(piezas[i].tipo);
        if (enteras > 1) e -= enteras - 1;
        v /= std::pow(10.0, e);
        int minimo = 0;
        for (size_t i = expo + 1; i < piezas.size(); ++i) minimo += piezas[i].tipo == '0';
        std::string d = std::to_string(std::abs(e));
        while (static_cast<int>(d.size()) < minimo) d.insert(d.begin(), '0');
        expTexto = std::string(e < 0 ? "-" : (piezas[expo].texto == "+" ? "+" : "")) + d;
    }
    std::string entero, fraccion;
    Redondea(std::fabs(v), decimales, entero, fraccion);
    // Integer placeholders take the digits from the right; the first one takes the rest.
    std::string salida;
    std::vector<size_t> marcasEnteras;
    for (size_t i = 0; i < std::min(punto, finMantisa); ++i)
        if (esMarca(piezas[i].tipo)) marcasEnteras.push_back(i);
    if (miles) {
        int ceros = 0;
        for (size_t i : marcasEnteras) ceros += piezas[i].tipo == '0';
        while (static_cast<int>(entero.size()) < ceros) entero.insert(entero.begin(), '0');
        entero = ConMiles(entero);
    }
    std::vector<std::string> enPosicion(piezas.size());
    if (!marcasEnteras.empty()) {
        size_t resto = entero.size();
        for (size_t k = marcasEnteras.size(); k-- > 0;) {
            const size_t i = marcasEnteras[k];
            if (k == 0) {
                if (resto > 0) enPosicion[i] = entero.substr(0, resto);
                else if (piezas[i].tipo == '0') enPosicion[i] = "0";
                else if (piezas[i].tipo == '?') enPosicion[i] = " ";
            } else if (resto > 0) {
                enPosicion[i] = entero.substr(--resto, 1);
            } else if (!miles) {
                enPosicion[i] = piezas[i].tipo == '0' ? "0" : piezas[i].tipo == '?' ? " " : "";
            }
        }
    }
    // Decimal placeholders: "#" drops trailing zeros, "?" shows them as blanks.
    size_t k = 0;
    std::vector<size_t> marcasDecimales;
    for (size_t i = punto + 1; i < finMantisa && punto < piezas.size(); ++i)
        if (esMarca(piezas[i].tipo)) marcasDecimales.push_back(i);
    size_t ultimoUtil = fraccion.size();
    while (ultimoUtil > 0 && fraccion[ultimoUtil - 1] == '0' &&
           piezas[marcasDecimales[ultimoUtil - 1]].tipo != '0')
        --ultimoUtil;
    for (size_t i : marcasDecimales) {
        if (k < ultimoUtil) enPosicion[i] = fraccion.substr(k, 1);
        else if (piezas[i].tipo == '?') enPosicion[i] = " ";
        ++k;
    }
    for (size_t i = 0; i < piezas.size(); ++i) {
        const auto& p = piezas[i];
        switch (p.tipo) {
        case 'L': salida += p.texto; break;
        case '%': salida += '%'; break;
        case '.': if (i == punto) salida += '.'; break;
        case ',': break;
        case 'E': salida += "E" + expTexto; i = piezas.size(); break;
        default: salida += enPosicion[i];
        }
    }
    return salida;
}

void Fecha(double serie, int& a, int& m, int& d) {
    long dias = static_cast<long>(std::floor(serie));
    if (dias == 60) { a = 1900; m = 2; d = 29; return; }  // the spreadsheet's 29 February 1900
    if (dias < 60) ++dias;
    // Days from 1899-12-30 to a civil date (the usual era-based conversion).
    const long z = dias - 25569 + 719468;  // days from 1970-01-01, then from 0000-03-01
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    a = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// `desde`: the days to add to `v` for its calendar date (kDias1904 for a
// workbook that counts from 1904); times of day and elapsed times do not move.
std::string FechaHora(double v, std::string_view f, double desde) {
    static const char* meses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                  "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    static const char* dias[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
    int a, m, d;
    Fecha(v + desde, a, m, d);
    double frac = v - std::floor(v);
    long segundosDia = std::lround(frac * 86400.0);
    if (segundosDia >= 86400) segundosDia = 86399;
    const int hh = static_cast<int>(segundosDia / 3600), mi = static_cast<int>(segundosDia / 60 % 60),
              ss = static_cast<int>(segundosDia % 60);
    bool ampm = false;
    for (size_t i = 0; i + 1 < f.size(); ++i)
        if ((Minuscula(f[i]) == 'a' && f[i + 1] == '/') || (Minuscula(f[i]) == 'a' && Minuscula(f[i + 1]) == 'm' &&
                                                            i + 2 < f.size() && f[i + 2] == '/'))
            ampm = true;
    auto dos = [](long n) { char b[24]; std::snprintf(b, sizeof b, "%02ld", n); return std::string(b); };
    std::string r;
    bool tras_hora = false;
    for (size_t i = 0; i < f.size();) {
        const char c = Minuscula(f[i]);
        size_t n = 1;
        while (i + n < f.size() && Minuscula(f[i + n]) == c) ++n;
        if (f[i] == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) j = f.size();
            r.append(f.substr(i + 1, j - i - 1));
            i = j + 1;
            continue;
        }
        if (f[i] == '\\' && i + 1 < f.size()) { r += f[i + 1]; i += 2; continue; }
        if (f[i] == '[') {
            size_t j = f.find(']', i);
            if (j == std::string_view::npos) j = f.size();
            const std::string_view dentro = f.substr(i + 1, j - i - 1);
            if (!dentro.empty() && Minuscula(dentro[0]) == 'h') r += std::to_string(static_cast<long>(std::floor(v)) * 24 + hh);
            else if (!dentro.empty() && Minuscula(dentro[0]) == 'm') r += std::to_string(std::lround(v * 1440));
            else if (!dentro.empty() && Minuscula(dentro[0]) == 's') r += std::to_string(std::lround(v * 86400));
            i = j + 1;
            continue;
        }
        if (c == 'a' && (f.substr(i, 5) == "AM/PM" || f.substr(i, 5) == "am/pm")) {
            r += hh < 12 ? "a.m." : "p.m.";
            i += 5;
            continue;
        }
        if (c == 'y') {
            r += n <= 2 ? dos(a % 100) : std::to_string(a);
        } else if (c == 'd') {
            if (n == 1) r += std::to_string(d);
            else if (n == 2) r += dos(d);
            else {
                const long dia = (static_cast<long>(std::floor(v + desde)) + 6) % 7;
                const std::string nombre = dias[dia < 0 ? 0 : dia];
                r += n == 3 ? nombre.substr(0, 3) : nombre;
            }
        } else if (c == 'h') {
            const int h = ampm ? (hh % 12 == 0 ? 12 : hh % 12) : hh;
            r += n == 1 ? std::to_string(h) : dos(h);
            tras_hora = true;
        } else if (c == 'm') {
            // Minutes right after hours or right before seconds; otherwise the month.
            bool antesSegundos = false;
            for (size_t k = i + n; k < f.size(); ++k) {
                const char ck = Minuscula(f[k]);
                if (ck == 's') { antesSegundos = true; break; }
                if (ck == 'y' || ck == 'd' || ck == 'h' || ck == 'm') break;
            }
            if ((tras_hora || antesSegundos) && n <= 2) {
                r += n == 1 ? std::to_string(mi) : dos(mi);
            } else if (n == 1) r += std::to_string(m);
            else if (n == 2) r += dos(m);
            else if (n == 3) r += std::string(meses[m - 1]).substr(0, 3);
            else if (n == 5) r += std::string(1, meses[m - 1][0]);
            else r += meses[m - 1];
            tras_hora = false;
        } else if (c == 's') {
            r += n == 1 ? std::to_string(ss) : dos(ss);
        } else if (f[i] == '0' && !r.empty()) {
            // fractions of a second are not shown
        } else {
            r.append(f.substr(i, n));
        }
        i += n;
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
    if (formato.empty()) return TextoGeneral(valor);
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
        return FechaHora(valor, seccion, desde);
    }
    std::string r = Numerico(valor, piezas);
    // A value that rounds to zero shows no sign.
    bool soloCeros = true;
    for (char c : r)
        if (c >= '1' && c <= '9') soloCeros = false;
    return (signo && !soloCeros ? "-" : "") + r;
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

std::optional<FechaIso> FechaIsoEnCuenta(std::string_view texto, bool fechas1904) {
    auto fecha = LeeFechaIso(texto);
    if (fecha && fechas1904 && fecha->serie >= 1) fecha->serie -= kDias1904;
    if (fecha && fecha->serie < 0) return std::nullopt;
    return fecha;
}

std::optional<FechaIso> LeeFechaIso(std::string_view t) {
    size_t i = 0;
    // `n` digits as a number; false when they are not there.
    auto cifras = [&](size_t n, int& v) {
        if (i + n > t.size()) return false;
        v = 0;
        for (size_t k = 0; k < n; ++k, ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            v = v * 10 + (t[i] - '0');
        }
        return true;
    };
    auto sigue = [&](char c) { return i < t.size() && t[i] == c ? (++i, true) : false; };
    FechaIso r;
    const bool conFecha = t.size() >= 10 && t[4] == '-';
    if (conFecha) {
        int a, m, d;
        if (!cifras(4, a) || !sigue('-') || !cifras(2, m) || !sigue('-') || !cifras(2, d)) return std::nullopt;
        static constexpr int kDiasMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool bisiesto = a % 4 == 0 && (a % 100 != 0 || a % 400 == 0);
        if (a < 1900 || m < 1 || m > 12 || d < 1 || d > kDiasMes[m - 1] + (m == 2 && bisiesto)) return std::nullopt;
        // Days from 1899-12-30 (the usual era-based conversion, the inverse of Fecha); before
        // March 1900 one less, past the spreadsheet's 29 February 1900.
        const long y = a - (m <= 2);
        const long era = y / 400, yoe = y - era * 400;
        const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
        const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        const long dias = era * 146097 + doe - 719468 + 25569;
        r.serie = static_cast<double>(dias < 61 ? dias - 1 : dias);
        r.formato = "yyyy-mm-dd";
        if (i == t.size()) return r;
        if (!sigue('T') && !sigue(' ')) return std::nullopt;
    } else {
        sigue('T');
    }
    int h, mi, s = 0;
    if (!cifras(2, h) || !sigue(':') || !cifras(2, mi) || (sigue(':') && !cifras(2, s)) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    double fraccion = 0;
    if (sigue('.') || sigue(',')) {
        const size_t desde = i;
        for (double peso = 0.1; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, peso /= 10) fraccion += (t[i] - '0') * peso;
        if (i == desde) return std::nullopt;
    }
    // A zone: the clock time stays as written.
    if (!sigue('Z') && (sigue('+') || sigue('-'))) {
        int zh, zm = 0;
        if (!cifras(2, zh) || (i < t.size() && (sigue(':'), !cifras(2, zm)))) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    r.serie += ((h * 60 + mi) * 60 + s + fraccion) / 86400.0;
    r.formato += (conFecha ? " " : "") + std::string("hh:mm:ss");
    return r;
}

} // namespace orva
