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

// A target or a population written as a number, however far from what a 4-byte
// real holds: one written above 0 that it can only hold as 0 (below a double,
// or below a 4-byte real, in exponent or decimal form, or a share of 100 that
// small) is too small, as 1e-40 is, not 0; one beyond a double is too large, as
// 1e39 is; 0 and negatives keep their own messages. No weight changes.
TEST_F(MetasExponente, UnNumeroFueraDeUnRealTieneElMensajeDeSuTamano) {
    const std::string antes = Datos();
    const std::string pequena = " es tan pequeña que los pesos de sus casos serían 0 o no serían números válidos: no se graban pesos";
    const std::string conPoblacion = "\nCon esta población los pesos serían 0 o no serían números válidos: no se graban pesos";
    const std::string ceros400 = "0." + std::string(400, '0') + "1", ceros45 = "0." + std::string(45, '0') + "1";
    const struct {
        std::string sintaxis, mensaje;   // the message after the statement and a line feed
    } casos[] = {
        {"Y (SEXO=1)(SEXO=2),E 1e-40 100", "La meta del grupo 1" + pequena},
        {"Y (SEXO=1)(SEXO=2),E 1e-400 100", "La meta del grupo 1" + pequena},
        {"Y (SEXO=1)(SEXO=2),E 100 1E-400", "La meta del grupo 2" + pequena},
        {"Y (SEXO=1)(SEXO=2),E 1e-46 100", "La meta del grupo 1" + pequena},
        {"Y (SEXO=1)(SEXO=2),E " + ceros400 + " 100", "La meta del grupo 1" + pequena},
        {"Y (SEXO=1)(SEXO=2),E " + ceros45 + " 100", "La meta del grupo 1" + pequena},
        {"Y (SEXO=1)(SEXO=2),E 1e-400 1e-400", "La meta del grupo 1" + pequena},
        {"Y (SEXO=1)(SEXO=2),E 1e38 1e-10", "La meta del grupo 2" + pequena},
        {"Y (SEXO=1)(SEXO=2),E 0 100", "Peso 0 o negativo no permitido"},
        {"Y (SEXO=1)(SEXO=2),E 0e-400 100", "Peso 0 o negativo no permitido"},
        {"Y (SEXO=1)(SEXO=2),E 0.000 100", "Peso 0 o negativo no permitido"},
        {"Y (SEXO=1)(SEXO=2),E -1 100", "Peso 0 o negativo no permitido"},
        {"Y (SEXO=1)(SEXO=2),E -1e-400 100", "Peso 0 o negativo no permitido"},
        {"Y (SEXO=1)(SEXO=2),E 0 0", "Los pesos suman 0"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Pesos(c.sintaxis), "mensaje: " + c.sintaxis + "\n" + c.mensaje) << c.sintaxis.substr(0, 40);
        EXPECT_EQ(Datos(), antes) << c.sintaxis.substr(0, 40);
    }
    const std::string y = "\r\nY (SEXO=1)(SEXO=2),E 1 1";
    const struct {
        std::string poblacion, mensaje;
    } poblaciones[] = {
        {"POBLACION 1e-40", conPoblacion},
        {"POBLACION 1e-400", conPoblacion},
        {"POBLACION 1e-46", conPoblacion},
        {"POBLACION " + ceros400, conPoblacion},
        {"POBLACION 1e39", conPoblacion},
        {"POBLACION 1e400", conPoblacion},
        {"POBLACION 1" + std::string(400, '0'), conPoblacion},
        {"POBLACION 0", "\nLa población debe ser mayor que 0"},
        {"POBLACION -1e-400", "\nLa población debe ser mayor que 0"},
        {"POBLACION -1e400", "\nLa población debe ser mayor que 0"},
    };
    for (const auto& c : poblaciones) {
        EXPECT_EQ(Pesos(c.poblacion + y), "mensaje: " + c.poblacion + c.mensaje) << c.poblacion.substr(0, 40);
        EXPECT_EQ(Datos(), antes) << c.poblacion.substr(0, 40);
    }
}

// Targets that cancel each other out (a negative one against the positive ones)
// add up to 0: no share can be made of them, whatever the size of each. The
// refusal says so, not that a positive target is too small; no weight changes.
TEST_F(MetasExponente, MetasQueSeAnulanSumanCero) {
    const std::string antes = Datos();
    for (const std::string& sintaxis : std::vector<std::string>{"Y (SEXO=1)(SEXO=2),E -1 1", "Y (SEXO=1)(SEXO=2),E 5 -5",
                                       "Y (SEXO=1)(SEXO=2)(SEXO=3),E 2 -1 -1", "Y (SEXO=1)(SEXO=2),E 1e-40 -1e-40",
                                       "Y (SEXO=1)(SEXO=2)(SEXO=3),E 0 -3 3"}) {
        EXPECT_EQ(Pesos(sintaxis), "mensaje: " + sintaxis + "\nLos pesos suman 0") << sintaxis;
        EXPECT_EQ(Datos(), antes) << sintaxis;
    }
}

} // namespace
} // namespace orva::prueba
