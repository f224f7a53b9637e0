#include "syntax/clausulas.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/texto.h"

namespace orva {

namespace {

// Where the key read from `r` ends when the text holds it there, read without
// regard to case and with the blanks after each comma dropped; npos when it
// does not hold it.
size_t TrasLaClave(std::string_view texto, size_t r, std::string_view clave) {
    for (const char c : clave) {
        if (r >= texto.size() || MayusculaCp1252(texto[r]) != MayusculaCp1252(c)) return std::string_view::npos;
        if (texto[r++] == ',')
            while (r < texto.size() && texto[r] == ' ') ++r;
    }
    return r;
}

// The clause that begins at `r` (past a comma and the blanks after it): when
// its key is `clave`, its value into `valor` (true); else nothing (false).
bool ValorDeClausula(std::string_view texto, size_t r, std::string_view clave, std::string& valor) {
    const size_t fin = TrasLaClave(texto, r, clave);
    if (fin == std::string_view::npos) return false;
    if (fin < texto.size() && texto[fin] != ' ' && texto[fin] != ',') return false;
    const size_t siguiente = texto.find(',', fin);
    const std::string_view resto =
        texto.substr(fin, siguiente == std::string_view::npos ? std::string_view::npos : siguiente - fin);
    const size_t a = resto.find_first_not_of(' ');
    valor.clear();
    if (a != std::string_view::npos) valor.assign(resto.substr(a, resto.find_last_not_of(' ') - a + 1));
    valor += ' ';
    return true;
}

// Each clause of `texto`, where it begins past its comma and the blanks after
// it, to `f` until it answers true. Read in place, a comma at a time: blanks
// after a comma are not part of the clause, and a value holds no comma, so
// nothing of the text is copied.
template <class F>
void RecorreClausulas(std::string_view texto, F&& f) {
    for (size_t coma = texto.find(','); coma != std::string_view::npos; coma = texto.find(',', coma + 1)) {
        size_t r = coma + 1;
        while (r < texto.size() && texto[r] == ' ') ++r;
        if (f(r)) return;
    }
}

} // namespace

void BuscaClausula(std::string_view texto, std::string_view clave, std::string& valor) {
    valor.clear();
    RecorreClausulas(texto, [&](size_t r) { return ValorDeClausula(texto, r, clave, valor); });
}

void BuscaClausulas(std::string_view texto, const std::vector<std::string_view>& claves,
                    std::vector<std::string>& valores) {
    valores.assign(claves.size(), std::string());
    // A clause can only be of the keys that begin with its first character, upper-cased:
    // the keys sorted by it, and where those of each begin and end. An empty key is of every clause.
    std::vector<size_t> orden, vacias;
    for (size_t i = 0; i < claves.size(); ++i) (claves[i].empty() ? vacias : orden).push_back(i);
    auto inicial = [&](size_t i) { return static_cast<unsigned char>(MayusculaCp1252(claves[i][0])); };
    std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return inicial(a) < inicial(b); });
    std::array<std::pair<size_t, size_t>, 256> de{};
    for (size_t j = 0; j < orden.size(); ++j) {
        auto& [desde, hasta] = de[inicial(orden[j])];
        if (desde == hasta) desde = j;
        hasta = j + 1;
    }
    std::vector<char> halladas(claves.size(), 0);
    size_t quedan = claves.size();
    auto prueba = [&](size_t i, size_t r) {
        if (halladas[i] || !ValorDeClausula(texto, r, claves[i], valores[i])) return;
        halladas[i] = 1;
        --quedan;
    };
    RecorreClausulas(texto, [&](size_t r) {
        for (size_t i : vacias) prueba(i, r);
        if (r < texto.size()) {
            const auto [desde, hasta] = de[static_cast<unsigned char>(MayusculaCp1252(texto[r]))];
            for (size_t j = desde; j < hasta; ++j) prueba(orden[j], r);
        }
        return quedan == 0;
    });
}

namespace {

// What may stand between the comma, the word "pass" and the password: blanks,
// tabs (a tab reads as a blank to the user), and a brace, which is that of a
// block that the expansion turns into a blank: "{pass x}" after a comma writes a
// password out too.
bool SeparaClave(char c) { return c == ' ' || c == '\t' || c == '{'; }

// Where the value begins of the clause that the comma at `coma` opens, when that
// clause is a password ("pass" and a blank); npos otherwise.
size_t InicioDeClave(std::string_view t, size_t coma) {
    size_t k = coma + 1;
    while (k < t.size() && SeparaClave(t[k])) ++k;
    if (k + 4 >= t.size() || !IgualesSinMayusculas(t.substr(k, 4), "PASS") || !SeparaClave(t[k + 4]))
        return std::string_view::npos;
    return k + 5;
}

// The value runs to the next comma or end of statement: whatever else it holds
// (" : " too) is the user's password. Messages quote the user's text through
// the mask before they put their reason after it.
size_t FinDeClave(std::string_view t, size_t desde) { return std::min(t.find_first_of(",;\r\n", desde), t.size()); }

// The comma that opens the clause holding `posicion` in its statement; npos when none.
size_t ComaDeClausula(std::string_view t, size_t posicion) {
    const size_t inicio = t.find_last_of(";\r\n", posicion);
    const size_t coma = t.rfind(',', posicion);
    return coma == std::string_view::npos || (inicio != std::string_view::npos && inicio > coma) ? std::string_view::npos
                                                                                                 : coma;
}

} // namespace

std::string OcultaClaves(std::string_view texto, size_t desde, size_t hasta) {
    hasta = std::min(hasta, texto.size());
    if (desde >= hasta) return std::string();
    if (EnValorDeClave(texto, desde)) return "****";
    // With room for what a message puts around it: a quote may be megabytes long.
    std::string r;
    r.reserve(hasta - desde + 64);
    size_t hecho = desde;
    // The clause the part begins in, whose value may begin further on, and then
    // every clause that begins in the part.
    size_t coma = ComaDeClausula(texto, desde);
    if (coma == std::string_view::npos) coma = texto.find(',', desde);
    for (; coma < hasta; coma = texto.find(',', coma + 1)) {
        const size_t valor = InicioDeClave(texto, coma);
        if (valor >= hasta || valor < desde) continue;   // before the part: the value ended before it too
        const size_t fin = FinDeClave(texto, valor);
        if (Recorta(texto.substr(valor, fin - valor)).empty()) continue;   // nothing to hide
        r.append(texto.substr(hecho, valor - hecho));
        r += "****";
        hecho = std::min(fin, hasta);
        coma = fin - 1;   // a value holds no comma: the next clause begins at or after its end
    }
    r.append(texto.substr(hecho, hasta - hecho));
    return r;
}

bool EnValorDeClave(std::string_view texto, size_t posicion) {
    if (posicion >= texto.size()) return false;
    const size_t coma = ComaDeClausula(texto, posicion);
    if (coma == std::string_view::npos) return false;
    const size_t valor = InicioDeClave(texto, coma);
    return valor != std::string_view::npos && posicion >= valor && posicion < FinDeClave(texto, valor);
}

} // namespace orva
