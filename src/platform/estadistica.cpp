// Formats and value texts of .sav files, shared by the reader and the writer.
#include "platform/estadistica.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"

namespace orva {

bool LeeFormatoSav(std::string_view texto, FormatoSav& formato) {
    size_t i = 0;
    while (i < texto.size() && std::isalpha(static_cast<unsigned char>(texto[i]))) ++i;
    if (i == 0 || i == texto.size()) return false;
    FormatoSav f;
    f.tipo = Mayusculas(texto.substr(0, i));
    f.decimales = 0;
    const char* p = texto.data() + i;
    const char* fin = texto.data() + texto.size();
    auto r = std::from_chars(p, fin, f.ancho);
    if (r.ec != std::errc() || f.ancho <= 0) return false;
    if (r.ptr != fin) {
        if (*r.ptr != '.') return false;
        auto d = std::from_chars(r.ptr + 1, fin, f.decimales);
        if (d.ec != std::errc() || d.ptr != fin || f.decimales < 0) return false;
    }
    formato = f;
    return true;
}

std::string TextoFormatoSav(const FormatoSav& formato) {
    std::string t = formato.tipo + std::to_string(formato.ancho);
    if (formato.tipo != "A" && formato.decimales > 0) t += "." + std::to_string(formato.decimales);
    return t;
}

std::string TextoValorSav(const VariableSav& variable, const ValorSav& valor) {
    if (variable.esTexto) return RecortaDerecha(valor.texto);
    if (valor.perdidoSistema || !std::isfinite(valor.numero)) return "";
    const int decimales = std::clamp(variable.formato.decimales, 0, 16);
    std::string patron = "0";
    if (decimales > 0) patron += "." + std::string(static_cast<size_t>(decimales), '0');
    return FormatoNumero(valor.numero, patron);
}

} // namespace orva
