// Targets of a group statement written as numbers in exponent form: the weights
// are those of the same numbers written plainly, and a target too small or too
// large for the weights is refused naming its statement, as written plainly it is.
#include <gtest/gtest.h>

#include "proyecto_ponderacion.h"

namespace orva::prueba {
namespace {

// Six cases: SEXO 1 in three, 2 in two, 3 in one.
class MetasExponente : public ConProyectoPonderacion {
protected:
    void SetUp() override {
        Crea(1, {{"    ", "1"}, {"    ", "1"}, {"    ", "2"}, {"    ", "1"}, {"    ", "2"}, {"    ", "3"}},
             {{"SEXO", 1, 1}});
    }
    // The weight bytes a run leaves, "" with its message when it refuses.
    std::string Pesos(const std::string& sintaxis) {
        Corre(sintaxis);
        return guion.mensajes.empty() ? Datos() : "mensaje: " + guion.UltimoMensaje();
    }
};

TEST_F(MetasExponente, SeLeeElNumeroEscrito) {
    struct Caso {
        std::string exponente, llano;
    } casos[] = {
        {"Y (1=1)(1=2),E 1e1 1", "Y (1=1)(1=2),E 10 1"},
        {"Y (1=1)(1=2),E 2.5E-1 0.75", "Y (1=1)(1=2),E 1 3"},
        // Code letters and ranges around it still read as before, in their places.
        {"Y (1=1)(1=2)(1=3),E 1E+1 X 2", "Y (1=1)(1=2)(1=3),E 10 11 2"},
        {"Y (1=1)(1=2)(1=3),E 4/5 2e0", "Y (1=1)(1=2)(1=3),E 4 5 2"},
    };
    for (const Caso& c : casos) {
        const std::string llano = Pesos(c.llano);
        ASSERT_EQ(llano.rfind("mensaje: ", 0), std::string::npos) << llano;
        EXPECT_EQ(Pesos(c.exponente), llano) << c.exponente;
    }
    // 10 to 1 between the cells: each of the three cases of SEXO 1 weighs 10/3 of the one of SEXO 2.
    Corre("Y (1=1)(1=2),E 1e1 1");
    EXPECT_NEAR(Peso(1) / Peso(3), 10.0 / 3 * 2, 1e-4);
}

TEST_F(MetasExponente, UnaMetaDemasiadoPequenaSeRechazaNombrandoSuComando) {
    const std::string llano = "0." + std::string(39, '0') + "1";
    const std::string antes = Datos();
    const std::string mensaje = Pesos("Y (1=1)(1=2),E 1e-40 100");
    EXPECT_EQ(mensaje, Reemplaza(Pesos("Y (1=1)(1=2),E " + llano + " 100"), llano, "1e-40"));
    EXPECT_EQ(mensaje.rfind("mensaje: Y (1=1)(1=2),E 1e-40 100\nLa meta del grupo 1 es tan pequeña", 0), 0u) << mensaje;
    EXPECT_EQ(Datos(), antes);
}

// A target beyond a 4-byte real, in exponent form or beyond even a double, is
// refused naming its statement and saying it is too large, as its decimal form
// is; no weight changes.
TEST_F(MetasExponente, UnaMetaDemasiadoGrandeSeRechazaNombrandoSuComando) {
    const std::string antes = Datos();
    const std::string grande = " es demasiado grande: una meta no puede pasar de 3.4E+38";
    const struct {
        std::string metas;
        int grupo;
    } casos[] = {
        {"1e400 1", 1}, {"1e309 1", 1}, {"1 2e400", 2}, {"1e39 1", 1}, {"1" + std::string(39, '0') + " 1", 1},
        {"1" + std::string(400, '0') + " 1", 1}, {"1 1E+39", 2},
    };
    for (const auto& c : casos) {
        const std::string sintaxis = "Y (SEXO=1)(SEXO=2),E " + c.metas;
        EXPECT_EQ(Pesos(sintaxis), "mensaje: " + sintaxis + "\nLa meta del grupo " + std::to_string(c.grupo) + grande)
            << c.metas;
        EXPECT_EQ(Datos(), antes) << c.metas;
    }
    // Below the limit the shares are read as written: 3e38 to 1e38 is 3 to 1.
    EXPECT_EQ(Pesos("Y (SEXO=1)(SEXO=2),E 3e38 1e38"), Pesos("Y (SEXO=1)(SEXO=2),E 3 1"));
}

} // namespace
} // namespace orva::prueba
