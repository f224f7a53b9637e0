// Cell addresses, sheet names and the R1C1-to-A1 conversion of formulas.
#include "libro/libro.h"

#include "platform/texto.h"

#include <algorithm>
#include <cctype>

namespace orva {

namespace {

// ASCII ranges only, whatever the locale says: a byte of 128 or more is neither a letter nor a
// digit here.
bool EsLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }
// Characters that continue a name or a number: a reference never touches one of them.
bool EsDeNombre(char c) { return EsLetra(c) || EsDigito(c) || c == '_' || c == '.'; }

// Reads "[-k]" or "n" after R or C at t[i]: relativo tells which; false when neither is there (R or C alone).
bool LeeDesplazamiento(std::string_view t, size_t& i, bool& relativo, long& n) {
    // The bracketed form moves i only once the closing bracket is found, so a refusal leaves it
    // where it was.
    if (i < t.size() && t[i] == '[') {
        size_t j = i + 1;
        bool negativo = j < t.size() && t[j] == '-';
        if (negativo || (j < t.size() && t[j] == '+')) ++j;
        long v = 0;
        size_t d = j;
        while (j < t.size() && EsDigito(t[j]) && v < 10000000) v = v * 10 + (t[j++] - '0');
        // At least one digit is required, so "[]" and "[-]" are refused. The loop stops once v
        // reaches 10,000,000, which keeps it within a long, and a digit left over then fails the
        // test for the bracket.
        if (j == d || j >= t.size() || t[j] != ']') return false;
        relativo = true;
        n = negativo ? -v : v;
        i = j + 1;
        return true;
    }
    // Digits past the same bound stay unread at t[i]: the caller sees that the reference does not
    // end there and copies it as a name.
    if (i < t.size() && EsDigito(t[i])) {
        long v = 0;
        while (i < t.size() && EsDigito(t[i]) && v < 10000000) v = v * 10 + (t[i++] - '0');
        relativo = false;
        n = v;
        return true;
    }
    // R or C alone is the formula's own row or column: a relative offset of zero, and a success.
    relativo = true;
    n = 0;
    return true;
}

} // namespace

// Columns count from 1 and there is no zero digit, hence the c - 1 in both the remainder and the
// division: 28 gives 'B' (27 % 26 = 1), then 27 / 26 = 1 gives 'A', so "AB"; 52 gives "AZ". Zero
// or less gives an empty text.
std::string LetrasColumna(int columna) {
    std::string s;
    for (int c = columna; c > 0; c = (c - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
    return s;
}

std::string NombreCelda(int fila, int columna) { return LetrasColumna(columna) + std::to_string(fila); }

// Takes "B3", "$A$1:C4", whole columns ("A:C") and whole rows ("2:5"). A corner leaves 0 for the
// coordinate it lacks, which the checks after both corners rely on.
std::optional<Rango> LeeRango(std::string_view texto) {
    // One corner: letters and/or digits, each optionally after "$".
    auto esquina = [](std::string_view t, int& fila, int& columna) {
        size_t i = 0;
        fila = columna = 0;
        if (i < t.size() && t[i] == '$') ++i;
        long c = 0;
        // Stopping just past the last column keeps a long run of letters from overflowing; the
        // check below then refuses it.
        while (i < t.size() && EsLetra(t[i]) && c <= kColumnasHoja)
            c = c * 26 + (std::toupper(static_cast<unsigned char>(t[i++])) - 'A' + 1);
        if (i < t.size() && t[i] == '$') ++i;
        long f = 0;
        size_t d = i;
        while (i < t.size() && EsDigito(t[i]) && f <= kFilasHoja) f = f * 10 + (t[i++] - '0');
        // The whole corner must be consumed, so a second ':' fails here, as do an empty corner and
        // a lone "$".
        if (i != t.size() || (c == 0 && i == d) || c > kColumnasHoja || f > kFilasHoja) return false;
        // A row written as zero ("A0") is refused, since 0 would otherwise read as a row not
        // given.
        if (i != d && f == 0) return false;
        fila = static_cast<int>(f);
        columna = static_cast<int>(c);
        return true;
    };
    const size_t dos = texto.find(':');
    int f1, c1, f2, c2;
    if (!esquina(texto.substr(0, dos), f1, c1)) return std::nullopt;
    // A single corner is both ends: "B3" is one cell, and "B" becomes the whole column below.
    if (dos == std::string_view::npos) {
        f2 = f1;
        c2 = c1;
    } else if (!esquina(texto.substr(dos + 1), f2, c2)) {
        return std::nullopt;
    }
    // Both corners must lack the same coordinate: "A1:B" and "A:3" are no range.
    if ((f1 == 0) != (f2 == 0) || (c1 == 0) != (c2 == 0)) return std::nullopt;
    if (f1 == 0) f1 = 1, f2 = kFilasHoja;      // whole columns
    if (c1 == 0) c1 = 1, c2 = kColumnasHoja;   // whole rows
    // Corners may come in any order: "B3:A1" gives rows 1 to 3 and columns 1 to 2.
    if (f1 > f2) std::swap(f1, f2);
    if (c1 > c2) std::swap(c1, c2);
    return Rango{f1, c1, f2, c2};
}

// Cleans a wanted name without looking at the names in use. The default is returned as given,
// neither cleaned nor cut.
std::string BaseNombreHoja(std::string_view deseado, std::string_view porDefecto) {
    std::string base;
    for (char c : deseado) {
        const auto u = static_cast<unsigned char>(c);
        base += (u < 32 || std::string_view("[]:*?/\\").find(c) != std::string_view::npos) ? '_' : c;
    }
    while (!base.empty() && base.front() == '\'') base.erase(0, 1);
    // The cut comes before the trailing apostrophes go, because it may leave one at the end.
    if (base.size() > kLargoNombreHoja) base.resize(kLargoNombreHoja);
    while (!base.empty() && base.back() == '\'') base.pop_back();
    // "History" is kept by the spreadsheet for itself.
    if (base.empty() || IgualesSinMayusculas(base, "History")) base = std::string(porDefecto);
    return base;
}

// Tries the base, then "base (2)", "base (3)" and so on until `ocupado` says no. `desde` carries
// the next number between calls, so that many sheets of one base don't try the taken numbers
// again; it stays as it was when the base itself is free.
std::string NombreHojaLibre(const std::string& base, const std::function<bool(const std::string&)>& ocupado,
                            int& desde) {
    if (!ocupado(base)) return base;
    for (int k = std::max(desde, 2);; ++k) {
        const std::string sufijo = " (" + std::to_string(k) + ")";
        // The base gives up characters to the suffix, so the result keeps within kLargoNombreHoja.
        std::string n = base.substr(0, kLargoNombreHoja - sufijo.size()) + sufijo;
        if (!ocupado(n)) {
            desde = k + 1;
            return n;
        }
    }
}

// Names that differ only in case count as the same. Numbering starts at 2 on each call, with every
// candidate compared against the whole list.
std::string NombreHojaValido(std::string_view deseado, const std::vector<std::string>& ocupados,
                             std::string_view porDefecto) {
    int desde = 2;
    return NombreHojaLibre(BaseNombreHoja(deseado, porDefecto), [&](const std::string& n) {
        for (const auto& o : ocupados)
            if (IgualesSinMayusculas(o, n)) return true;
        return false;
    }, desde);
}

// `fila` and `columna` are the cell that holds the formula, counted from 1; relative offsets are
// added to them. In row 5, column 3, "R[-2]C" gives "C3" and "R2C[1]" gives "D$2".
std::string FormulaR1C1AA1(std::string_view t, int fila, int columna) {
    std::string r;
    r.reserve(t.size() + 8);
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '"') {  // a text in quotes goes through untouched ("" is a quote inside it)
            size_t j = i + 1;
            while (j < t.size()) {
                if (t[j] == '"') {
                    if (j + 1 < t.size() && t[j + 1] == '"') j += 2;
                    else break;
                } else {
                    ++j;
                }
            }
            j = std::min(j + 1, t.size());
            r.append(t.substr(i, j - i));
            i = j;
            continue;
        }
        if (c == '\'') {  // a quoted sheet name
            size_t j = t.find('\'', i + 1);
            while (j != std::string_view::npos && j + 1 < t.size() && t[j + 1] == '\'') j = t.find('\'', j + 2);
            // A name left unclosed runs to the end of the text.
            j = j == std::string_view::npos ? t.size() : j + 1;
            r.append(t.substr(i, j - i));
            i = j;
            continue;
        }
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((u == 'R' || u == 'C') && (i == 0 || !EsDeNombre(t[i - 1]))) {
            // The reference is tried with j, and i moves only when it is accepted; otherwise the
            // same letters fall through to the copy of names below.
            size_t j = i;
            bool tieneFila = false, tieneColumna = false, fRel = true, cRel = true;
            long fn = 0, cn = 0;
            bool ok = true;
            if (std::toupper(static_cast<unsigned char>(t[j])) == 'R') {
                ++j;
                tieneFila = true;
                ok = LeeDesplazamiento(t, j, fRel, fn);
            }
            if (ok && j < t.size() && std::toupper(static_cast<unsigned char>(t[j])) == 'C') {
                ++j;
                tieneColumna = true;
                ok = LeeDesplazamiento(t, j, cRel, cn);
            }
            // What follows decides too: "ROUND" goes on as a name, "R(" is a function call and
            // "C!" a sheet name, none of them a reference.
            const bool termina = j >= t.size() || (!EsDeNombre(t[j]) && t[j] != '(' && t[j] != '!');
            if (ok && termina && (tieneFila || tieneColumna)) {
                const long f = fRel ? fila + fn : fn;
                const long k = cRel ? columna + cn : cn;
                const bool fueraFila = tieneFila && (f < 1 || f > kFilasHoja);
                const bool fueraColumna = tieneColumna && (k < 1 || k > kColumnasHoja);
                // One coordinate off the sheet spoils the whole reference: "R[-5]C" in row 5 would
                // be row 0.
                if (fueraFila || fueraColumna) {
                    r += "#REF!";
                } else if (tieneFila && tieneColumna) {
                    r += (cRel ? "" : "$") + LetrasColumna(static_cast<int>(k)) + (fRel ? "" : "$") +
                         std::to_string(f);
                } else {  // a whole row or column: "2:2", or one end of "2:4"
                    const std::string n = tieneFila ? (fRel ? "" : "$") + std::to_string(f)
                                                    : (cRel ? "" : "$") + LetrasColumna(static_cast<int>(k));
                    // Alone, "R2" must be doubled into "$2:$2"; in "R2:R4" the ':' after the first
                    // end, and the one already written before the second, give "$2:$4".
                    const bool enRango = (j < t.size() && t[j] == ':') || (!r.empty() && r.back() == ':');
                    r += enRango ? n : n + ":" + n;
                }
                i = j;
                continue;
            }
        }
        // Any other name or number is copied whole, so that a reference is never read inside one.
        if (EsDeNombre(c)) {
            size_t j = i;
            while (j < t.size() && EsDeNombre(t[j])) ++j;
            r.append(t.substr(i, j - i));
            i = j;
            continue;
        }
        r += c;
        ++i;
    }
    return r;
}

} // namespace orva
