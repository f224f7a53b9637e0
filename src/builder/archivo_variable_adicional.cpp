#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "builder/variable_adicional.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/escape_estructura.h"
#include "records/valores.h"

namespace orva {

namespace {

// A CR cannot stand inside a line of the format: it would end it.
std::string SinRetorno(const std::string& texto) {
    std::string r = Reemplaza(texto, "\r\n", "\n");
    for (char& c : r)
        if (c == '\r') c = '\n';
    return r;
}

// The lines of the text: each ends at CR (an LF right after it is skipped),
// never at a lone LF. What follows the last CR is a line when it is not empty.
std::vector<std::string_view> Lineas(std::string_view texto) {
    std::vector<std::string_view> lineas;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        const size_t cr = texto.find('\r', inicio);
        if (cr == std::string_view::npos) {
            lineas.push_back(texto.substr(inicio));
            break;
        }
        lineas.push_back(texto.substr(inicio, cr - inicio));
        inicio = cr + 1;
        if (inicio < texto.size() && texto[inicio] == '\n') ++inicio;
    }
    return lineas;
}

// A count: a whole number, blanks around it allowed.
bool LeeCuenta(std::string_view linea, long long& n) {
    const std::string t = Recorta(linea);
    const char* fin = t.data() + t.size();
    const auto r = std::from_chars(t.data(), fin, n);
    return !t.empty() && r.ec == std::errc() && r.ptr == fin;
}

} // namespace

std::string TextoVariableAdicional(const DatosEje& eje) {
    const int32_t n = eje.Elementos();
    std::string t = SinRetorno(eje.Peje) + "\r\n" + TextoEntero(n) + "\r\n";
    for (int32_t i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        t += EscapaArrobasLiterales(SinRetorno(eje.Neje[k])) + "\r\n";
        t += SinRetorno(k < eje.Feje.size() ? eje.Feje[k] : std::string()) + "\r\n";
        t += (k < eje.Meje.size() ? eje.Meje[k].Texto() : std::string()) + "\r\n";
    }
    const int32_t m = eje.Weje.Alto;
    const int32_t L = n >= 1 && eje.Meje.size() > 1 ? static_cast<int32_t>(eje.Meje[1].Largo()) : 0;
    t += TextoEntero(m) + "\r\n";
    for (int32_t r = 1; r <= m; ++r)
        for (int32_t j = 0; j <= L; ++j)
            t += TextoReal(j <= eje.Weje.Ancho ? eje.Weje(r, j) : 0.0f) + "\r\n";
    return t;
}

bool LeeVariableAdicional(std::string_view texto, DatosEje& eje, std::string& error) {
    const std::vector<std::string_view> lineas = Lineas(texto);
    const size_t total = lineas.size();
    size_t p = 0;
    auto falla = [&](const std::string& que) {
        error = que + " (línea " + TextoEntero(static_cast<long long>(p) + 1) + ")";
        return false;
    };
    if (total < 1) return falla("Falta el texto del eje");
    DatosEje r = eje;
    r.Peje = std::string(lineas[p++]);

    long long n = 0;
    if (p >= total || !LeeCuenta(lineas[p], n)) return falla("Falta el número de elementos");
    if (n < 1) return falla("El número de elementos no es válido");
    if (static_cast<unsigned long long>(n) > (total - p - 1) / 3) return falla("Faltan elementos");
    ++p;
    r.Neje.assign(static_cast<size_t>(n) + 1, "");
    r.Feje.assign(static_cast<size_t>(n) + 1, "");
    r.Meje.assign(static_cast<size_t>(n) + 1, ConjuntoCasos());
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        r.Neje[i] = ArrobasLiteralesLeidas(lineas[p++]);
        r.Feje[i] = std::string(lineas[p++]);
        // Every mask covers the base's cases, one "1" or "0" each: any other
        // would count cases that are not there or miss some that are.
        const std::string_view mascara = lineas[p];
        if (mascara.find_first_not_of("01") != std::string_view::npos ||
            (i > 1 && mascara.size() != r.Meje[1].Largo()))
            return falla("Máscara no válida");
        r.Meje[i] = ConjuntoCasos(mascara);
        ++p;
    }

    long long m = 0;
    if (p >= total || !LeeCuenta(lineas[p], m)) return falla("Falta el número de filas numéricas");
    if (m < 0) return falla("El número de filas numéricas no es válido");
    ++p;
    const size_t L = r.Meje[1].Largo();
    if (m > 0 && static_cast<unsigned long long>(m) > (total - p) / (L + 1)) return falla("Faltan valores numéricos");
    r.Weje.Redimensiona(static_cast<int32_t>(m), static_cast<int32_t>(L));
    for (int32_t f = 1; f <= r.Weje.Alto; ++f)
        for (int32_t j = 0; j <= r.Weje.Ancho; ++j) {
            const std::optional<double> v = LeeNumero(lineas[p]);
            if (!v || !(std::fabs(*v) < 3.5e38)) return falla("Valor numérico no válido");
            ++p;
            constexpr double maximo = std::numeric_limits<float>::max();
            const double x = std::fmax(-maximo, std::fmin(maximo, *v));
            // Older files wrote seven significant digits: the empty value came out rounded.
            r.Weje(f, j) = std::fabs(x - ValorVacio) < 2 ? static_cast<float>(ValorVacio) : static_cast<float>(x);
        }
    eje = std::move(r);
    return true;
}

} // namespace orva
