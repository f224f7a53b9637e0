/*
 * Checks how clause values are found in comma-separated syntax text, for one key or for several in
 * a single call, and how passwords are masked in such text. A clause begins at a comma, so
 * anything ahead of the first comma belongs to none. The single-key search is checked against
 * values written by hand and then serves as the reference for the search with several keys.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "syntax/clausulas.h"

using namespace orva;

TEST(Clausulas, BuscaClausula) {
    const std::string generales = ",AVH 2,BMD 2,IM -1,O 0,PONDERA 0,TEST 0,BASETEST 30,SP 0"
                                  ",IDIOMA 0,PM 1,MD 0,NOTAS 1,ORIENTACION 0,DECP 1,DECM 1,PAPEL 1,MODEX 1";
    // A found value ends in exactly one blank, so a clause without a value gives " " and a missing
    // one gives an empty string; that blank is how a caller tells them apart. The first of two
    // equal keys wins: ",AVH 5,AVH 2" gives "5 ".
    struct Caso {
        std::string texto;
        const char* clave;
        const char* valor;
    } casos[] = {
        {",AVH 2,BMD 2", "avh", "2 "},
        {",AVH 2,BMD 2", "BMD", "2 "},
        {",AVH 2,BMD 2", "AV", ""},
        {",AVH 2,BMD 2", "H", ""},
        {",AVH 5,AVH 2", "AVH", "5 "},
        {"1/10, CR", "CR", " "},
        {"1/10,CR,X 3", "CR", " "},
        {"1/10,CR,X 3", "X", "3 "},
        {"1/10", "CR", ""},
        {"AVH 2", "AVH", ""},
        {",F P5=1 2 , N 3", "F", "P5=1 2 "},
        {",F P5=1 2 , N 3", "N", "3 "},
        {",T Título de la tabla", "T", "Título de la tabla "},
        {",t  dos  blancos ", "T", "dos  blancos "},
        {",CRX 1,CR", "CR", " "},
        {",  ,BASE 4", "BASE", "4 "},
        {"", "AVH", ""},
        {generales, "BASETEST", "30 "},
        {generales, "modex", "1 "},
        {",ORIENTACIÓN 1", "orientación", "1 "},
    };
    for (const auto& k : casos) EXPECT_EQ(BuscaClausula(k.texto, k.clave), k.valor) << k.texto << " / " << k.clave;
    // A key that is not found must clear what the caller's string held before.
    std::string valor = "viejo";
    BuscaClausula(",X 1", "Y", valor);
    EXPECT_EQ(valor, "");

    // Several keys in one walk: each gets what it gets alone, whatever their order,
    // case, or first letters shared (an empty key is of every clause).
    const std::vector<std::string_view> claves{"X",    "",      "AVH", "avh",  "AV", "H",           "CR",
                                               "BASE", "modex", "O",   "OX",   "F",  "orientación", "BASETEST",
                                               "N",    "T",     "PM",  "x 1,", "cr"};
    std::vector<std::string> valores{"viejo"};
    // The same vector serves every row, so a value left over from the row before would show up as
    // a difference.
    for (const auto& k : casos) {
        BuscaClausulas(k.texto, claves, valores);
        ASSERT_EQ(valores.size(), claves.size());
        for (size_t i = 0; i < claves.size(); ++i)
            EXPECT_EQ(valores[i], BuscaClausula(k.texto, claves[i])) << k.texto << " / " << claves[i];
    }
}

TEST(Clausulas, OcultaClaves) {
    // The mask is four asterisks whatever the length of the password, and it covers everything up
    // to the next comma or line break. The first blank or tab after the key is kept and further
    // ones are dropped, so "PASS  dos palabras" becomes "PASS ****".
    const std::pair<std::string, std::string> casos[] = {
        {"BASE STG,user a,pass secreto,org b", "BASE STG,user a,pass ****,org b"},
        {"BASE STG, PASS  dos palabras\r\nY SEXO", "BASE STG, PASS ****\r\nY SEXO"},
        {"x,Pass s1 ,y,pass s2", "x,Pass ****,y,pass ****"},
        {",pass ,user a", ",pass ,user a"},      // nothing to hide
        {",password x,passe y", ",password x,passe y"},
        {"pass x", "pass x"},                    // not a clause
        {"BASE STG,pass a'&b : c,org d", "BASE STG,pass ****,org d"},   // the user's " : " too
        {"BASE STG,pass\ts1,\tPASS\t s2", "BASE STG,pass\t****,\tPASS\t****"},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(OcultaClaves(texto), esperado) << texto;
}
