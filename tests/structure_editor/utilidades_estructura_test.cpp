// The net generator and the repair of UTF-8 text read as Windows-1252.
#include <gtest/gtest.h>

#include "structure_editor/utilidades_estructura.h"

namespace orva {
namespace {

TEST(Netos, UnNetoPorTitulo) {
    struct Caso {
        const char* seleccion;
        const char* netos;
    };
    // A piece that starts with a whole or decimal number adds that code to the current net, and
    // other text opens a new net: 2015 Ventas gives code 2015, but 1e3 no is a title. Codes ahead
    // of the first title stay outside parentheses, and a title without codes gets @j0 ().
    const Caso casos[] = {
        {"Edad\r\n1 Menos de 30\r\n2 De 30 a 50\r\n3 Más de 50", "\r\n Edad (1 2 3)"},
        {"Marca\r\nPrecio\r\n1 Bajo", "\r\n Marca @j0 ()\r\n Precio (1)"},
        {"1 uno\r\n-2 dos\r\nTotal\r\n3", "1 -2 \r\n Total (3)"},
        {"Ventas\r\n2015 Ventas\r\n\r\n  ", "\r\n Ventas (2015)"},
        {"¡Comentado\r\n1 a;Otro;2", "\r\n Comentado (1)\r\n Otro (2)"},
        {"1.5 medio\r\n+3 mas\r\n1e3 no", "1.5 +3 \r\n 1e3 no @j0 ()"},
    };
    for (const Caso& c : casos) EXPECT_EQ(GeneraNetos(c.seleccion), c.netos) << c.seleccion;
}

TEST(ReparaUtf8, CadaSecuenciaEnSuOrden) {
    struct Caso {
        const char* mal;
        const char* bien;
    };
    // Longer sequences must win over their prefixes: E2 80 A6 gives three dots, while E2 80 before
    // an unlisted 98 gives a quote and leaves the 98. Literals are split after a hex escape
    // because it would swallow a following hex digit such as a.
    const Caso casos[] = {
        {"Ma\xC3\xB1" "ana", "Mañana"},
        {"a\xE2\x80\x93" "b", "a b"},
        {"\xE2\x80\x9C" "hola\xE2\x80\x9D", "\"hola\""},
        {"espera\xE2\x80\xA6", "espera..."},
        {"1\xC2\xBA \xC2\xBF" "qu\xC3\xA9?", "1° ¿qué?"},
        {"\xC3\x91" "and\xC3\xBA \xC3\x89" "xito \xC3\x8D" "ndice \xC3\x93" "leo \xC3\x9A" "til", "Ñandú Éxito Índice Óleo Útil"},
        {"d\xC3\xAD" "a \xC3\xA1rbol \xC3\xB3" "leo \xC3\xBA" "til", "día árbol óleo útil"},
        {"no\xC2\xA0" "break \xE2\x80\x98x", "no \xA0" "break \"\x98x"},
    };
    for (const Caso& c : casos) EXPECT_EQ(ReparaUtf8(c.mal), c.bien) << c.mal;
}

} // namespace
} // namespace orva
