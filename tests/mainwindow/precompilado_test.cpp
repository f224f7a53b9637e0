// The precompiled view: the statements of the selected lines of the current
// box with the Inicio definitions applied, the refusal in mode Inicio and the
// preprocessor's errors.
#include <gtest/gtest.h>

#include "comun/prueba.h"
#include "mainwindow/precompilado.h"
#include "mainwindow/procesos.h"

namespace orva::prueba {
namespace {

class Precompilado : public ConSesion {
protected:
    void SetUp() override {
        s.Ventana.ProcesoActual = ProcesoTablas;
        s.Ventana.Cajas[2] = CajaSintaxis{"&tit=Edad\r\nx 1", 0, 0};
    }
    // The command over the Tablas box with a selection; what the viewer got.
    std::string Vista(const std::string& tablas, long desde = 0, long largo = 0) {
        s.Ventana.Cajas[1] = CajaSintaxis{tablas, desde, largo};
        ui.textosMostrados.clear();
        MnuSintaxisPrecompilado(s);
        return ui.textosMostrados.empty() ? "(nada)" : ui.textosMostrados.back();
    }
};

TEST_F(Precompilado, SentenciasDeLasLineasElegidas) {
    const std::string tablas = "!Titulo\r\ny &tit\r\ny 2; y 3\r\n";
    // Nothing selected: the whole box, the Inicio definitions applied but its
    // statements not shown, a "!" line turned into a comment.
    EXPECT_EQ(Vista(tablas), "\r\ny Edad\r\ny 2\r\ny 3");
    EXPECT_EQ(ui.titulosMostrados.back(), "Precompilado ");
    // Part of one line counts as the whole line.
    EXPECT_EQ(Vista(tablas, 18, 2), "\r\ny 2\r\ny 3");
    // An empty box: the Inicio statements.
    EXPECT_EQ(Vista(""), "\r\nx 1");
    EXPECT_TRUE(ui.mensajes.empty());
    // The boxes are not touched.
    EXPECT_EQ(s.Ventana.Cajas[1].Text, "");
    EXPECT_EQ(s.Ventana.Cajas[2].Text, "&tit=Edad\r\nx 1");
}

TEST_F(Precompilado, RechazosYErrores) {
    s.Ventana.ProcesoActual = ProcesoInicio;
    EXPECT_EQ(Vista("y 2"), "(nada)");
    EXPECT_EQ(ui.UltimoMensaje(), "Función no disponible en modo 'Inicio'");

    s.Ventana.ProcesoActual = ProcesoEdicion;
    s.Ventana.Cajas[4] = CajaSintaxis{"y 'a b\r\n", 0, 0};
    ui.textosMostrados.clear();
    MnuSintaxisPrecompilado(s);
    EXPECT_TRUE(ui.textosMostrados.empty());
    EXPECT_EQ(ui.UltimoMensaje(), s.MensajeError);
    EXPECT_NE(s.MensajeError.find("Lista generadora no cerrada"), std::string::npos);
}

} // namespace
} // namespace orva::prueba
