// Dates and times of a workbook: a serial number through a section of date
// codes, and the ISO 8601 texts that cells of type "d" hold.
#include "libro/libro_formato.h"
#include "libro/libro_formato_interno.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orva {

namespace {

using formato::Minuscula;
using formato::TextoDeCorchete;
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


// A code of a date section: 'y', 'd', the month 'M', the minutes 'm', 'h',
// 's' with how many letters; elapsed hours, minutes and seconds 'H', 'I', 'S'
// with the least digits they show; the fraction of a second 'f' with its
// digits; the half of the day 'p' ("AM/PM"); or text 'L'.
struct CodigoFecha {
    char tipo;
    size_t n = 0;
    std::string texto = {};
};

std::vector<CodigoFecha> CodigosFecha(std::string_view f) {
    std::vector<CodigoFecha> r;
    auto literal = [&](std::string_view t) {
        if (!r.empty() && r.back().tipo == 'L') r.back().texto += t;
        else r.push_back({'L', 0, std::string(t)});
    };
    bool trasHora = false;
    for (size_t i = 0; i < f.size();) {
        const char c = Minuscula(f[i]);
        size_t n = 1;
        while (i + n < f.size() && Minuscula(f[i + n]) == c) ++n;
        if (f[i] == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) j = f.size();
            literal(f.substr(i + 1, j - i - 1));
            i = j + 1;
            continue;
        }
        if (f[i] == '\\' && i + 1 < f.size()) {
            literal(f.substr(i + 1, 1));
            i += 2;
            continue;
        }
        if (f[i] == '[') {
            size_t j = f.find(']', i);
            if (j == std::string_view::npos) j = f.size();
            const std::string_view dentro = f.substr(i + 1, j - i - 1);
            if (const char unidad = UnidadTranscurrida(dentro)) {
                r.push_back({unidad == 'h' ? 'H' : unidad == 'm' ? 'I' : 'S', dentro.size()});
                trasHora = unidad == 'h';
            } else if (const std::string_view t = TextoDeCorchete(dentro); !t.empty()) {
                literal(t);
            }
            i = j + 1;
            continue;
        }
        if (c == 'a' && (f.substr(i, 5) == "AM/PM" || f.substr(i, 5) == "am/pm")) {
            r.push_back({'p'});
            i += 5;
            continue;
        }
        // The point and zeros right after the seconds are their fraction ("ss.00").
        if (f[i] == '.' && !r.empty() && (r.back().tipo == 's' || r.back().tipo == 'S') && i + 1 < f.size() &&
            f[i + 1] == '0') {
            size_t ceros = 1;
            while (i + 1 + ceros < f.size() && f[i + 1 + ceros] == '0') ++ceros;
            r.push_back({'f', ceros});
            i += 1 + ceros;
            continue;
        }
        if (c == 'y' || c == 'd' || c == 's') {
            r.push_back({c, n});
        } else if (c == 'h') {
            r.push_back({'h', n});
            trasHora = true;
        } else if (c == 'm') {
            // Minutes right after hours or right before seconds; otherwise the month.
            bool antesSegundos = false;
            for (size_t k = i + n; k < f.size(); ++k) {
                const char ck = Minuscula(f[k]);
                if (ck == 's') { antesSegundos = true; break; }
                if (ck == 'y' || ck == 'd' || ck == 'h' || ck == 'm') break;
            }
            r.push_back({(trasHora || antesSegundos) && n <= 2 ? 'm' : 'M', n});
            trasHora = false;
        } else if (f[i] == '0' && !r.empty()) {
            // a zero that is no fraction of a second shows nothing
        } else {
            literal(f.substr(i, n));
        }
        i += n;
    }
    return r;
}

// Digits of a non-negative whole number, at least `ancho` of them.
std::string ConCeros(long long v, size_t ancho) {
    std::string t = std::to_string(v);
    if (t.size() < ancho) t.insert(0, ancho - t.size(), '0');
    return t;
}

} // namespace

namespace formato {

std::string FechaConSeccion(double v, std::string_view f, double desde) {
    static const char* meses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                  "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    static const char* dias[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
    const std::vector<CodigoFecha> codigos = CodigosFecha(f);
    // The time is rounded to the fraction of a second shown (past a millionth
    // a double holds no more of a time).
    size_t decimales = 0;
    bool transcurrido = false, conFecha = false, conHora = false;
    for (const CodigoFecha& c : codigos) {
        if (c.tipo == 'f') decimales = std::max(decimales, std::min<size_t>(c.n, 6));
        transcurrido = transcurrido || c.tipo == 'H' || c.tipo == 'I' || c.tipo == 'S';
        conFecha = conFecha || c.tipo == 'y' || c.tipo == 'd' || c.tipo == 'M';
        conHora = conHora || c.tipo == 'h' || c.tipo == 'm' || c.tipo == 's' || c.tipo == 'f' || c.tipo == 'p';
    }
    long long escala = 1;
    for (size_t k = 0; k < decimales; ++k) escala *= 10;
    const long long porDia = 86400 * escala;
    double dia = std::floor(v);
    long long delDia = std::llround((v - dia) * 86400.0 * static_cast<double>(escala));
    // A time that rounds up to the next day shows that day when its date shows;
    // a time alone stops at the day's last unit.
    if (delDia >= porDia && conFecha && conHora) {
        dia += 1;
        delDia -= porDia;
    }
    delDia = std::min(delDia, porDia - 1);
    // Elapsed time: the minutes, seconds and fraction after it count with it (a
    // day less a moment is 24:00).
    const long long total = transcurrido ? std::llround(v * 86400.0 * static_cast<double>(escala)) : delDia;
    const long long segundos = total / escala;
    const int hh = static_cast<int>(delDia / escala / 3600);
    const auto mi = static_cast<int>(segundos / 60 % 60), ss = static_cast<int>(segundos % 60);
    const std::string fraccion = ConCeros(total % escala, decimales);
    int a, m, d;
    Fecha(dia + desde, a, m, d);
    bool ampm = false;
    for (size_t i = 0; i + 1 < f.size(); ++i)
        if ((Minuscula(f[i]) == 'a' && f[i + 1] == '/') || (Minuscula(f[i]) == 'a' && Minuscula(f[i + 1]) == 'm' &&
                                                            i + 2 < f.size() && f[i + 2] == '/'))
            ampm = true;
    std::string r;
    for (const CodigoFecha& c : codigos) {
        const size_t n = c.n;
        switch (c.tipo) {
        case 'L': r += c.texto; break;
        case 'y': r += n <= 2 ? ConCeros(a % 100, 2) : std::to_string(a); break;
        case 'd':
            if (n <= 2) {
                r += ConCeros(d, n);
            } else {
                const long dia7 = (static_cast<long>(dia + desde) + 6) % 7;
                const std::string nombre = dias[dia7 < 0 ? 0 : dia7];
                r += n == 3 ? nombre.substr(0, 3) : nombre;
            }
            break;
        case 'M':
            if (n <= 2) r += ConCeros(m, n);
            else if (n == 3) r += std::string(meses[m - 1]).substr(0, 3);
            else if (n == 5) r += std::string(1, meses[m - 1][0]);
            else r += meses[m - 1];
            break;
        case 'h': r += ConCeros(ampm ? (hh % 12 == 0 ? 12 : hh % 12) : hh, std::min<size_t>(n, 2)); break;
        case 'm': r += ConCeros(mi, n); break;
        case 's': r += ConCeros(ss, std::min<size_t>(n, 2)); break;
        case 'H': r += ConCeros(segundos / 3600, n); break;
        case 'I': r += ConCeros(segundos / 60, n); break;
        case 'S': r += ConCeros(segundos, n); break;
        case 'f': r += "." + fraccion.substr(0, n) + std::string(n > decimales ? n - decimales : 0, '0'); break;
        case 'p': r += hh < 12 ? "a.m." : "p.m."; break;
        default: break;
        }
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
