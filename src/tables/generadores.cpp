#include "tables/generadores.h"

#include "platform/texto.h"
#include "tables/eje_n.h"
#include "tables/eje_tipos.h"

namespace orva {

namespace {

// Categorical (N, S), numeric (D), metric (M), column-list (P) and
// element-list (every other letter) axes.
constexpr TipoEje Tipos[] = {
    {'N', "categórico (N)", GeneraEjeN},
    {'S', "categórico (S)", GeneraEjeN},
    {'D', "numérico (D)", GeneraEjeD},
    {'M', "métrico (M)", GeneraEjeM},
    {'P', "lista de columnas (P)", GeneraEjeP},
    {'\0', "lista de elementos", GeneraEjeL},
};

} // namespace

std::span<const TipoEje> TiposEje() { return Tipos; }

const TipoEje& BuscaTipoEje(std::span<const TipoEje> tipos, char letra) {
    const char l = MayusculaCp1252(letra);
    for (const TipoEje& t : tipos)
        if (t.Letra == l || t.Letra == '\0') return t;
    return tipos.back();
}

} // namespace orva
