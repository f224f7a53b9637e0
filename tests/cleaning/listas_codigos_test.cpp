// Code lists and recode lists read in place.
#include <gtest/gtest.h>

#include <vector>

#include "cleaning/listas_codigos.h"

namespace orva {
namespace {

constexpr float R = static_cast<float>(MarcaRango);
constexpr float X = static_cast<float>(ValorCualquiera);

TEST(ListasCodigos, CodigosYRangos) {
    // Element 0 unused, as in the pool of the rules.
    const std::vector<float> l{0, 1, R, 3, 5, R, 9, 7, 8, static_cast<float>(ValorVacio)};
    struct Caso {
        float valor;
        bool dentro;
    };
    for (const Caso& c : {Caso{1, true}, {3, true}, {4, true}, {5, true}, {2, false}, {6, false}, {8, true},
                          {static_cast<float>(ValorVacio), true}, {7, false}})
        EXPECT_EQ(EstaEnLista(c.valor, l.data(), 1, 9), c.dentro) << c.valor;
    // A range whose low end is above its high end holds nothing; 8 is read as a code after it.
    EXPECT_FALSE(EstaEnLista(1, l.data(), 0, 9));   // no list
    EXPECT_FALSE(EstaEnLista(1, l.data(), 2, 1));   // empty list
    // A range cut short by the end of the list holds nothing and reads nothing past it.
    EXPECT_FALSE(EstaEnLista(3, l.data(), 2, 3));
}

// The list with its table of whole codes answers as the list itself: codes and
// ranges (whole, with decimals, reaching past the table), blanks and the other
// special values, decimals, negatives, values past the table, lists cut short.
TEST(ListasCodigos, LaTablaDeCodigosResponde) {
    const std::vector<float> l{0, 1, R, 3, 5, 0, R, 2.5f, 250.5f, 300, R, -4, -2, 0.25f,
                               static_cast<float>(ValorVacio), R, 7, 6};
    std::vector<float> valores{static_cast<float>(ValorVacio), static_cast<float>(ValorNoNumerico),
                               static_cast<float>(ValorPuntos), X, R, -0.0f, 0.25f, 0.5f, 2.5f, 250.5f,
                               255.5f, 256, 299, 300, 1e9f, -1e9f};
    for (int v = -10; v <= 320; ++v) valores.push_back(static_cast<float>(v));
    for (int32_t primero : {0, 1, 2, 6, 11}) {
        for (int32_t ultimo : {0, 1, 5, 7, 9, 13, 15, 16, 17}) {
            const ListaConTabla lista(l.data(), primero, ultimo);
            for (float v : valores)
                EXPECT_EQ(lista.Contiene(v), EstaEnLista(v, l.data(), primero, ultimo)) << primero << " " << ultimo << " " << v;
        }
    }
    EXPECT_FALSE(ListaConTabla().Contiene(1));   // no list
}

TEST(ListasCodigos, Recodificacion) {
    const std::vector<float> l{0, 1, 10, X, 0, 2, 20, X, 99, 5};
    EXPECT_EQ(Recodifica(1, l.data(), 1, 8), 10);
    EXPECT_EQ(Recodifica(2, l.data(), 1, 8), 20);
    EXPECT_EQ(Recodifica(3, l.data(), 1, 8), 99);   // the last "any other" pair counts
    EXPECT_EQ(Recodifica(3, l.data(), 1, 2), 3);    // no "any other": unchanged
    EXPECT_EQ(Recodifica(X, l.data(), 1, 8), 0);    // ValorCualquiera matches the first such from exactly
    EXPECT_EQ(Recodifica(7, l.data(), 0, 8), 7);    // no list
    EXPECT_EQ(Recodifica(X, l.data(), 1, 3), X);    // an odd last element is never a from
}

} // namespace
} // namespace orva
