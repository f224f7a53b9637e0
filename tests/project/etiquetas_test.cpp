/*
 * Checks how a variable number becomes its title and labels: the structure is compiled from a
 * fixture on 40 columns, then each test reads labels through the session and compares whole
 * vectors. Slot 0 holds the title and slot k the label of code k. Numbers up to 40 are columns,
 * the next ones are temporaries, and special variables have constants of their own. Tests may
 * alter the session arrays directly, since the fixture is compiled again before each test.
 */
#include <gtest/gtest.h>

#include "estructura_prueba.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "project/traduccion.h"
#include "records/valores.h"

namespace orva::prueba {
namespace {

class Etiquetas : public ConEstructura {
protected:
    void SetUp() override {
        CargaFixture("columnas.qdx");
        ASSERT_EQ(s.MensajeError, "");
    }
    // The placeholder in `r` shows whether a failed call left the caller's vector alone. With
    // `marca` 0 an ordinary column gives its title only.
    std::vector<std::string> De(long v, int marca = 1) {
        std::vector<std::string> r{"sin tocar"};
        EtiquetasColumna(s, marca, v, r);
        return r;
    }
    // Works on its own copy because the expansion edits the text in place.
    std::string Resuelto(std::string texto) {
        ResuelveReferencias(s, texto);
        return texto;
    }
    using V = std::vector<std::string>;
};

TEST_F(Etiquetas, ColumnsTakeTheLabelsOfTheirMother) {
    V p3 = De(4);
    ASSERT_EQ(p3.size(), 11u);
    EXPECT_EQ(p3[0], "Marcas conocidas");
    EXPECT_EQ(p3[1], "Coca");
    EXPECT_EQ(p3[2], "Pepsi");
    EXPECT_EQ(p3[5], "");
    EXPECT_EQ(p3[10], "Otra");
    EXPECT_EQ(De(6), (V{"Marcas conocidas-3", "Coca", "Pepsi", "", "", "", "", "", "", "", "Otra"}));
    EXPECT_EQ(De(9), (V{"Nota producto B", "Mala", "Regular", "Buena"}));
    EXPECT_EQ(De(12), (V{"Gasto"}));          // no codes: the title alone
    EXPECT_EQ(De(1, 0), (V{"Sexo"}));
    EXPECT_EQ(s.MensajeError, "");
}

// The old error must be gone after a call that succeeds. In the rotation, the empty label of entry
// 1 is filled with the title of column 8, taken from its row, while entry 2 keeps "Segunda"
// although its row holds 9.
TEST_F(Etiquetas, SpecialVariablesAndRange) {
    s.MensajeError = "anterior";
    EXPECT_EQ(De(VariablePeso, 0), (V{"Peso"}));
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_EQ(De(VariableCaso), (V{"Caso Nº"}));
    EXPECT_EQ(De(VariableAleatoria), (V{"Número aleatorio 0-1"}));
    s.Tablas.EtiquetasRotacion = {"Marca", "", "Segunda"};
    s.Tablas.TablaRotaciones = {{}, {0, 8}, {0, 9}};
    EXPECT_EQ(De(VariableRotacion), (V{"Marca", "Nota producto A", "Segunda"}));

    EXPECT_EQ(De(41), (V{"sin tocar"}));
    EXPECT_EQ(s.MensajeError, "41: Columna fuera de rango");
    EXPECT_EQ(ui.UltimoMensaje(), "41: Columna fuera de rango");
    // The valid code 1 comes first, yet nothing of it reaches the output once "x" fails.
    s.Proyecto.Estructura.CodigosColumna[1] = Lista({"1", "x"});
    EXPECT_EQ(De(1), (V{"sin tocar"}));
    EXPECT_EQ(s.MensajeError, "x : VALOR NO PERMITIDO");
}

TEST_F(Etiquetas, AutomaticCodingGivesTheCodedTexts) {
    s.Tablas.AnchoAutomatico = 5;
    s.Tablas.ColumnasAutomaticas.assign(41, 0);
    s.Tablas.ColumnasAutomaticas[20] = -1;
    s.Tablas.TextosAutomaticos = Lista({"Lima ", "Cusco"});
    EXPECT_EQ(De(20, 0), (V{"Sexo según @T1-2", "Lima", "Cusco"}));
}

// The blank that ends an @A macro is consumed, and a blank is added at the end of the text, hence
// "Niño ". In @T, two numbers after the code are first and last positions: 2-3 of "Mujer" is "uj",
// and 9-9 is held to the last letter. A closing dash makes the second number a count dropped from
// the end, so 2-1- gives "uje". An unknown code gives question marks, which are cut likewise.
TEST_F(Etiquetas, Macros) {
    EXPECT_EQ(Recorta(De(20, 0)[0]), "Sexo según Mujer");
    EXPECT_EQ(Resuelto("Ni@A241 o"), "Niño ");
    EXPECT_EQ(Recorta(Resuelto("@A0 x @a65 B")), "@A0 x AB");
    struct Caso {
        const char* macro;
        const char* pieza;
    };
    for (Caso c : {Caso{"@T1-2-2-3", "uj"}, Caso{"@t1-2-0-0", "Mujer"}, Caso{"@T1-2-9-9", "r"},
                   Caso{"@T1-2-2-1-", "uje"}, Caso{"@TSEXO-1", "Hombre"}, Caso{"@T1-0", "Sexo"},
                   Caso{"@T1-7", "?????"}, Caso{"@T1-7-1-2", "??"}, Caso{"@T1-2-4-2", ""},
                   Caso{"@T1-2-0-1-", ""}, Caso{"@T4-X", "?????"}, Caso{"@T4-10", "Otra"}})
        EXPECT_EQ(Resuelto(std::string("[") + c.macro + " ]"), std::string("[") + c.pieza + " ] ") << c.macro;
}

// Even the valid @A65 after the failure stays unexpanded. Two messages appear: the lookup's own,
// then one with the text, the reference and the error.
TEST_F(Etiquetas, FailingMacroStopsTheExpansion) {
    std::string texto = "a @T41-1 b @A65 c";
    ResuelveReferencias(s, texto);
    EXPECT_EQ(s.MensajeError, "41: Columna fuera de rango");
    EXPECT_EQ(texto, "a @T41-1 b @A65 c ");
    ASSERT_EQ(ui.mensajes.size(), 2u);
    EXPECT_EQ(ui.mensajes[1].texto, "a @T41-1 b @A65 c \n41\n41: Columna fuera de rango");
}

// The text compiles without error; the loop shows only when labels are read. Column 1 refers to
// itself, while 2 and 3 refer to each other.
TEST_F(Etiquetas, SelfReferenceIsAnError) {
    Carga("-1 Uno @T1-1\r\n1 a\r\n-2 Dos\r\n1 @T3-1\r\n-3 Tres\r\n1 @T2-1\r\n");
    ASSERT_EQ(s.MensajeError, "");
    V r{"sin tocar"};
    EtiquetasColumna(s, 0, 1, r);
    EXPECT_EQ(s.MensajeError, "1: referencia circular en título o etiquetas");
    EXPECT_EQ(r, (V{"sin tocar"}));
    EtiquetasColumna(s, 1, 2, r);
    EXPECT_NE(s.MensajeError.find("referencia circular"), std::string::npos);

    s.Sintaxis.Temp.NumTemporarias = 1;
    s.Sintaxis.Temp.TitulosTemporarias = {"", "T1 Vuelta (=41)"};
    EtiquetasColumna(s, 1, 41, r);
    EXPECT_EQ(s.MensajeError, "41: referencia circular en título o etiquetas");
}

// Temporary i is variable 40 + i, so 41 to 46 here. Each label precedes its code in parentheses;
// without a (0) the title falls back to the name.
TEST_F(Etiquetas, Temporaries) {
    auto& t = s.Sintaxis.Temp;
    t.NumTemporarias = 6;
    t.TitulosTemporarias = {"",
                            "EDAD Edad del entrevistado (0) Joven (1) Mayor (2)",
                            "EDAD Joven (1) Mayor (2)",
                            "titulo (0)",
                            "MARCAS(3) Marcas conocidas",
                            "NIVEL Nivel (=SEXO)",
                            "MALO Uno (1) Dos (10000)"};
    EXPECT_EQ(De(41), (V{"Edad del entrevistado", "Joven", "Mayor"}));
    EXPECT_EQ(De(42)[0], "EDAD");
    EXPECT_EQ(De(43), (V{"titulo"}));
    EXPECT_EQ(De(44), (V{"Marcas conocidas MARCAS"}));
    EXPECT_EQ(De(45), (V{"Nivel", "Hombre", "Mujer"}));
    EXPECT_EQ(De(46), (V{"", "Uno"}));   // stops at the bad code, before the title
    EXPECT_EQ(s.MensajeError, "10000 : VALOR NO PERMITIDO");

    // The 7 is a marker: number 47, past the last temporary, must leave it unchanged.
    int16_t columna = 7;
    BuscaColumnaMadre(s, 45, columna);
    EXPECT_EQ(columna, 1);
    BuscaColumnaMadre(s, 41, columna);
    EXPECT_EQ(columna, 41);
    columna = 7;
    BuscaColumnaMadre(s, 47, columna);
    EXPECT_EQ(columna, 7);
    BuscaColumnaMadre(s, 15, columna);
    EXPECT_EQ(columna, 11);
    BuscaColumnaMadre(s, VariableAleatoria, columna);
    EXPECT_EQ(columna, VariableAleatoria);
}

// Both lists share their index. Lookup ignores case, accented letters included, but needs the
// whole phrase: "Sexo" does not match "SEXO SEGÚN MUJER", so it comes back untranslated and is
// noted as missing.
TEST_F(Etiquetas, TranslatedThroughTheDictionary) {
    s.Ventana.Diccionario = {std::vector<std::string>{"", "SEXO SEGÚN MUJER", "hombre"},
                             std::vector<std::string>{"", "Sex by woman", "Man"}};
    V sexo = De(1);
    V traducidas;
    for (const std::string& t : sexo) traducidas.push_back(TraduceTexto(s, t));
    EXPECT_EQ(traducidas, (V{"Sexo", "Man", "Mujer"}));
    EXPECT_EQ(TraduceTexto(s, De(20, 0)[0]), "Sex by woman");
    EXPECT_EQ(s.Ventana.FrasesFaltantes, (V{"", "Sexo", "Mujer"}));
}

} // namespace
} // namespace orva::prueba
