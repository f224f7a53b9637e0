// The stored weights through the table engine: the project TABLA (tests/fixtures/tablas,
// twelve cases: 5 men and 7 women; 5 young, 4 adults and 3 older) weighted by sex
// and age, then a table weighted by the record's own weight (PONDERA @W).
#include <gtest/gtest.h>

#include "builder/lineas_tabla.h"
#include "cleaning/ponderacion.h"
#include "comun/prueba.h"
#include "records/valores.h"
#include "tables/conteo.h"
#include "tables/tabla_texto.h"

namespace orva::prueba {
namespace {

class PonderacionTabla : public ConSesion {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreCopiaFixture(s, carpeta.Ruta(), "tablas", "TABLA")) << s.MensajeError;
        ui.mensajes.clear();
    }
    const std::string& T(int32_t r, int32_t c) { return s.Tablas.Cuadro.CeldasCuadro(1, r, c); }
};

TEST_F(PonderacionTabla, LaTablaPonderadaConPONDERAMuestraLasMetas) {
    s.Ventana.ProcesoActual = 10;
    s.Ventana.Cajas[7].Text = "POBLACION 1000\r\nY (SEXO=1)(SEXO=2),E 40 60\r\nY (EDAD=1)(EDAD=2)(EDAD=3),E 1 1 1";
    Ponderar(s);
    ASSERT_TRUE(ui.mensajes.empty()) << ui.UltimoMensaje();

    s.Tablas.OpcionesGenerales = ",AVH 12,DECP 1";
    CargaTabla(s, "T,XN 1,YN 2,PONDERA @W");
    ProcesaTabla(s);
    ConstruyeTabla(s);
    ASSERT_EQ(s.MensajeError, "");
    EXPECT_EQ(s.Tablas.ColumnaPonderacion, VariablePeso);
    // The base row: unweighted counts in parentheses, then the weighted totals.
    EXPECT_EQ(T(3, 1), "TOTAL");
    EXPECT_EQ(T(3, 2), "(12)\n1000\n100.0");
    EXPECT_EQ(T(3, 3), "(5)\n400\n100.0");
    EXPECT_EQ(T(3, 4), "(7)\n600\n100.0");
    for (int32_t fila : {5, 6, 7}) EXPECT_EQ(T(fila, 2), "333\n33.3") << T(fila, 1);
}

} // namespace
} // namespace orva::prueba
