#include "imports/codigos_importados.h"

#include <charconv>
#include <cmath>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/codificacion.h"
#include "project/compilador_estructura.h"
#include "sesion/sesion.h"

namespace orva {

std::string TextoNumeroImportado(double valor) {
    if (!std::isfinite(valor)) return "";
    if (valor == 0) return "0";   // also -0
    // Fifteen significant digits first, so that the noise of a computed value
    // (0.1 + 0.2) does not widen its field: 0.30000000000000004 is 0.3.
    char b[400];
    auto r = std::to_chars(b, b + sizeof b, valor, std::chars_format::scientific, 14);
    double redondo = valor;
    if (r.ec == std::errc()) std::from_chars(b, r.ptr, redondo);
    r = std::to_chars(b, b + sizeof b, redondo, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(b, r.ptr) : TextoDoble(valor);
}

std::string TextoCodigo(std::string_view valor, int ancho) {
    std::string t = Recorta(valor);
    if (ancho >= 2) {
        auto n = LeeNumero(t);
        if (n && *n == 0) return std::string(static_cast<size_t>(ancho), '0');
    }
    return t;
}

std::string VerificaCodigo(Sesion& s, const std::string& codigo, int ancho) {
    const std::string invalido = "el código " + codigo + " no se puede representar (los códigos van de 1 a 9999)";
    if (codigo.empty() || codigo.size() > static_cast<size_t>(ancho) || codigo.find(' ') != std::string::npos)
        return invalido;
    const std::string anterior = s.MensajeError;
    std::string compilado;
    double valor = 0;
    const bool leido = LeeCodigoCategoria(s, codigo, compilado, valor);
    s.MensajeError = anterior;
    if (!leido || !(valor >= 1 && valor <= 9999)) return invalido;
    const std::string campo = std::string(static_cast<size_t>(ancho) - codigo.size(), ' ') + codigo;
    const double enCampo = DecodificaCampo(s, campo, ancho);
    if (static_cast<float>(enCampo) != static_cast<float>(valor))
        return "el código " + codigo + " se leería como " + TextoDoble(valor) + " y el dato como " + TextoDoble(enCampo);
    return "";
}

} // namespace orva
