// Dates and times of a workbook: a serial number through a section of date
// codes, and the ISO 8601 texts that cells of type "d" hold.
#include "libro/libro_formato.h"
#include "libro/libro_formato_interno.h"

#include <cmath>
#include <cstdio>

namespace orva {

namespace {

using formato::Minuscula;
using formato::UnidadTranscurrida;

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


} // namespace

namespace formato {

std::string FechaConSeccion(double v, std::string_view f, double desde) {
    static const char* meses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                  "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    static const char* dias[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
    int a, m, d;
    Fecha(v + desde, a, m, d);
    double frac = v - std::floor(v);
    long segundosDia = std::lround(frac * 86400.0);
    if (segundosDia >= 86400) segundosDia = 86399;
    const int hh = static_cast<int>(segundosDia / 3600);
    int mi = static_cast<int>(segundosDia / 60 % 60), ss = static_cast<int>(segundosDia % 60);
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
            // Elapsed time: whole hours, minutes or seconds, with as many digits at least as letters.
            const std::string_view dentro = f.substr(i + 1, j - i - 1);
            if (const char unidad = UnidadTranscurrida(dentro)) {
                // The minutes and seconds after it count with it (a day less a moment is 24:00).
                const long long segundos = std::llround(v * 86400.0);
                mi = static_cast<int>(segundos / 60 % 60);
                ss = static_cast<int>(segundos % 60);
                std::string t = std::to_string(unidad == 'h' ? segundos / 3600 : unidad == 'm' ? segundos / 60 : segundos);
                if (t.size() < dentro.size()) t.insert(0, dentro.size() - t.size(), '0');
                r += t;
                tras_hora = unidad == 'h';
            }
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


} // namespace formato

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
