// The multivariate front over two cases of six columns: column 3 holds 3 and 4,
// P5 (4) is a multiple of the columns 4 5 6.
#include <gtest/gtest.h>

#include "cleaning/multivariados.h"
#include "proyecto_ponderacion.h"

namespace orva::prueba {
namespace {

class Multivariado : public ConProyectoPonderacion {
protected:
    void SetUp() override {
        Crea(6, {{"    ", "  3"}, {"    ", "  4"}}, {{"A", 1, 1}, {"P5", 4, 1}});
        s.Proyecto.Estructura.ListaMenciones[4] = "4 5 6";
        s.Ventana.ProcesoActual = 14;
    }
    void Corre(const std::string& caja, const std::string& inicio = "", long desde = 0, long largo = 0) {
        PonCajas(9, caja, inicio, desde, largo);
        Multivariados(s);
    }
    float Temporal(int t, int c) { return s.Sintaxis.Temp.ValoresTemporarias[static_cast<size_t>(t)][static_cast<size_t>(c)]; }
};

TEST_F(Multivariado, MuestraLasSentenciasHastaElFinDeLaSeleccion) {
    const std::string caja = "B \"P5\r\nC 2\r\nD 3\r\n";
    Corre(caja, "A 1", static_cast<long>(caja.find("C 2")), 3);
    EXPECT_EQ(s.MensajeError, "");
    EXPECT_TRUE(guion.mensajes.empty()) << guion.UltimoMensaje();
    ASSERT_EQ(guion.textosMostrados.size(), 1u);
    // The Inicio statements and those before the selection too; none after it.
    EXPECT_EQ(guion.textosMostrados[0], "A 1\r\nB 4 5 6\r\n--- Inicio de la selección ---\r\nC 2\r\n"
                                        "--- Fin de la selección ---\r\n");
}

TEST_F(Multivariado, CorreElBloqueEdoOLaSintaxisDeEdicion) {
    // The block's statements are shown, then run (a temporary: no data column changes here).
    Corre("EDO\r\nDEC T\r\nT,AGR 3\r\nFINEDO");
    EXPECT_EQ(s.MensajeError, "");
    ASSERT_EQ(guion.textosMostrados.size(), 1u);
    EXPECT_EQ(guion.textosMostrados[0], "--- Inicio de la selección ---\r\nEDO\r\nDEC T\r\nT,AGR 3\r\nFINEDO\r\n"
                                        "--- Fin de la selección ---\r\n");
    ASSERT_EQ(s.Sintaxis.Temp.NumTemporarias, 1);
    EXPECT_EQ(Temporal(1, 1), 3);
    EXPECT_EQ(Temporal(1, 2), 4);

    // Without a block, the Edición syntax runs for the cases not yet computed.
    s.Ventana.Cajas[4].Text = "DEC W\r\nW,AGR 3";
    Corre("X 1");
    EXPECT_EQ(s.MensajeError, "");
    ASSERT_EQ(s.Sintaxis.Temp.NumTemporarias, 1);
    EXPECT_EQ(s.Sintaxis.Temp.NombresTemporarias[1], "W");
    EXPECT_EQ(Temporal(1, 2), 4);
}

TEST_F(Multivariado, LosErrores) {
    s.Ventana.Cajas[4].Text = "DEC W\r\nW,AGR 3";
    // A name that is no column: the statements are shown, then the error; no edition runs.
    Corre("X \"NADA\r\nY 1");
    EXPECT_EQ(guion.textosMostrados.size(), 1u);
    EXPECT_EQ(guion.UltimoMensaje(), "NADA no es una columna");
    EXPECT_EQ(s.MensajeError, "NADA no es una columna");
    EXPECT_EQ(s.Sintaxis.Temp.NumTemporarias, 0);

    // A preprocessor error: nothing is shown but the error.
    Corre("FB");
    EXPECT_TRUE(guion.textosMostrados.empty());
    EXPECT_EQ(guion.UltimoMensaje(), "FIN DE BLOQUE SIN COMIENZO");

    // The edition may not write data columns in this mode.
    Corre("EDO\r\n1,AGR 3\r\nFINEDO");
    EXPECT_EQ(guion.UltimoMensaje().rfind("Problema en EDO: \r", 0), 0u);
    EXPECT_FALSE(s.MensajeError.empty());
    EXPECT_EQ(Datos().substr(4, 6), "  3   ");
}

} // namespace
} // namespace orva::prueba
