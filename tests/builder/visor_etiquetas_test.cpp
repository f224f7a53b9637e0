// The labels viewer's text over the project ENCUE: the list by name and by
// number, and the descriptions of a single, a wide, a multiple and a temporary
// variable, and of a column that starts none.
#include "builder/visor_etiquetas.h"

#include "comun/prueba.h"

namespace orva::prueba {
namespace {

class Visor : public ConSesion {
protected:
    void SetUp() override {
        ConSesion::SetUp();
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "proyectos/ENCUE", "ENCUE")) << s.MensajeError;
    }
    std::string Describe(int32_t columna) {
        std::string t = "antes";
        EXPECT_TRUE(DescripcionColumna(s, columna, t));
        return t;
    }
};

TEST_F(Visor, ListaPorNombreYPorNumero) {
    const std::vector<std::string> nombres = LineasVariables(s, true);
    ASSERT_GE(nombres.size(), 3u);
    EXPECT_EQ(nombres[0], " SEXO   Sexo");
    EXPECT_EQ(nombres[1], " EDAD   Edad");
    EXPECT_EQ(nombres[2], "\"P5     Marcas conocidas");
    const std::vector<std::string> numeros = LineasVariables(s, false);
    EXPECT_EQ(numeros[0], "     1  Sexo");
    EXPECT_EQ(numeros[2], "    \"4  Marcas conocidas");
    EXPECT_EQ(PosicionVariable(s, 4), 2);
    EXPECT_EQ(PosicionVariable(s, 3), -1);
    EXPECT_EQ(BuscaLinea(nombres, "marcas", 0), 2);
    EXPECT_EQ(BuscaLinea(nombres, "marcas", 3), -1);   // no wrapping
    EXPECT_EQ(BuscaLinea(nombres, "", 0), 0);
}

TEST_F(Visor, DescribeSimpleAnchaYMultiple) {
    EXPECT_EQ(Describe(1), "\r\n Col: 1\r\n Nom: SEXO\r\n Lis: \r\n Ppd: \r\n\r\n Sexo\r\n\r\n 1 Hombre\r\n 2 Mujer\r\n");
    EXPECT_EQ(Describe(2), "\r\n Col: 2-3\r\n Nom: EDAD\r\n Lis: \r\n Ppd: \r\n\r\n Edad\r\n\r\n");
    EXPECT_EQ(Describe(4),
              "\r\n Col: \"4\r\n Nom: P5\r\n Lis: (3) 4 5 6\r\n Ppd: \r\n\r\n Marcas conocidas\r\n\r\n 1 Uno\r\n 2 Dos\r\n"
              " 3 Tres\r\n");
    // Nothing starts at these: an empty description.
    for (int32_t c : {0, -3, 3, 5, 999}) EXPECT_EQ(Describe(c), "") << c;
}

TEST_F(Visor, RangoYColumnaMadre) {
    EstructuraColumnas& e = s.Proyecto.Estructura;
    // Valid codes 1 and 3 to 5 in stored form; EDAD takes its codes from column 1.
    e.RangoColumna[1] = "\x01" "1\x01/\x01" "3\x01" "5";
    e.PpdColumna[1] = "F  1   2";
    e.ColumnaMadre[2] = 1;
    EXPECT_EQ(Describe(1), "\r\n Col: 1\r\n Nom: SEXO\r\n Lis: \r\n Ppd: F 1 2\r\n\r\n Sexo\r\n\r\n Rango: 1  3/5 \r\n\r\n"
                           " 1 Hombre\r\n 2 Mujer\r\n");
    const std::string edad = Describe(2);
    EXPECT_EQ(edad.substr(0, 32), "\r\n Col: 2 (=1)\r\n Nom: EDAD\r\n Lis");
    EXPECT_NE(edad.find(" Ppd: F 1 2\r\n"), std::string::npos);
    EXPECT_NE(edad.find(" Rango: 1  3/5 \r\n"), std::string::npos);
}

TEST_F(Visor, DescribeUnaTemporaria) {
    const auto n = static_cast<int32_t>(s.Proyecto.NumColumnas);
    s.Sintaxis.Temp.NumTemporarias = 1;
    s.Sintaxis.Temp.TitulosTemporarias = {"", "GRUPO Grupo de edad (0) Joven (1) Mayor (12)"};
    EXPECT_EQ(Describe(n + 1), "\n GRUPO : Variable Temporaria (" + std::to_string(n + 1) +
                                   ")\n\n Grupo de edad\n\n 01 Joven\n 12 Mayor\n");
    // Labels that cannot be had leave the description as it was.
    s.Sintaxis.Temp.TitulosTemporarias = {"", "MALO Uno (1) Dos (10000)"};
    std::string t = "antes";
    EXPECT_FALSE(DescripcionColumna(s, n + 1, t));
    EXPECT_EQ(t, "antes");
}

} // namespace
} // namespace orva::prueba
