// AGR and CAT over real statements: the codes written, recoding, scaling, REP,
// and the refusals when the destination list is too short.
#include <gtest/gtest.h>

#include "platform/texto.h"
#include "records/valores.h"
#include "proyecto_edicion.h"

namespace orva::prueba {
namespace {

// Takes a single-case project through whole edition runs: Proyecto sets the text of the case,
// Corre runs a program on it, and the checks read back the case, the temporaries and the error
// text. The project must exist before Corre, since the program works on its case.
class Comandos : public ConProyectoEdicion {
protected:
    // Columns 1-4 a code list, 5-7 sources, 21-23 yes/no columns.
    void Proyecto(const std::string& caso) { Crea(30, {caso}, {{"S21", 21, 1, "Marca A"}, {"S22", 22, 1, "Marca B"}, {"S23", 23, 1, "Marca C"}}); }
};

TEST_F(Comandos, AgrAddsRecodesScalesAndDropsRepetitions) {
    struct Fila { std::string columnas, edicion, resultado; };
    // Empty sources are skipped and a code already present is dropped, so 3 and 5 added to 13 give
    // 135. Recoding and scaling also reach the codes already in the destination: POR 2 turns 1, 3,
    // 5 into 2, 6, 10, with 10 written as 0, and EF 2 1 gives 3, 7, 11, with 11 written as X.
    // Beside sources, V limits which codes are taken, so V 1 2 3 leaves 5 out.
    const Fila casos[] = {
        {"13  3 5", "1/4,AGR 5/7", "135 3 5"},
        {"13  3 5", "1/4,AGR 5/7,REP", "13353 5"},
        {"1      ", "1/4,AGR,V 7 8", "178 "},
        {"13  3 5", "1/4,AGR 5/7,V 1 2 3", "13  3 5"},
        {"13  3 5", "1/4,AGR 5/7,POR 2", "260 3 5"},
        {"13  3 5", "1/4,AGR 5/7,E 3 -", "15  3 5"},
        {"13  3 5", "1/4,AGR 5/7,E 1 2 * 9", "29  3 5"},
        {"13  3 5", "1/4,AGR 5/7,EF 2 1", "37X 3 5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edicion);
        Proyecto(c.columnas);
        Corre(c.edicion);
        ASSERT_EQ(s.MensajeError, "");
        EXPECT_EQ(Caso(1).substr(0, c.resultado.size()), c.resultado);
    }
}

TEST_F(Comandos, AgrWithTooFewDestinationsWritesNothing) {
    // Columns 1 to 4 are already full, so 5 and 6 find no room.
    Proyecto("123456 ");
    Corre("1/4,AGR 5/7");
    const std::string esperado = "Caso 1\n No alcanzan las variables en\n";
    EXPECT_EQ(s.MensajeError.substr(0, esperado.size()), esperado);
    EXPECT_EQ(Recorta(s.MensajeError.substr(esperado.size())), "1/4,AGR 5/7");
    EXPECT_EQ(Caso(1).substr(0, 7), "123456 ");
    EXPECT_FALSE(s.Sintaxis.Temp.CasoCalculado[1]);
}

TEST_F(Comandos, AgrIntoTemporariesWithDecimals) {
    Proyecto("    3 5");
    Corre("DEC L(3)\r\nL,AGR 5/7,POR 0.5,D 1");
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(Temporal(1, 1), 1.5f);
    EXPECT_EQ(Temporal(2, 1), 2.5f);
    // Two sources hold codes, so the third temporary must hold the empty value, not 0.
    EXPECT_EQ(Temporal(3, 1), static_cast<float>(ValorVacio));
}

TEST_F(Comandos, CatWritesPositionsAndTitlesItsDestination) {
    std::string caso(30, ' ');
    // Old codes fill all three destinations, so the blanks expected later show that CAT clears
    // those it does not use.
    caso.replace(0, 3, "999");
    caso[21] = '1';   // column 22
    Proyecto(caso);
    Corre("DEC CATS(3) Marcas\r\nCATS,CAT 21/23,V 1\r\n1/3,CAT 21/23,V 1");
    ASSERT_EQ(s.MensajeError, "");
    // Column 22 is the second of 21/23, hence position 2.
    EXPECT_EQ(Temporal(1, 1), 2.f);
    EXPECT_EQ(Temporal(2, 1), static_cast<float>(ValorVacio));
    EXPECT_EQ(Temporal(3, 1), static_cast<float>(ValorVacio));
    EXPECT_EQ(Caso(1).substr(0, 3), "2  ");
    const auto& titulos = s.Sintaxis.Temp.TitulosTemporarias;
    EXPECT_EQ(titulos[1], "CATS(3) MarcasMarca A (1) Marca B (2) Marca C (3) ");
    EXPECT_EQ(titulos[2], "titulo (0)");

    // Without V values every destination is emptied.
    Corre("1/3,CAT 21/23");
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(Caso(1).substr(0, 3), "   ");
}

TEST_F(Comandos, CatWithTooFewDestinationsStops) {
    std::string caso(30, ' ');
    caso.replace(0, 2, "77");
    caso.replace(20, 3, "111");
    Proyecto(caso);
    // Three sources hold 1, but there are just two destinations.
    Corre("1/2,CAT 21/23,V 1");
    const std::string esperado = "NO ALCANZAN LAS VARIABLES EN\n";
    EXPECT_EQ(s.MensajeError.substr(0, esperado.size()), esperado);
    EXPECT_EQ(Caso(1).substr(0, 2), "77");   // the case is not written
}

} // namespace
} // namespace orva::prueba
