// Conditions and filters compiled and evaluated over the cases of a small project.
#include <string>
#include <vector>

#include "comun/prueba.h"
#include "records/registros.h"
#include "records/valores.h"
#include "proyecto_prueba.h"
#include "syntax/condiciones.h"
#include "syntax/referencias.h"

namespace orva {
namespace condiciones_prueba {

// SEXO at 10, EDAD at 11 (two columns), the multiple P5 with mentions 21 to 23,
// NOTA at 25 (three columns, decimals) and the temporary TOT; four cases.
class CondicionPrueba : public prueba::ConSesion {
protected:
    void SetUp() override {
        prueba::Estructura(s, 30);
        prueba::DefineVariable(s, 10, "SEXO", 1);
        prueba::DefineVariable(s, 11, "EDAD", 2);
        prueba::DefineVariable(s, 20, "P5", 1, "21/23");
        prueba::DefineVariable(s, 25, "NOTA", 3);
        prueba::DeclaraTemporarias(s, {{"TOT", 1}});
        s.Sintaxis.Temp.ValoresTemporarias[1] = {0, 5, static_cast<float>(ValorVacio), 0, 7};
        prueba::AbreDatos(s, carpeta.Ruta(),
                          {prueba::Registro(s, {{10, "1"}, {11, "35"}, {21, "13 "}, {25, "0.1"}}),
                           prueba::Registro(s, {{10, "2"}, {11, "18"}, {21, "2"}, {25, "1.5"}}),
                           prueba::Registro(s, {}),
                           prueba::Registro(s, {{10, "1"}, {11, "Y3"}, {21, "X"}, {25, " 12"}})});
    }

    // The truth of condition k over the four cases, as a text of "1" and "0";
    // with its columns resolved once, as a run over the cases reads them, the same.
    std::string Verdad(const CondicionesCompiladas& c, int k = 1) {
        CamposCondiciones campos;
        ResuelveCondiciones(s, c, campos);
        std::string r;
        for (int32_t n = 1; n <= 4; ++n) {
            LeeRegistro(s, n);
            const bool cumple = EvaluaCondicion(s, k, c);
            EXPECT_EQ(EvaluaCondicion(s, k, c, campos), cumple) << "condición " << k << ", caso " << n;
            r += cumple ? '1' : '0';
        }
        return r;
    }
};

struct Caso {
    std::string texto;
    std::string verdad;   // cases 1 to 4
};

TEST_F(CondicionPrueba, VerdadSobreLosCasos) {
    const Caso casos[] = {
        {"SEXO=1", "1001"},
        {"SEXO=2", "0100"},
        {"~SEXO=2", "1011"},
        {"SEXO", "1101"},
        {"SEXO=", "1101"},
        {"~SEXO", "0010"},
        {"SEXO=-", "0010"},
        {"SEXO=1*EDAD=18/30", "0000"},
        {"SEXO=1*EDAD=18/40", "1000"},
        {"SEXO=2+EDAD=35", "1100"},
        {"SEXO=2*EDAD=35+SEXO=1", "1001"},
        {"SEXO=1+SEXO=2*EDAD=99", "1001"},
        {"SEXO EDAD=35", "1000"},
        {"SEXO EDAD=1 35", "1001"},
        {"~SEXO EDAD=35", "0111"},
        {"EDAD=X/Z", "1100"},
        {"EDAD=Y3 123", "0001"},
        {"SEXO=A", "0000"},
        {"NOTA=0.1", "1000"},
        {"NOTA=0.1/1.5", "1100"},
        {"NOTA=12 ?", "0001"},
        {"P5=3", "0000"},
        {"21/23=3", "1000"},
        {"21/23=X", "0001"},
        {"10.6=35", "1000"},   // a column with a fraction is the nearest one: EDAD
        {"10.5=1", "1001"},    // halves to the even one: SEXO
        {"TOT=5", "1000"},
        {"TOT", "1011"},
        {"@N=2/3", "0110"},
        {"~", "0000"},
        {"+", "1111"},
        {"", "1111"},
        {"SEXO=~1", "1111"},
        {"SEXO=1 * ~ EDAD = 35 + ~SEXO", "0011"},
    };
    for (const auto& c : casos) {
        s.MensajeError.clear();
        CondicionesCompiladas cc;
        CompilaCondiciones(s, c.texto, cc);
        EXPECT_EQ(s.MensajeError, "") << c.texto;
        EXPECT_EQ(Verdad(cc), c.verdad) << c.texto;
    }
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(CondicionPrueba, MultipleEntreComillas) {
    std::string texto = "\"P5=3";
    ResuelveNombres(s, texto);
    CondicionesCompiladas cc;
    CompilaCondiciones(s, texto, cc);
    EXPECT_EQ(Verdad(cc), "1000");
}

TEST_F(CondicionPrueba, TablasCompiladas) {
    CondicionesCompiladas cc;
    CompilaCondiciones(s, "SEXO=1*EDAD=18/30+~SEXO", cc);
    EXPECT_EQ(cc.L, 1);
    EXPECT_EQ(cc.T, 3);
    EXPECT_EQ(cc.C, 1);
    EXPECT_EQ(cc.V, 3);
    const float R = static_cast<float>(MarcaRango);
    std::vector<float> terminos, columnas, valores;
    for (int j = 0; j <= 3; ++j) terminos.push_back(cc.TerminosCondicion[cc.Termino(1, j)]);
    for (int j = 1; j <= 3; ++j) {
        for (int i = 0; i <= cc.C; ++i) columnas.push_back(cc.ColumnasCondicion[cc.Columna(1, j, i)]);
        for (int i = 0; i <= cc.V; ++i) valores.push_back(cc.ValoresCondicion[cc.Valor(1, j, i)]);
    }
    EXPECT_EQ(terminos, (std::vector<float>{3, 1, 1, -2}));
    EXPECT_EQ(columnas, (std::vector<float>{1, 10, 1, 11, 1, 10}));
    EXPECT_EQ(valores, (std::vector<float>{1, 1, 0, 0, 3, R, 18, 30, 0, 0, 0, 0}));
}

TEST_F(CondicionPrueba, VariasCondiciones) {
    CondicionesCompiladas cc;
    CompilaCondiciones(s, "\nSEXO=1\nSEXO=2\n", cc);
    EXPECT_EQ(cc.L, 3);
    EXPECT_EQ(Verdad(cc, 1), "1001");
    EXPECT_EQ(Verdad(cc, 2), "0100");
    EXPECT_EQ(Verdad(cc, 3), "1111");   // an empty line has no terms
    EXPECT_EQ(Verdad(cc, 4), "0000");   // no such condition
    // Without an LF the text is condition 1; the text before the first LF is not a condition.
    CompilaCondiciones(s, "SEXO=1\nSEXO=2", cc);
    EXPECT_EQ(cc.L, 1);
    EXPECT_EQ(Verdad(cc, 1), "0100");
}

TEST_F(CondicionPrueba, NombreQueNoEsVariableSeRechazaAlCompilar) {
    const std::pair<std::string, std::string> casos[] = {
        {"SEXO=1*ZZ=2", "ZZ no es una variable\nSEXO=1*ZZ=2"},
        {"SEXO 99", "99 no es una variable\nSEXO 99"},
        {"\nSEXO\n EDAD P5-2=1 ", "P5-2 no es una variable\nEDAD P5-2=1"},
        // A range written with blanks is named as the user wrote it.
        {"SEXO 21 - 23=1", "21 - 23 no es una variable\nSEXO 21 - 23=1"},
    };
    for (const auto& [texto, mensaje] : casos) {
        s.MensajeError.clear();
        CondicionesCompiladas cc;
        CompilaCondiciones(s, texto, cc);
        EXPECT_EQ(s.MensajeError, mensaje);
        EXPECT_EQ(cc.L, 0);
        EXPECT_EQ(Verdad(cc), "0000");   // evaluated anyway: no case, and no message per case
    }
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(CondicionPrueba, CacheDelFiltro) {
    CompilaFiltros(s, "SEXO=1");
    EXPECT_EQ(s.Sintaxis.FiltroTexto, "SEXO=1");
    EXPECT_EQ(s.Sintaxis.FiltroCompilado.L, 1);
    s.Sintaxis.FiltroCompilado.L = 0;   // a mark: a compilation would restore it
    CompilaFiltros(s, "SEXO=1");
    EXPECT_EQ(s.Sintaxis.FiltroCompilado.L, 0);
    s.Sintaxis.FiltroInvalido = -1;
    CompilaFiltros(s, "SEXO=1");
    EXPECT_EQ(s.Sintaxis.FiltroCompilado.L, 1);
    EXPECT_EQ(s.Sintaxis.FiltroInvalido, 0);
    s.Sintaxis.FiltroCompilado.L = 0;
    s.Sintaxis.FiltroTexto.clear();
    CompilaFiltros(s, "SEXO=1");
    EXPECT_EQ(s.Sintaxis.FiltroCompilado.L, 1);

    std::string verdad;
    for (int32_t n = 1; n <= 4; ++n) {
        LeeRegistro(s, n);
        verdad += EvaluaFiltro(s, 1) ? '1' : '0';
    }
    EXPECT_EQ(verdad, "1001");

    // A refused filter is not remembered: the earlier text compiles again afterwards.
    CompilaFiltros(s, "ZZ=1");
    EXPECT_EQ(s.Sintaxis.FiltroTexto, "");
    EXPECT_EQ(s.Sintaxis.FiltroCompilado.L, 0);
    CompilaFiltros(s, "SEXO=1");
    EXPECT_EQ(s.Sintaxis.FiltroCompilado.L, 1);
}

} // namespace condiciones_prueba
} // namespace orva
