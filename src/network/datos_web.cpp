#include "network/datos_web.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace orva {

namespace {

// A whole number in a fixed field, blanks around it allowed.
std::optional<int64_t> Campo(std::string_view linea, size_t desde, size_t largo) {
    if (desde >= linea.size()) return std::nullopt;
    std::string_view t = linea.substr(desde, largo);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int64_t v = 0;
    auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || fin != t.data() + t.size()) return std::nullopt;
    return v;
}

} // namespace

std::string_view SiguienteLineaDatosWeb(std::string_view respuesta, size_t& desde) {
    size_t fin = respuesta.find('\n', desde);
    if (fin == std::string_view::npos) fin = respuesta.size();
    std::string_view linea = respuesta.substr(desde, fin - desde);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    desde = fin + 1;
    return linea;
}

bool EsLineaDeDatosWeb(std::string_view linea) {
    if (linea.size() < 6) return false;
    for (size_t i = 0; i < 6; ++i)
        if (linea[i] < '0' || linea[i] > '9') return false;
    return true;
}

int32_t VerificaDatosWeb(std::string_view respuesta, const std::function<bool()>& cede, size_t* probado) {
    size_t desde = 0;
    bool primera = true, conCola = false;
    int64_t largo = 0, lineas = 0, total = 0, impares = 0, pares = 0;
    while (desde < respuesta.size()) {
        if (cede && cede()) return VerificacionCorrecta;
        const std::string_view linea = SiguienteLineaDatosWeb(respuesta, desde);
        if (primera) {
            primera = false;
            if (linea.starts_with("HEADER")) {
                const std::optional<int64_t> l = Campo(linea, 6, 10);
                if (!l || *l < 6) return SinCabecera;
                largo = *l;
                continue;
            }
            const bool html = linea.find('<') != std::string_view::npos && linea.find('>') != std::string_view::npos;
            return html ? RespuestaHtml : SinCabecera;
        }
        if (EsLineaDeDatosWeb(linea)) {
            if (conCola) return LineaDesconocida;
            if (static_cast<int64_t>(linea.size()) != largo) return LargoDeLinea;
            ++lineas;
            total += largo;
            for (size_t i = 0; i < linea.size(); ++i)
                (i % 2 == 0 ? impares : pares) += static_cast<unsigned char>(linea[i]);
            continue;
        }
        if (linea.starts_with("TRAILER")) {
            if (Campo(linea, 7, 20) != lineas) return CuentaDeLineas;
            if (Campo(linea, 27, 20) != total) return TotalDeCaracteres;
            if (Campo(linea, 47, 20) != impares) return SumaImpares;
            if (Campo(linea, 67, 20) != pares) return SumaPares;
            conCola = true;
            if (probado) *probado = std::min(desde, respuesta.size());
            continue;
        }
        if (linea.starts_with("TIEMPOS")) return conCola ? VerificacionCorrecta : CuentaDeLineas;
        return LineaDesconocida;
    }
    if (primera) return SinCabecera;
    return conCola ? VerificacionCorrecta : CuentaDeLineas;
}

} // namespace orva
