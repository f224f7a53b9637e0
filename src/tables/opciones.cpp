#include "tables/opciones.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"

namespace orva {

std::string ValorOpcion(const Sesion& s, std::string_view clave, unsigned textos) {
    const std::string* fuentes[] = {&s.Tablas.OpcionesGenerales, &s.Constructor.EjeX.Peje,
                                    &s.Constructor.EjeY.Peje, &s.Tablas.PropiedadesTabla};
    std::string valor;
    for (unsigned t = 0; t < 4; ++t) {
        if (!(textos & (1u << t))) continue;
        std::string hallado = BuscaClausula(*fuentes[t], clave);
        if (!hallado.empty()) valor = std::move(hallado);
    }
    return valor;
}

double NumeroOpcion(std::string_view valor) { return Val(valor); }

namespace {

template <typename T>
T LeeEnteroSaturado(std::string_view valor) {
    double v = RedondeaPar(Val(valor));
    // Out of range values saturate rather than wrap.
    v = std::clamp(v, static_cast<double>(std::numeric_limits<T>::min()),
                   static_cast<double>(std::numeric_limits<T>::max()));
    return static_cast<T>(v);
}

} // namespace

int16_t EnteroOpcion(std::string_view valor) { return LeeEnteroSaturado<int16_t>(valor); }
int32_t EnteroLargoOpcion(std::string_view valor) { return LeeEnteroSaturado<int32_t>(valor); }

bool TieneDigito(std::string_view conjunto, char digito) {
    return conjunto.find(digito) != std::string_view::npos;
}

OpcionesTabla LeeOpcionesTabla(const Sesion& s) {
    constexpr unsigned GYP = EnGenerales | EnEjeY | EnPropiedades;
    OpcionesTabla o;
    // A key no text holds keeps the default of the struct.
    auto lee = [&](std::string_view clave, unsigned textos, auto&& asigna) {
        std::string v = ValorOpcion(s, clave, textos);
        if (!v.empty()) asigna(v);
    };
    lee("Avh", EnTodos, [&](const std::string& v) { o.Avh = v; });
    lee("DecP", EnTodos, [&](const std::string& v) { o.DecP = EnteroOpcion(v); });
    lee("DecM", EnTodos, [&](const std::string& v) { o.DecM = EnteroOpcion(v); });
    lee("Bmd", EnTodos, [&](const std::string& v) { o.Bmd = v; });
    lee("SP", EnTodos, [&](const std::string& v) { o.Sp = EnteroOpcion(v); });
    lee("IDIOMA", EnTodos, [&](const std::string& v) { o.Idioma = EnteroOpcion(v); });
    lee("CERO", EnTodos, [&](const std::string& v) { o.Cero = Recorta(v); });
    lee("PM", GYP, [&](const std::string& v) { o.Pm = EnteroOpcion(v); });
    lee("NOTAS", GYP, [&](const std::string& v) { o.Notas = EnteroOpcion(v); });
    lee("O", GYP, [&](const std::string& v) { o.O = EnteroOpcion(v); });
    lee("LIMCAB", EnGenerales | EnEjeX | EnPropiedades,
        [&](const std::string& v) { o.LimCab = EnteroLargoOpcion(v); });
    lee("OX", GYP, [&](const std::string& v) {
        for (const std::string& pieza : Divide(Recorta(v), " ")) o.Ox.push_back(Val(pieza));
    });
    lee("IM", GYP, [&](const std::string& v) { o.Im = static_cast<float>(Val(v)); });
    lee("I0", GYP, [&](const std::string& v) { o.I0 = Recorta(v) != "0"; });
    lee("Test", EnTodos, [&](const std::string& v) { o.Test = v; });
    lee("BaseTest", EnTodos, [&](const std::string& v) { o.BaseTest = v; });
    lee("TestC", EnEjeY, [&](const std::string& v) { o.TestC = v; });
    return o;
}

} // namespace orva
